/*
 * Enters a title on the screen for data folder 3, while folders 2 and 4 hold titles of their own,
 * and checks which rows a save touches. A title is stored twice: in the folder's own frmFile.mdb
 * and in the row for that folder in the catalogue of the same name one level up. Each test opens
 * the screen through the menu as a user would, types, saves by action or by closing, and compares
 * both files with what they held or should hold. The order in init matters: the current folder is
 * set to 3 before the main window is made.
 */
#include "CaseUiFolder.h"

#include "app/ui/NumberField.h"
#include "app/ui/ScreenRegistry.h"
#include "app/ui/frmMain.h"
#include "app/ui/frmMenu.h"
#include "cases/TitleRow.h"
#include "cases/ui/frmF10.h"
#include "masters/clsMstInfo.h"
#include "masters/ui/frmListBox.h"
#include "support/UiTestSupport.h"
#include "support/UiTyping.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>

namespace {

QWidget *focused() { return QApplication::focusWidget(); }
QString focusedName() { return focused() ? focused()->objectName() : QString(); }
// The two key columns come first and the five title values after them; the expected rows are put
// together by that order.
const QString kTitleColumns = QStringLiteral("SELECT F_CODE, F_ROW, F_TITLE, F_KEN_CODE, F_KEN_NAME, F_SIKU_CODE, F_SIKU FROM T_TITLE ORDER BY F_CODE");

}  // namespace

class frmF10Test : public QObject {
    Q_OBJECT

private slots:
    // The helper gets the addresses of the members, so messages and answer can be read and set by
    // the tests later on.
    void initTestCase() { PrepareScreenTests(settingsFolder.path(), &messages, &answer); }
    void init() {
        data = std::make_unique<CaseUiFolder>();
        QVERIFY(data->ok);
        // Folder 1 was already made by CaseUiFolder.
        for (int number : {2, 3, 4}) QVERIFY(DataFolders::Create(number));
        // Titles of the neighbouring folders, in their own files and in the catalogue.
        for (int number : {2, 4}) {
            const QVariantList values = {QStringLiteral("フォルダ%1").arg(number), 27, QStringLiteral("大阪府"), 271004,
                                         QStringLiteral("大阪市")};
            // A folder's own file gets a new row, numbered 1 whatever the folder. The catalogue
            // already has its rows, one for each folder with the folder number in F_ROW, so there
            // the title is an update.
            QVERIFY(data->exec(QStringLiteral("INSERT INTO T_TITLE (F_CODE, F_ROW, F_TITLE, F_KEN_CODE, F_KEN_NAME, F_SIKU_CODE, "
                                              "F_SIKU) VALUES (1, 1, ?, ?, ?, ?, ?)"),
                               values, ownTitleFile(number)));
            QVERIFY(data->exec(QStringLiteral("UPDATE T_TITLE SET F_TITLE=?, F_KEN_CODE=?, F_KEN_NAME=?, F_SIKU_CODE=?, F_SIKU=? "
                                              "WHERE F_ROW=%1").arg(number),
                               values, catalogueFile()));
        }
        DatabasePtr master;
        QVERIFY(OpenDatabaseByKind(master, data->folder, DatabaseKind::kMaster, false));
        // Two municipalities for prefecture 13 and one for 27, so that the length of the list
        // tells whether it was filtered.
        QVERIFY(MstInfo().AddMst(master.get(), QStringLiteral("市区町村"), 13, QStringLiteral("131016"), QStringLiteral("千代田区")));
        QVERIFY(MstInfo().AddMst(master.get(), QStringLiteral("市区町村"), 13, QStringLiteral("131032"), QStringLiteral("港区")));
        QVERIFY(MstInfo().AddMst(master.get(), QStringLiteral("市区町村"), 27, QStringLiteral("271004"), QStringLiteral("大阪市")));
        CloseDatabase(master, false);

        // CaseUiFolder left folder 1 as the current one; openFromTheMainMenu passes this path on
        // to the menu.
        Folders().datFolder = DataFolders::FolderPath(3);
        // The current title is shared by the whole program and would otherwise carry over from the
        // test before.
        CurrentTitle().Clear();
        messages.clear();
        window = std::make_unique<frmMain>();
        window->show();
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
    }
    void cleanup() {
        // The window goes first, so that its screens are closed while their folder and databases
        // still exist.
        window.reset();
        data.reset();
    }

