/*
 * Builds an old installation in a temporary folder, opens the migration tool from the folder list
 * and checks that the old cases and title reach the chosen row. The tool is modal, so each test
 * registers its steps with WhenModalOpens before it triggers the menu action. init() points the
 * global folder settings at the temporary folder, and the old data lies in a subfolder of it.
 * Database contents are read and written through the short helpers below, each of which opens its
 * own connection.
 */
#include "app/ui/EnterKeyRouter.h"
#include "app/ui/MessageBoxes.h"
#include "app/ui/ScreenRegistry.h"
#include "app/ui/frmMain.h"
#include "data/MduDBCom.h"
#include "exchange/ui/FrmMigration.h"
#include "foundation/FolderSettings.h"
#include "maintenance/DataFolders.h"
#include "maintenance/ui/FrmFile.h"
#include "support/TestAppFolder.h"
#include "support/UiTestSupport.h"
#include "support/UiTyping.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

// Returns every row as text. A file that cannot be opened gives an empty list, just like a query
// without rows, so compare with expected rows and not with an empty result.
QList<QStringList> rows(const QString &file, const QString &sql) {
    QList<QStringList> result;
    DatabasePtr db = SqliteDatabase::open(file, SqliteDatabase::Mode::ReadOnly);
    if (!db) return result;
    SqliteStatement query = db->prepare(sql);
    while (query.step()) {
        QStringList row;
        for (int i = 0; i < query.columnCount(); ++i) row.append(query.text(i));
        result.append(row);
    }
    return result;
}
// The connection closes on return, so init() can rename a database file straight after writing to
// it.
bool exec(const QString &file, const QString &sql) {
    DatabasePtr db = SqliteDatabase::open(file, SqliteDatabase::Mode::ReadWrite);
    return db && db->exec(sql);
}

}  // namespace

class FrmMigrationTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        RedirectUserSettings(settings.path());
        EnterKeyRouter::Install();
        InstallMessageBoxSink();
        RegisterAllScreens();
        // Installed once for all tests: it records the text and answers Ok at once, so no message
        // box waits for a user. init() empties the list.
        SetMessageInterceptor([this](const MessageRequest &request) {
            messages.append(request.text);
            return QMessageBox::Ok;
        });
    }
    void init() {
        app = std::make_unique<TestAppFolder>();
        // The settings are global. Starting from the defaults keeps paths of an earlier test from
        // staying in fields that are not set below.
        Folders() = FolderSettings();
        Folders().appFolder = app->path();
        Folders().rootFolder = app->file(QStringLiteral("Dat/"));
        Folders().mstFolder = app->file(QStringLiteral("Mst/"));
        messages.clear();
        // The predecessor's installation: its list of data folders and folder 0001 with a case.
        old = app->file(QStringLiteral("SorvatDA/"));
        const QString dat = old + QStringLiteral("Dat/");
        QVERIFY(QDir().mkpath(dat + QStringLiteral("0001")));
        QVERIFY(CreateTitleDatabase(dat));
        QVERIFY(exec(dat + QStringLiteral("frmFile.mdb"),
                     QStringLiteral("INSERT INTO T_TITLE (F_CODE, F_ROW, F_TITLE, F_KEN_CODE, F_KEN_NAME) VALUES (1, 1, 'タイトル', 13, '東京都')")));
        QVERIFY(CreateCaseDatabase(dat + QStringLiteral("0001")));
        QVERIFY(exec(dat + QStringLiteral("0001/QvHyoka.mdb"), QStringLiteral("INSERT INTO T_JIKEN (F_CODE, F_JIKEN_NO) VALUES (1, '令和3年(ケ)第12号')")));
        // The database is made under the current name and then renamed, so the old folder holds
        // only HYOKA.MDB. The migration must find it under that name and leave QvHyoka.mdb in the
        // new folder.
        QVERIFY(QFile::rename(dat + QStringLiteral("0001/QvHyoka.mdb"), dat + QStringLiteral("0001/HYOKA.MDB")));
        QVERIFY(CreateTitleDatabase(dat + QStringLiteral("0001")));
        // The folder's own title differs from the one in the installation's list. The tool offers
        // the folder as タイトル, but row 5 must show 旧データ afterwards, which tells the two sources
        // apart.
        QVERIFY(exec(dat + QStringLiteral("0001/frmFile.mdb"),
                     QStringLiteral("INSERT INTO T_TITLE (F_CODE, F_ROW, F_TITLE, F_KEN_CODE, F_KEN_NAME) VALUES (1, 1, '旧データ', 13, '東京都')")));
    }
    void cleanup() {
        // The window is destroyed while its folder still exists.
        window.reset();
        app.reset();
    }

    // The user picks row 5, types the old location, picks its folder 0001, goes on with Alt+N and
    // starts with Alt+G: the folder holds the old cases, and row 5 shows the old folder's title.
    void anOldDataFolderIsTakenOverIntoTheChosenRow() {
        FrmFile *screen = start();
        QVERIFY(screen);
        screen->Spread().MoveActiveCell(1, 5);
        // The texts are copied out during the walk, because the comparisons run after the tool has
        // been closed.
        QString captionBefore, captionAfter, header, entry, report;
        WhenModalOpens<FrmMigration>(this, [&](FrmMigration *tool) {
            captionBefore = tool->windowTitle();
            header = tool->findChild<QLabel *>(QStringLiteral("lblHeader"))->text();
            TypeIntoField(tool, "txtPath", old);
            // Return completes the typed path, and the list of old folders is used only after
            // that.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            auto *list = tool->findChild<QComboBox *>(QStringLiteral("cboFile"));
            list->setFocus();
            // One step down picks folder 0001; its entry is built from the folder number, the
            // title and the prefecture's code and name.
            QTest::keyClick(list, Qt::Key_Down);
            entry = list->currentText();
            press(tool, "cmdNext", Qt::Key_N);
            captionAfter = tool->windowTitle();
            press(tool, "cmdStart", Qt::Key_G);
            report = tool->findChild<QPlainTextEdit *>(QStringLiteral("txtReport"))->toPlainText();
            // Closes the tool, so that the trigger() below returns and the results can be
            // compared.
            tool->findChild<QPushButton *>(QStringLiteral("cmdCancel"))->click();
        });
        screen->findChild<QAction *>(QStringLiteral("ID_評価書移行"))->trigger();
        QCOMPARE(captionBefore, QStringLiteral("旧システム移行ツール　 Step 1/2"));
        QCOMPARE(header, QStringLiteral("評価書移行ツール"));
        QCOMPARE(entry, QStringLiteral("0001 タイトル 13東京都"));
        QCOMPARE(captionAfter, QStringLiteral("旧システム移行ツール　 Step 2/2"));
        QCOMPARE(messages, QStringList{QStringLiteral("完了しました。")});
        QCOMPARE(report, old + QStringLiteral("Dat/0001/\n　完了しました！\n"));

        const QString folder = DataFolders::FolderPath(5);
        DatabasePtr db;
        // The copied file has to open as a case database through the application's own function,
        // not just as an SQLite file. The connection is released before rows() opens its own.
        QVERIFY(OpenDatabaseByKind(db, folder, DatabaseKind::kCase, false));
        db.reset();
        QCOMPARE(rows(folder + QStringLiteral("QvHyoka.mdb"), QStringLiteral("SELECT F_CODE, F_JIKEN_NO FROM T_JIKEN")),
                 (QList<QStringList>{{QStringLiteral("1"), QStringLiteral("令和3年(ケ)第12号")}}));
        QCOMPARE(screen->Spread().CellText(FrmFile::kTitleCol, 5), QStringLiteral("旧データ"));
        QCOMPARE(screen->Spread().CellText(FrmFile::kExistsCol, 5), QStringLiteral("●"));
    }

    // A row whose folder holds a file is refused before the tool opens.
    void aRowWithFilesIsRefused() {
        // Row 5 stands for folder Dat/0005, so one file of any name there is enough for the
        // refusal.
        app->writeFile(QStringLiteral("Dat/0005/mine.txt"), "mine");
        FrmFile *screen = start();
        QVERIFY(screen);
        screen->Spread().MoveActiveCell(1, 5);
        bool opened = false;
        // Should the tool open after all, this closes it again, so the test fails at the check
        // below and does not wait in the dialog.
        WhenModalOpens<FrmMigration>(this, [&](FrmMigration *tool) {
            opened = true;
            tool->reject();
        });
        screen->findChild<QAction *>(QStringLiteral("ID_評価書移行"))->trigger();
        // Gives the callback time to run before opened is read; otherwise a tool that appeared
        // late would be missed.
        QTest::qWait(100);
        QVERIFY(!opened);
        QCOMPARE(messages, QStringList{QStringLiteral("選択したフォルダには既にファイルが存在します。\n別のフォルダを選択してください。")});
        // The refusal must leave the user's file as the only one in the folder.
        QCOMPARE(QDir(DataFolders::FolderPath(5)).entryList(QDir::Files), QStringList{QStringLiteral("mine.txt")});
    }

private:
    // Returns null when the window does not become active or the folder list is not open, so
    // callers check the result before using it.
    FrmFile *start() {
        window = std::make_unique<frmMain>();
        window->ShowForm();
        if (!QTest::qWaitForWindowActive(window.get())) return nullptr;
        return qobject_cast<FrmFile *>(FindOpenForm(QStringLiteral("FrmFile")));
    }
    // A button by its Alt letter; it takes its click a moment later, as it shows itself pressed first.
    static void press(QWidget *tool, const char *name, Qt::Key key) {
        // Looked up before the key is sent, so the same button can be watched until it comes up
        // and its click has been made.
        auto *button = tool->findChild<QPushButton *>(QString::fromLatin1(name));
        QTest::keyClick(QApplication::focusWidget(), key, Qt::AltModifier);
        QTRY_VERIFY(!button->isDown());
    }

    QTemporaryDir settings;
    std::unique_ptr<TestAppFolder> app;
    // Declared after app and so destroyed before it, the same order as in cleanup().
    std::unique_ptr<frmMain> window;
    QString old;
    QStringList messages;
};

QTEST_MAIN(FrmMigrationTest)
#include "FrmMigration_test.moc"
