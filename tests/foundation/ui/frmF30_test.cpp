/*
 * Drives the options screen through the real main window and menu, then checks what reached the
 * database and the shared options. Each test starts with a new application folder, a newly created
 * data folder and default options, so stored rows come from that test alone. A change travels from
 * the grid through the save or back command into T_OPTION and CurrentOptions, where RoundValue
 * callers pick it up. Message boxes are intercepted and their texts collected, which lets a test
 * assert that none appeared.
 */
#include "grid/ui/SpreadView.h"
#include "app/ui/MessageBoxes.h"
#include "app/ui/ScreenRegistry.h"
#include "app/ui/frmMain.h"
#include "app/ui/frmMenu.h"
#include "data/MduDBCom.h"
#include "foundation/FolderSettings.h"
#include "foundation/RoundValue.h"
#include "foundation/clsOption.h"
#include "foundation/ui/frmF30.h"
#include "maintenance/DataFolders.h"
#include "support/TestAppFolder.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QMenu>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

// Reads the stored table independently of the screen. Rows are ordered by F_CODE, so index 0 is
// item 1, and index 6 within a row is the rounding kind. A database that cannot be opened gives an
// empty list, which the size checks of the callers turn into a failure.
QList<QStringList> optionRows() {
    QList<QStringList> result;
    DatabasePtr db = SqliteDatabase::open(DataFolders::FolderPath(1) + QStringLiteral("Options.mdb"), SqliteDatabase::Mode::ReadOnly);
    if (!db) return result;
    SqliteStatement query = db->prepare(QStringLiteral(
        "SELECT F_CODE, F_ROW, F_NAIYO, F_SETTEI1, F_KETA_KBN, F_KETA, F_ROUND, F_WASEKI FROM T_OPTION ORDER BY F_CODE"));
    while (query.step()) {
        QStringList row;
        for (int i = 0; i < query.columnCount(); ++i) row.append(query.text(i));
        result.append(row);
    }
    return result;
}

}  // namespace

class frmF30Test : public QObject {
    Q_OBJECT

private slots:
    // Runs once, before the first test. User settings are redirected before any screen is opened,
    // and the interceptor answers OK so that a message cannot stop the run waiting for a click.
    void initTestCase() {
        RedirectUserSettings(settings.path());
        InstallMessageBoxSink();
        RegisterAllScreens();
        SetMessageInterceptor([this](const MessageRequest &request) {
            messages.append(request.text);
            return QMessageBox::Ok;
        });
    }
    void init() {
        app = std::make_unique<TestAppFolder>();
        // Folders and options are global, so both are reset here; otherwise paths and roundings of
        // the previous test would carry over.
        Folders() = FolderSettings();
        Folders().appFolder = app->path();
        QVERIFY(DataFolders::Create(1));
        Folders().datFolder = DataFolders::FolderPath(1);
        CurrentOptions().SetDefault();
        messages.clear();
        window = std::make_unique<frmMain>();
        window->show();
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
    }
    // The window goes first, while the folder its screens work with still exists.
    void cleanup() {
        window.reset();
        app.reset();
    }

    void savingTwiceAddsNoRowsAndTheNewRoundingIsInForceAtOnce() {
        frmF30 *screen = openFromTheMainMenu();
        QVERIFY(screen);
        ClaSpread &grid = screen->Spread();
        QCOMPARE(grid.CellText(frmF30::kNaiyoCol, 1), QStringLiteral("標準価格"));
        QCOMPARE(grid.CellCboSelValue(frmF30::kRoundCol, 1, -2), QStringLiteral("3-上ｎ桁四捨五入"));
        QCOMPARE(grid.CellCboSelValue(frmF30::kKetaKbnCol, 19, -2), QStringLiteral("2-少数点"));
        QCOMPARE(grid.CellCboSelValue(frmF30::kSetteiCol, 11, -2), QStringLiteral("1-考慮する"));
        // The user picks "4-上ｎ桁切り捨て" with 2 digits for the standard-lot price.
        grid.SetCellCboSelCode(frmF30::kRoundCol, 1, 4);
        grid.SetCellValue(frmF30::kKetaCol, 1, 2);
        QAction *save = screen->findChild<QAction *>(QStringLiteral("ID_保存"));
        save->trigger();
        // The first save must create the rows; the second must update them in place, or the row
        // count and contents would differ from this snapshot.
        const QList<QStringList> first = optionRows();
        QCOMPARE(first.size(), 21);
        save->trigger();
        QCOMPARE(optionRows(), first);
        QCOMPARE(first.at(0), (QStringList{"1", "1", "標準価格", "0", "1", "2", "4", "0"}));
        QCOMPARE(CurrentOptions().Round("標準価格"), 4L);
        // The value separates cutting from rounding: two leading digits of 1299999 give 1200000
        // when cut, but 1300000 when rounded.
        QCOMPARE(RoundValue(1299999, CurrentOptions().Round("標準価格"), CurrentOptions().RoundKeta("標準価格")), 1200000.0);
        QCOMPARE(window->StatusBarText(QStringLiteral("Status")), QString());
        QVERIFY2(messages.isEmpty(), qPrintable(messages.join(u'\n')));
    }