    void theTitleTypedInFolderThreeTouchesOnlyItsOwnRows() {
        // Taken before the screen is opened, so that opening it is covered by the comparisons as
        // well as saving.
        const QList<QStringList> catalogueBefore = data->rows(kTitleColumns, {}, catalogueFile());
        const QList<QStringList> folder2 = data->rows(kTitleColumns, {}, ownTitleFile(2));
        const QList<QStringList> folder4 = data->rows(kTitleColumns, {}, ownTitleFile(4));

        frmF10 *screen = openFromTheMainMenu();
        QVERIFY(screen);
        QCOMPARE(screen->findChild<QLabel *>(QStringLiteral("lblFolder"))->text(), DataFolders::FolderPath(3));
        for (const char *name : {"F_TITLE", "F_KEN_CODE", "F_KEN_NAME", "F_SIKU_CODE", "F_SIKU"})
            QCOMPARE(field(screen, name)->text(), QString());  // no title yet

        QTRY_COMPARE(focusedName(), QStringLiteral("F_TITLE"));
        TypeText(focused(), QStringLiteral("港区の競売物件"));
        QTest::keyClick(focused(), Qt::Key_Return);
        QCOMPARE(focusedName(), QStringLiteral("F_KEN_CODE"));
        TypeText(focused(), QStringLiteral("13"));
        QTest::keyClick(focused(), Qt::Key_Return);
        QCOMPARE(focusedName(), QStringLiteral("F_KEN_NAME"));
        QCOMPARE(field(screen, "F_KEN_NAME")->text(), QStringLiteral("東京都"));  // looked up from the code
        QTest::keyClick(focused(), Qt::Key_Return);

        // The municipalities of the prefecture entered; Down takes the keyboard into the list.
        QCOMPARE(focusedName(), QStringLiteral("F_SIKU_CODE"));
        QListWidget *list = screen->ListBox()->List();
        QVERIFY(screen->ListBox()->isVisible());
        // Two entries, both of prefecture 13; 大阪市 belongs to 27 and is left out.
        QCOMPARE(list->count(), 2);
        QCOMPARE(list->item(1)->text(), QStringLiteral("131032-港区"));
        // The first Down only moves the focus into the list. The second moves from the first entry
        // to the next one, 131032, which Enter takes.
        QTest::keyClick(focused(), Qt::Key_Down);
        QTRY_COMPARE(focused(), list);
        QTest::keyClick(focused(), Qt::Key_Down);
        QTest::keyClick(focused(), Qt::Key_Return);
        QVERIFY(!screen->ListBox()->isVisible());
        QTRY_COMPARE(focusedName(), QStringLiteral("F_SIKU"));
        QCOMPARE(field(screen, "F_SIKU_CODE")->text(), QStringLiteral("131032"));
        QCOMPARE(field(screen, "F_SIKU")->text(), QStringLiteral("港区"));

        screen->findChild<QAction *>(QStringLiteral("ID_保存"))->trigger();
        QVERIFY2(messages.isEmpty(), qPrintable(messages.join(u'\n')));
        QCOMPARE(window->StatusBarText(QStringLiteral("Status")), QString());

        // The municipality code is stored as a real number, so it reads back as "131032.0", while
        // the prefecture code reads as "13".
        const QStringList saved = {"港区の競売物件", "13", "東京都", "131032.0", "港区"};
        QCOMPARE(data->rows(kTitleColumns, {}, ownTitleFile(3)), (QList<QStringList>{QStringList{"1", "1"} + saved}));
        // The expected catalogue is the old one with only the row of folder 3 exchanged; its two
        // key columns are kept and the five values put behind them.
        QList<QStringList> catalogueAfter = catalogueBefore;
        for (QStringList &row : catalogueAfter)
            if (row.at(1) == QLatin1String("3")) row = row.mid(0, 2) + saved;
        QCOMPARE(data->rows(kTitleColumns, {}, catalogueFile()), catalogueAfter);
        QCOMPARE(data->rows(kTitleColumns, {}, ownTitleFile(2)), folder2);
        QCOMPARE(data->rows(kTitleColumns, {}, ownTitleFile(4)), folder4);
        // The other screens take the new default prefecture at once.
        QCOMPARE(CurrentTitle().Long(QStringLiteral("F_KEN_CODE")), 13);
        QCOMPARE(CurrentTitle().Text(QStringLiteral("F_SIKU")), QStringLiteral("港区"));
    }

    void closingSavesAndTheNextOpeningShowsTheTitle() {
        frmF10 *screen = openFromTheMainMenu();
        QVERIFY(screen);
        QTRY_COMPARE(focusedName(), QStringLiteral("F_TITLE"));
        TypeText(focused(), QStringLiteral("初回"));
        QTest::keyClick(focused(), Qt::Key_Return);
        TypeText(focused(), QStringLiteral("27"));  // left by closing, not by Enter
        screen->findChild<QAction *>(QStringLiteral("ID_戻る"))->trigger();
        QTRY_VERIFY(!FindOpenForm(QStringLiteral("frmF10")));
        // The prefecture name was looked up although the code field was never left with Enter. The
        // municipality code left empty is stored as 0.
        QCOMPARE(data->rows(kTitleColumns, {}, ownTitleFile(3)),
                 (QList<QStringList>{{"1", "1", "初回", "27", "大阪府", "0.0", ""}}));

        screen = openFromTheMainMenu();
        QVERIFY(screen);
        QCOMPARE(field(screen, "F_TITLE")->text(), QStringLiteral("初回"));
        QCOMPARE(field(screen, "F_KEN_CODE")->text(), QStringLiteral("27"));
        QCOMPARE(field(screen, "F_KEN_NAME")->text(), QStringLiteral("大阪府"));
        // The stored 0 is shown as an empty field again, not as a number.
        QCOMPARE(field(screen, "F_SIKU_CODE")->text(), QString());
        screen->close();
        // Closing a second time must update the row and not add another.
        QCOMPARE(data->rows(QStringLiteral("SELECT COUNT(*) FROM T_TITLE"), {}, ownTitleFile(3)), QList<QStringList>{{"1"}});
        QVERIFY2(messages.isEmpty(), qPrintable(messages.join(u'\n')));
    }

private:
    // Returns null if the menu does not open or its first panel does not lead to the screen, so
    // callers check the result first.
    frmF10 *openFromTheMainMenu() {
        auto *menu = qobject_cast<frmMenu *>(OpenFormByName(QStringLiteral("frmMenu")));
        if (!menu) return nullptr;
        menu->ShowForm({Folders().datFolder});
        QTest::mouseClick(menu->Panel(0), Qt::LeftButton);
        menu->close();
        auto *screen = qobject_cast<frmF10 *>(FindOpenForm(QStringLiteral("frmF10")));
        if (screen) {
            // The menu was active until now, so the screen is brought forward and the focus put on
            // its first field before a test types.
            screen->activateWindow();
            screen->setFocus();
            screen->FocusOrder().FirstControls();
        }
        return screen;
    }
    static QLineEdit *field(QWidget *screen, const char *name) { return screen->findChild<QLineEdit *>(QString::fromLatin1(name)); }
    // Own file and catalogue have the same name; only the directory tells them apart.
    static QString ownTitleFile(int number) { return DataFolders::FolderPath(number) + QStringLiteral("frmFile.mdb"); }
    static QString catalogueFile() { return DataFolders::DatRoot() + QStringLiteral("frmFile.mdb"); }

    QTemporaryDir settingsFolder;
    std::unique_ptr<CaseUiFolder> data;
    std::unique_ptr<frmMain> window;
    QStringList messages;
    QMessageBox::StandardButton answer = QMessageBox::Ok;
};

QTEST_MAIN(frmF10Test)
#include "frmF10_test.moc"