    void defaultsThenClosingStoresTheDefaults() {
        frmF30 *screen = openFromTheMainMenu();
        QVERIFY(screen);
        // A non-default kind is saved first, so that the default 3 found later can only come from
        // the button and the closing, not from an untouched row.
        screen->Spread().SetCellCboSelCode(frmF30::kRoundCol, 1, 5);
        screen->findChild<QAction *>(QStringLiteral("ID_保存"))->trigger();
        QCOMPARE(CurrentOptions().Round("標準価格"), 5L);
        screen->findChild<QPushButton *>(QStringLiteral("cmdDefault"))->click();
        // No save is triggered after the defaults button; going back has to store the grid itself.
        screen->findChild<QAction *>(QStringLiteral("ID_戻る"))->trigger();
        // Closing may finish in the event loop, so the test polls until the form is gone instead
        // of checking once.
        QTRY_VERIFY(!FindOpenForm(QStringLiteral("frmF30")));
        QCOMPARE(optionRows().size(), 21);
        QCOMPARE(optionRows().at(0).at(6), QStringLiteral("3"));
        QCOMPARE(CurrentOptions().Round("標準価格"), 3L);

        screen = openFromTheMainMenu();  // reopening shows what is stored
        QVERIFY(screen);
        QCOMPARE(screen->Spread().CellCboSelCode(frmF30::kRoundCol, 1), 3);
        screen->close();
    }

    // The tools and the Edit menu of the data screens: the record commands have nothing to act
    // on here, Alt+S saves, the Edit menu works on the grid.
    void theDataToolsAndTheEditMenuWorkOnTheGrid() {
        frmF30 *screen = openFromTheMainMenu();
        QVERIFY(screen);
        const QList<QStringList> before = optionRows();
        // The commands exist as actions but must leave the screen open, the stored rows unchanged
        // and no message behind.
        for (const char *id : {"ID_開く", "ID_ﾃﾞｰﾀ複写", "ID_ﾃﾞｰﾀ削除", "ID_新規作成", "ID_名前の変更"}) {
            auto *action = screen->findChild<QAction *>(QString::fromUtf8(id));
            QVERIFY2(action, id);
            action->trigger();
        }
        QCOMPARE(FindOpenForm(QStringLiteral("frmF30")), screen);
        QCOMPARE(optionRows(), before);
        QVERIFY2(messages.isEmpty(), qPrintable(messages.join(u'\n')));

        // The grid may receive the focus only after pending events are handled, so the test waits
        // for it before using the Edit menu.
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(screen->Grid()));
        screen->Grid()->SetActiveCell(frmF30::kNaiyoCol, 1);
        auto *copy = screen->findChild<QMenu *>(QStringLiteral("mnuEdit"))->findChild<QAction *>(QStringLiteral("ID_EDIT_COPY"));
        QVERIFY(copy);
        // Emptied first, so the text found afterwards must come from this copy.
        QApplication::clipboard()->clear();
        copy->trigger();
        QVERIFY(QApplication::clipboard()->text().contains(QStringLiteral("標準価格")));

        screen->Spread().SetCellCboSelCode(frmF30::kRoundCol, 1, 4);
        QTest::keyClick(screen->Grid(), Qt::Key_S, Qt::AltModifier);
        QCOMPARE(optionRows().size(), 21);
        QCOMPARE(CurrentOptions().Round("標準価格"), 4L);
        // Alt+C is the keyboard way to close the screen.
        QTest::keyClick(screen->Grid(), Qt::Key_C, Qt::AltModifier);
        QTRY_VERIFY(!FindOpenForm(QStringLiteral("frmF30")));
    }

private:
    // Opens the screen as a user would, by a click on panel 15 of the menu, then closes the menu.
    // Returns null when the menu or the screen did not open; the callers must test it, because a
    // QVERIFY in here could not end the calling test.
    frmF30 *openFromTheMainMenu() {
        auto *menu = qobject_cast<frmMenu *>(OpenFormByName(QStringLiteral("frmMenu")));
        if (!menu) return nullptr;
        menu->ShowForm({Folders().datFolder});
        QTest::mouseClick(menu->Panel(15), Qt::LeftButton);
        menu->close();
        return qobject_cast<frmF30 *>(FindOpenForm(QStringLiteral("frmF30")));
    }

    // Lives as long as the test object because the redirected user settings stay there across
    // tests, while the application folder and the window below are replaced for each test.
    QTemporaryDir settings;
    std::unique_ptr<TestAppFolder> app;
    std::unique_ptr<frmMain> window;
    QStringList messages;
};

QTEST_MAIN(frmF30Test)
#include "frmF30_test.moc"
