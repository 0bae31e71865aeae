/*
 * Drives the folder list screen through the real main window and checks the results on disk, in
 * the catalogue database, in the ini files and in the list itself. Each test builds numbered data
 * folders under a fresh application folder, calls start() to show the window, then triggers
 * actions by name or with mouse and keys. Message boxes go to an interceptor that records their
 * text and takes the reply from a queue, so a test loads its answers before the action and
 * compares the recorded texts after it. Modal dialogs are operated by callbacks that must be armed
 * before the action that opens them. The folder settings, current title and current options are
 * global and are reset before each test.
 */
#include "grid/ui/SpreadView.h"
#include "app/ui/EnterKeyRouter.h"
#include "app/ui/MessageBoxes.h"
#include "app/ui/NumberField.h"
#include "app/ui/ScreenRegistry.h"
#include "app/ui/frmMain.h"
#include "cases/TitleRow.h"
#include "data/MduDBCom.h"
#include "foundation/FolderSettings.h"
#include "foundation/IniRoutines.h"
#include "foundation/clsOption.h"
#include "maintenance/DataFolders.h"
#include "maintenance/ui/FrmBackupRestore.h"
#include "maintenance/ui/FrmFile.h"
#include "maintenance/ui/FrmFileCopy.h"
#include "support/TestAppFolder.h"
#include "support/UiTestSupport.h"
#include "support/UiTyping.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <memory>

namespace {

// Runs SQL on a file over a short-lived connection of the test's own.
QList<QStringList> rows(const QString &file, const QString &sql) {
    // A file that can't be opened gives an empty list, the same as a query without rows. Values
    // come back as text whatever their column type, so a code of 27 is compared as "27".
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
// True means only that the statement ran. An UPDATE that matches no row still succeeds, so a test
// that needs the row must have created it first, as DataFolders::Create does for the catalogue.
bool exec(const QString &file, const QString &sql) {
    DatabasePtr db = SqliteDatabase::open(file, SqliteDatabase::Mode::ReadWrite);
    return db && db->exec(sql);
}

// The list's own database, in the root of the data folders, where F_ROW is the folder number.
// Every folder made by DataFolders::Create also has a frmFile.mdb with a T_TITLE table, in which
// the tests use F_ROW 1, so the path decides which title is meant.
QString catalogue() { return DataFolders::DatRoot() + QStringLiteral("frmFile.mdb"); }

// Names of the files directly in the folder, sorted so that two folders can be compared as lists.
// Subfolders are left out, contents are not looked at, and a folder that doesn't exist gives an
// empty list.
QStringList filesOf(int number) {
    return QDir(DataFolders::FolderPath(number)).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

}  // namespace

// Qt Test runs the private slots in the order they are declared, with init() and cleanup() around
// each one and once more for every data row. A slot ending in _data supplies the rows for the slot
// of the same name without that ending.
class FrmFileTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        RedirectUserSettings(settings.path());
        qputenv("XDG_DATA_HOME", trash.path().toUtf8());  // the trash of deleted folders
        EnterKeyRouter::Install();
        InstallMessageBoxSink();
        RegisterAllScreens();
        // Replies are used up in the order the messages appear, and plain notices take one too.
        // Once the queue is empty each further message gets OK, which is why tests list answers
        // only up to the last one that matters.
        SetMessageInterceptor([this](const MessageRequest &request) {
            messages.append(request.text);
            return answers.isEmpty() ? QMessageBox::Ok : answers.takeFirst();
        });
    }
    // Runs before each test and each data row, so nothing carries over from the one before: new
    // folder, default settings, no title, no recorded messages and no unused answers. The root
    // folders end in a slash because file names are appended to them directly.
    void init() {
        app = std::make_unique<TestAppFolder>();
        Folders() = FolderSettings();
        Folders().appFolder = app->path();
        Folders().rootFolder = app->file(QStringLiteral("Dat/"));
        Folders().mstFolder = app->file(QStringLiteral("Mst/"));
        CurrentTitle().Clear();
        CurrentOptions().SetDefault();
        messages.clear();
        answers.clear();
    }
    void cleanup() {
        // The window goes first, while the folder that its settings point to still has its owner.
        // Qt Test calls this after a failed test as well.
        window.reset();
        app.reset();
    }

    void aFirstStartLeadsThroughTheFolderListToANewFolderOne() {
        // The new application folder has no Dat folder yet, so the screen has to come up without a
        // catalogue to read.
        QVERIFY(!QDir(app->file(QStringLiteral("Dat"))).exists());
        FrmFile *screen = start();
        QVERIFY(screen);
        QCOMPARE(screen->windowTitle(), QStringLiteral("ファイル選択　") + app->path() + QStringLiteral("　"));
        QCOMPARE(screen->Grid()->MaxRows(), 9999L);
        QCOMPARE(screen->Grid()->ActiveRow(), 1L);
        QCOMPARE(screen->Spread().CellText(FrmFile::kExistsCol, 1), QString());

        // Opening a row whose folder is missing creates the folder, makes it the current one,
        // marks the row and goes on to the menu, without asking anything.
        doubleClickRow(screen, 1);
        QVERIFY(QDir(DataFolders::FolderPath(1)).exists());
        QCOMPARE(Folders().datFolder, DataFolders::FolderPath(1));
        QCOMPARE(screen->Spread().CellText(FrmFile::kExistsCol, 1), QStringLiteral("●"));
        QVERIFY(FindOpenForm(QStringLiteral("frmMenu")));
        // The number is stored without the leading zeros of the folder name: row 1 is saved as "1"
        // while its folder is 0001.
        QCOMPARE(ReadIniValue(QStringLiteral("FrmFile"), QStringLiteral("pu_lnFileNo"), app->file(QStringLiteral("Frm.Ini")), QString()),
                 QStringLiteral("1"));
        // Folder paths end in a slash, which chopped(1) removes before the colon. The list title
        // follows the colon; it is empty for a new folder, so the text ends there.
        QCOMPARE(window->AddressBarText(), DataFolders::FolderPath(1).chopped(1) + QStringLiteral(":"));
        QVERIFY2(messages.isEmpty(), qPrintable(messages.join(u'\n')));
    }

    void openingAFolderLoadsItsTitleAndDigitSettings() {
        QVERIFY(DataFolders::Create(12));
        // The folder's own title and the catalogue's title for row 12 are made different on
        // purpose. The checks below can then tell which of the two each place shows: the current
        // title comes from the folder, the list and the address bar from the catalogue.
        QVERIFY(exec(DataFolders::FolderPath(12) + QStringLiteral("frmFile.mdb"),
                     QStringLiteral("INSERT INTO T_TITLE (F_CODE, F_ROW, F_TITLE, F_KEN_CODE) VALUES (1, 1, '十二', 13)")));
        QVERIFY(exec(catalogue(), QStringLiteral("UPDATE T_TITLE SET F_TITLE='一覧の十二', F_KEN_NAME='東京都' WHERE F_ROW=12")));
        QVERIFY(CreateOptionsDatabase(DataFolders::FolderPath(12)));
        // Digits 2 and rounding 1 are different values, so mixing up the two columns would show in
        // the checks on Keta and Round.
        QVERIFY(exec(DataFolders::FolderPath(12) + QStringLiteral("Options.mdb"),
                     QStringLiteral("INSERT INTO T_OPTION (F_CODE, F_LINK_CODE, F_BUKKEN_CODE, F_ROW, F_NAIYO, F_KETA_KBN, F_KETA, "
                                    "F_ROUND, F_WASEKI, F_SETTEI1) VALUES (1, 0, 0, 1, '標準価格', 0, 2, 1, 0, -1)")));
        FrmFile *screen = start();
        QVERIFY(screen);
        QCOMPARE(screen->Spread().CellText(FrmFile::kTitleCol, 12), QStringLiteral("一覧の十二"));
        QCOMPARE(screen->Spread().CellText(FrmFile::kKenNameCol, 12), QStringLiteral("東京都"));
        QCOMPARE(screen->Spread().CellText(FrmFile::kExistsCol, 12), QStringLiteral("●"));
        // Arguments are the column, then the row. The action works on the active row, so this has
        // to come before the trigger.
        screen->Spread().MoveActiveCell(1, 12);
        screen->findChild<QAction *>(QStringLiteral("ID_開く"))->trigger();
        QCOMPARE(Folders().datFolder, DataFolders::FolderPath(12));
        QCOMPARE(CurrentTitle().Text(QStringLiteral("F_TITLE")), QStringLiteral("十二"));
        QCOMPARE(CurrentOptions().Round("標準価格"), 1L);
        QCOMPARE(CurrentOptions().Keta("標準価格"), 2L);
        QCOMPARE(window->AddressBarText(), DataFolders::FolderPath(12).chopped(1) + QStringLiteral(":一覧の十二"));
    }

    void aRestartReturnsToTheFolderLastOpened() {
        QVERIFY(DataFolders::Create(5));
        // Written before the window is created, because the screen picks its starting row from
        // this value as it opens.
        QVERIFY(WriteIniValue(QStringLiteral("FrmFile"), QStringLiteral("pu_lnFileNo"), app->file(QStringLiteral("Frm.Ini")),
                              QStringLiteral("5")));
        // A folder without a catalogue row still shows that it exists.
        QVERIFY(QDir().mkpath(DataFolders::FolderPath(40)));
        // A folder whose name is not a number lies among the data folders and must not disturb the
        // list.
        QVERIFY(QDir().mkpath(DataFolders::DatRoot() + QStringLiteral("notes")));
        FrmFile *screen = start();
        QVERIFY(screen);
        QCOMPARE(screen->Grid()->ActiveRow(), 5L);
        QCOMPARE(screen->Spread().CellText(FrmFile::kExistsCol, 40), QStringLiteral("●"));
        QCOMPARE(screen->Spread().CellText(FrmFile::kTitleCol, 40), QString());
        QCOMPARE(screen->Spread().CellText(FrmFile::kExistsCol, 6), QString());
    }

    // The source is row 3 in every case. The first two targets are turned down before any
    // question, so they need no answers; 0 stands for a target that was not given.
    void copyAsks_data() {
        QTest::addColumn<int>("target");
        QTest::addColumn<bool>("targetHasFiles");
        QTest::addColumn<QList<int>>("answerList");  // OK = 1, Cancel = 0, in order
        QTest::addColumn<QStringList>("expectedMessages");
        QTest::addColumn<bool>("copied");
        QTest::newRow("onto the same row") << 3 << false << QList<int>{} << QStringList{"選択された行は同じです。"} << false;
        QTest::newRow("no target") << 0 << false << QList<int>{} << QStringList{"複写先を指定してください。"} << false;
        QTest::newRow("empty target") << 7 << false << QList<int>{1}
                                      << QStringList{"3行目のデーターを7行目にデーターを複写しても良いですか？"} << true;
        QTest::newRow("first question cancelled") << 7 << false << QList<int>{0}
                                                  << QStringList{"3行目のデーターを7行目にデーターを複写しても良いですか？"} << false;
        // Refusing the second question brings a closing notice, while cancelling the first one
        // ends without a word. Only two answers are listed for three messages, since the notice
        // gets the default OK.
        QTest::newRow("overwrite refused") << 7 << true << QList<int>{1, 0}
                                           << QStringList{"3行目のデーターを7行目にデーターを複写しても良いですか？",
                                                          "注意！ 複写先の7行目には既にファイルが存在しますが、本当にデータ複写を行っても良いですか？",
                                                          "データ複写を中止します！"}
                                           << false;
        QTest::newRow("overwrite accepted") << 7 << true << QList<int>{1, 1}
                                            << QStringList{"3行目のデーターを7行目にデーターを複写しても良いですか？",
                                                           "注意！ 複写先の7行目には既にファイルが存在しますが、本当にデータ複写を行っても良いですか？"}
                                            << true;
    }
    void copyAsks() {
        QFETCH(int, target);
        QFETCH(bool, targetHasFiles);
        QFETCH(QList<int>, answerList);
        QFETCH(QStringList, expectedMessages);
        QFETCH(bool, copied);
        QVERIFY(DataFolders::Create(3));
        QVERIFY(exec(catalogue(), QStringLiteral("UPDATE T_TITLE SET F_TITLE='元データ', F_KEN_CODE=27, F_KEN_NAME='大阪府' WHERE F_ROW=3")));
        QVERIFY(exec(DataFolders::FolderPath(3) + QStringLiteral("QvHyoka.mdb"),
                     QStringLiteral("INSERT INTO T_JIKEN (F_CODE, F_SAIBAN) VALUES (1, '東京')")));
        // A copy takes over the files of a folder but not its subfolders; this one must be missing
        // from the target afterwards.
        QVERIFY(QDir().mkpath(DataFolders::FolderPath(3) + QStringLiteral("sub")));
        if (targetHasFiles) {
            QVERIFY(DataFolders::Create(7));
            QVERIFY(exec(catalogue(), QStringLiteral("UPDATE T_TITLE SET F_TITLE='上書き前' WHERE F_ROW=7")));
            // A leftover journal would roll the copied case database back into the old one.
            QFile journal(DataFolders::FolderPath(7) + QStringLiteral("QvHyoka.mdb-journal"));
            QVERIFY(journal.open(QIODevice::WriteOnly));
            journal.write("stale");
            journal.close();
        }
        // Taken before the screen opens, so a refused copy can be shown to have left folder 7 as
        // it was, leftover journal included. Where folder 7 was never made, the list is empty and
        // has to stay empty.
        const QStringList targetBefore = filesOf(7);
        FrmFile *screen = start();
        QVERIFY(screen);
        screen->Spread().MoveActiveCell(1, 3);
        for (int answer : answerList) answers.append(answer ? QMessageBox::Ok : QMessageBox::Cancel);

        bool dialogSeen = false;
        QStringList focusWalk;  // where Enter takes the focus
        QString sourceText;
        // The trigger below doesn't return until the dialog closes, so the timer is set first and
        // fires inside the dialog's own event loop. The locals captured by reference are still
        // alive then. If no dialog is up, dialogSeen stays false and the test fails on that.
        QTimer::singleShot(0, this, [&] {
            auto *dialog = qobject_cast<FrmFileCopy *>(QApplication::activeModalWidget());
            if (!dialog) return;
            dialogSeen = true;
            // Keyboard focus is only dependable in an active window, and the steps below read the
            // focus widget and type into it.
            dialog->activateWindow();
            QApplication::setActiveWindow(dialog);
            if (!QTest::qWaitForWindowActive(dialog)) qWarning("dialog not active");
            auto *source = dialog->findChild<NumberField *>(QStringLiteral("txtSourceRow"));
            sourceText = source->text();
            source->setFocus();
            // Enter moves the focus on instead of accepting the dialog: from the source row to the
            // target row, and from there to the OK button. The target is typed into whichever
            // field received the focus, so a wrong order shows up in focusWalk.
            QTest::keyClick(source, Qt::Key_Return);
            QWidget *field = QApplication::focusWidget();
            focusWalk << (field ? field->objectName() : QString());
            if (field) {
                TypeText(field, QString::number(target));
                QTest::keyClick(field, Qt::Key_Return);
            }
            focusWalk << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString());
            dialog->findChild<QPushButton *>(QStringLiteral("cmdOK"))->click();
            // A refused copy can leave the dialog open. Without this click its event loop would go
            // on and the trigger would not return.
            if (dialog->isVisible()) dialog->findChild<QPushButton *>(QStringLiteral("cmdCancel"))->click();
        });
        screen->findChild<QAction *>(QStringLiteral("ID_ﾃﾞｰﾀ複写"))->trigger();
        QVERIFY(dialogSeen);
        QCOMPARE(sourceText, QStringLiteral("3"));
        QCOMPARE(focusWalk, (QStringList{"txtTargetRow", "cmdOK"}));
        QCOMPARE(messages, expectedMessages);

        if (copied) {
            // Equal lists also show that the stale journal is gone, since folder 3 has none. The
            // names say nothing about the contents, so the case database is queried as well.
            QCOMPARE(filesOf(7), filesOf(3));
            QVERIFY(!QDir(DataFolders::FolderPath(7) + QStringLiteral("sub")).exists());
            QCOMPARE(rows(DataFolders::FolderPath(7) + QStringLiteral("QvHyoka.mdb"), QStringLiteral("SELECT F_SAIBAN FROM T_JIKEN")),
                     QList<QStringList>{{"東京"}});
            // The catalogue row is copied along with the files, replacing the earlier title where
            // the target already had one.
            QCOMPARE(rows(catalogue(), QStringLiteral("SELECT F_TITLE, F_KEN_CODE, F_KEN_NAME FROM T_TITLE WHERE F_ROW=7")),
                     (QList<QStringList>{{"元データ", "27", "大阪府"}}));
            QCOMPARE(screen->Grid()->ActiveRow(), 7L);
            QCOMPARE(screen->Spread().CellText(FrmFile::kTitleCol, 7), QStringLiteral("元データ"));
            QCOMPARE(screen->Spread().CellText(FrmFile::kExistsCol, 7), QStringLiteral("●"));
        } else {
            QCOMPARE(filesOf(7), targetBefore);
        }
    }

    void copyRefusesADatabaseOpenInAnotherScreen() {
        QVERIFY(DataFolders::Create(3));
        FrmFile *screen = start();
        QVERIFY(screen);
        DatabasePtr held;
        // Keeps the case database of the source folder open during the copy, as another screen
        // would.
        QVERIFY(OpenDatabaseByKind(held, DataFolders::FolderPath(3), DatabaseKind::kCase, false));
        QTimer::singleShot(0, this, [] {
            auto *dialog = qobject_cast<FrmFileCopy *>(QApplication::activeModalWidget());
            if (!dialog) return;
            dialog->activateWindow();
            QApplication::setActiveWindow(dialog);
            if (!QTest::qWaitForWindowActive(dialog)) qWarning("dialog not active");
            auto *target = dialog->findChild<NumberField *>(QStringLiteral("txtTargetRow"));
            target->setFocus();
            TypeText(target, QStringLiteral("8"));
            dialog->findChild<QPushButton *>(QStringLiteral("cmdOK"))->click();
            dialog->findChild<QPushButton *>(QStringLiteral("cmdCancel"))->click();
        });
        screen->CopyRow(3);
        CloseDatabase(held, false);
        // The first message is the usual question, answered by the default OK; the second is the
        // refusal, which must name the database in use. Folder 8 must hold no files afterwards, so
        // not even part of the copy is left behind.
        QCOMPARE(messages.size(), 2);
        QVERIFY2(messages.at(1).contains(QStringLiteral("QvHyoka.mdb")) && messages.at(1).contains(QStringLiteral("使用中")),
                 qPrintable(messages.at(1)));
        QVERIFY(filesOf(8).isEmpty());
    }

    void deleteAsksTwice_data() {
        QTest::addColumn<QList<int>>("answerList");
        QTest::addColumn<bool>("deleted");
        QTest::newRow("first question cancelled") << QList<int>{0} << false;
        QTest::newRow("second question cancelled") << QList<int>{1, 0} << false;
        QTest::newRow("both answered OK") << QList<int>{1, 1} << true;
    }
    void deleteAsksTwice() {
        QFETCH(QList<int>, answerList);
        QFETCH(bool, deleted);
        QVERIFY(DataFolders::Create(3));
        QVERIFY(exec(catalogue(), QStringLiteral("UPDATE T_TITLE SET F_TITLE='消す' WHERE F_ROW=3")));
        FrmFile *screen = start();
        QVERIFY(screen);
        screen->Spread().MoveActiveCell(1, 3);
        for (int answer : answerList) answers.append(answer ? QMessageBox::Ok : QMessageBox::Cancel);
        screen->findChild<QAction *>(QStringLiteral("ID_ﾃﾞｰﾀ削除"))->trigger();
        // Builds the expected texts from the answers: {0} stops after one question, {1, 0} after
        // two, and {1, 1} adds the final notice as a third message.
        QStringList expected{"3行目のデーターを全て削除しても良いですか？"};
        if (answerList.size() > 1) expected << "【再確認】　削除を行うと元に戻すことが出来なくなります。よろしいですか？";
        if (deleted) expected << "3行目を削除しました。";
        QCOMPARE(messages, expected);
        QCOMPARE(QDir(DataFolders::FolderPath(3)).exists(), !deleted);
        // COUNT gives a row even when nothing matches, so a deleted entry reads "0". A catalogue
        // that could not be opened would give an empty list and fail the comparison.
        QCOMPARE(rows(catalogue(), QStringLiteral("SELECT COUNT(*) FROM T_TITLE WHERE F_ROW=3")),
                 QList<QStringList>{{deleted ? "0" : "1"}});
        QCOMPARE(screen->Spread().CellText(FrmFile::kTitleCol, 3), deleted ? QString() : QStringLiteral("消す"));
        QCOMPARE(screen->Spread().CellText(FrmFile::kExistsCol, 3), deleted ? QString() : QStringLiteral("●"));
    }

    void deletingSendsTheFolderToATrashNeverBesideTheWorkingFolder_data() {
        QTest::addColumn<bool>("desktopTrash");
        QTest::newRow("the desktop keeps a trash") << true;
        QTest::newRow("no desktop trash on this machine") << false;
    }
    void deletingSendsTheFolderToATrashNeverBesideTheWorkingFolder() {
        QFETCH(bool, desktopTrash);
        QVERIFY(DataFolders::Create(3));
        QTemporaryDir desktop;
        // In the second case the path is never created, so the environment names a data folder
        // that doesn't exist.
        const QString desktopData = desktop.filePath(desktopTrash ? QStringLiteral("share") : QStringLiteral("missing"));
        if (desktopTrash) QVERIFY(QDir().mkpath(desktopData));
        qputenv("XDG_DATA_HOME", desktopData.toUtf8());
        QTemporaryDir working;
        const QString before = QDir::currentPath();
        // The empty temporary folder becomes the working folder, so anything the deletion drops
        // there by a relative path can be seen.
        QVERIFY(QDir::setCurrent(working.path()));

        FrmFile *screen = start();
        QVERIFY(screen);
        screen->Spread().MoveActiveCell(1, 3);
        answers << QMessageBox::Ok << QMessageBox::Ok;
        screen->findChild<QAction *>(QStringLiteral("ID_ﾃﾞｰﾀ削除"))->trigger();
        // The working folder and environment are put back before the comparisons, because a failed
        // one returns from the test at once and the tests after it share the same process.
        QDir::setCurrent(before);
        qputenv("XDG_DATA_HOME", trash.path().toUtf8());

        QCOMPARE(messages.last(), QStringLiteral("3行目を削除しました。"));
        QVERIFY(!QDir(DataFolders::FolderPath(3)).exists());
        QCOMPARE(QDir(working.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList());
        const bool inAppTrash = QFile::exists(app->file(QStringLiteral("Trash/0003/QvHyoka.mdb")));
        const bool inDesktopTrash = QFile::exists(desktopData + QStringLiteral("/Trash/files/0003/QvHyoka.mdb"));
        // Exactly one of the two places must hold the deleted folder. Where a desktop trash exists
        // either is accepted; without one it has to be the application's own Trash folder.
        QVERIFY(inAppTrash != inDesktopTrash);
        if (!desktopTrash) QVERIFY(inAppTrash);
    }

    // Three disks' worth of a folder packed from its row and read back after the folder changed:
    // every file as it was, and the list shows the restored title.
    void aFolderIsBackedUpInPiecesAndRestoredFromItsRow() {
        QVERIFY(DataFolders::Create(3));
        const QString folder = DataFolders::FolderPath(3);
        QVERIFY(exec(folder + QStringLiteral("frmFile.mdb"), QStringLiteral("INSERT INTO T_TITLE (F_CODE, F_ROW, F_TITLE) VALUES (1, 1, '三番')")));
        // Random bytes hardly compress, which keeps the set large enough for three pieces, and the
        // fixed seed gives the same picture on every run. The array starts uninitialized, so its
        // size must stay a multiple of 4: 2500000 / 4 = 625000 words fill it to the last byte.
        QByteArray photo(2500000, Qt::Uninitialized);
        QRandomGenerator(7).fillRange(reinterpret_cast<quint32 *>(photo.data()), photo.size() / 4);
        app->writeFile(QStringLiteral("Dat/0003/写真.bin"), photo);
        const QString disks = app->file(QStringLiteral("disks/"));
        QVERIFY(QDir().mkpath(disks));
        FrmFile *screen = start();
        QVERIFY(screen);
        screen->Spread().MoveActiveCell(1, 3);

        QString caption, firstField;
        WhenModalOpens<FrmBackupRestore>(this, [&](FrmBackupRestore *dialog) {
            caption = dialog->windowTitle();
            firstField = dialog->findChild<QLineEdit *>(QStringLiteral("txtFolder1"))->text();
            TypeIntoField(dialog, "txtFolder2", disks);
            pressStart(dialog);
        });
        // Only the start question needs a Yes. The requests for disks 2 and 3 and the closing
        // notice get the default OK, and there is no request for disk 1.
        answers = {QMessageBox::Yes};
        screen->findChild<QAction *>(QStringLiteral("ID_ﾊﾞｯｸｱｯﾌﾟ"))->trigger();
        QCOMPARE(caption, QStringLiteral("バックアップ　[QvSorvatDMHyoka]"));
        QCOMPARE(firstField, folder);
        const QString nextDisk = QStringLiteral("%1に %2枚目のディスクをセットして[OK]をクリックして下さい。");
        QCOMPARE(messages, (QStringList{QStringLiteral("バックアップを実行します。\nよろしいですか？"), nextDisk.arg(disks.chopped(1)).arg(2),
                                        nextDisk.arg(disks.chopped(1)).arg(3), QStringLiteral("バックアップが完了しました。")}));
        QCOMPARE(QDir(disks).entryList(QDir::Files, QDir::Name),
                 (QStringList{QStringLiteral("QvSorvatDMHyoka.000"), QStringLiteral("QvSorvatDMHyoka.001"), QStringLiteral("QvSorvatDMHyoka.002"),
                              QStringLiteral("QvSorvatDMHyoka.LST")}));
        QCOMPARE(ReadIniValue(QStringLiteral("Path"), QStringLiteral("BackupSaki"), app->file(QStringLiteral("QvSystem.ini")), QString()), disks);

        // One file is changed, one removed and one added, so the restore has to undo all three.
        // The added file must be gone afterwards: the restore replaces the folder's contents
        // rather than merging into them.
        QVERIFY(exec(folder + QStringLiteral("frmFile.mdb"), QStringLiteral("UPDATE T_TITLE SET F_TITLE='変更後'")));
        QVERIFY(QFile::remove(folder + QStringLiteral("写真.bin")));
        app->writeFile(QStringLiteral("Dat/0003/later.txt"), "written after the backup");

        messages.clear();
        QString focusAfterWarning;
        // For a restore txtFolder1 is the folder of the backup set, while for a backup it was the
        // data folder. The first press, with the field still empty, must give a warning and leave
        // the focus there.
        WhenModalOpens<FrmBackupRestore>(this, [&](FrmBackupRestore *dialog) {
            caption = dialog->windowTitle();
            pressStart(dialog);  // the set's folder is not given yet
            focusAfterWarning = QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString();
            TypeIntoField(dialog, "txtFolder1", disks);
            pressStart(dialog);
        });
        // OK goes to the warning about the empty field and Yes to the start question. The
        // overwrite question and the two disk requests that follow get the default OK.
        answers = {QMessageBox::Ok, QMessageBox::Yes};
        screen->findChild<QAction *>(QStringLiteral("ID_復元"))->trigger();
        QCOMPARE(caption, QStringLiteral("復元　[QvSorvatDMHyoka]"));
        QCOMPARE(focusAfterWarning, QStringLiteral("txtFolder1"));
        QCOMPARE(messages, (QStringList{QStringLiteral("復元元\n\nが未入力です。設定してください。\n『参照』ボタンを使うと設定が簡単です。"),
                                        QStringLiteral("復元を実行します。\nよろしいですか？"),
                                        QStringLiteral("注意！\n'%1'フォルダには既にデータが存在します。\nこの処理を実行すると復元データで上書きされます。\n\n"
                                                       "処理を実行してもよろしいですか？").arg(folder.chopped(1)),
                                        nextDisk.arg(disks.chopped(1)).arg(2), nextDisk.arg(disks.chopped(1)).arg(3),
                                        QStringLiteral("復元が完了しました。")}));
        QCOMPARE(app->readFile(QStringLiteral("Dat/0003/写真.bin")), photo);
        QVERIFY(!QFile::exists(folder + QStringLiteral("later.txt")));
        // The test wrote this title only into the folder's own database. Finding it in the
        // catalogue shows that the restore carries the folder's title over to the list.
        QCOMPARE(rows(catalogue(), QStringLiteral("SELECT F_TITLE FROM T_TITLE WHERE F_ROW=3")), QList<QStringList>{{QStringLiteral("三番")}});
        QCOMPARE(screen->Spread().CellText(FrmFile::kTitleCol, 3), QStringLiteral("三番"));
    }

    // The tool menu works on the current folder, named as the master folder's set when it is
    // the master folder; a screen's open database keeps a restore from replacing it.
    void theToolMenuRestoresTheCurrentFolderOnlyWhenNoScreenHoldsIt() {
        QVERIFY(DataFolders::Create(2));
        FrmFile *screen = start();
        QVERIFY(screen);
        doubleClickRow(screen, 2);
        const QString folder = DataFolders::FolderPath(2);
        QCOMPARE(Folders().datFolder, folder);
        app->writeFile(QStringLiteral("Dat/0002/note.txt"), "kept");
        const QString disks = app->file(QStringLiteral("disks/"));
        QVERIFY(QDir().mkpath(disks));
        QString caption;
        WhenModalOpens<FrmBackupRestore>(this, [&](FrmBackupRestore *dialog) {
            caption = dialog->windowTitle();
            TypeIntoField(dialog, "txtFolder2", disks);
            pressStart(dialog);
        });
        answers = {QMessageBox::Yes};
        window->Dispatch(QStringLiteral("ID_TOOL_BACKUP"));
        QCOMPARE(caption, QStringLiteral("バックアップ　[QvSorvatDMHyoka]"));
        // The second message is already the closing one, since this small folder fits in one piece
        // and no further disk is asked for. value() gives an empty text if there were fewer
        // messages, so the comparison fails instead of stopping the program.
        QCOMPARE(messages.value(1), QStringLiteral("バックアップが完了しました。"));

        app->writeFile(QStringLiteral("Dat/0002/note.txt"), "changed");
        // An open connection to the folder's case database stands in for a screen that is using
        // it.
        DatabasePtr held = SqliteDatabase::open(folder + QStringLiteral("QvHyoka.mdb"), SqliteDatabase::Mode::ReadWrite);
        QVERIFY(held);
        messages.clear();
        bool leftOpen = false;
        WhenModalOpens<FrmBackupRestore>(this, [&](FrmBackupRestore *dialog) {
            TypeIntoField(dialog, "txtFolder1", disks);
            pressStart(dialog);
            // The refusal must leave the dialog open. It is noted here because the Cancel click
            // that follows closes the dialog and lets Dispatch return.
            leftOpen = dialog->isVisible();
            QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("cmdCancel")), Qt::LeftButton);
        });
        answers = {QMessageBox::Yes};
        window->Dispatch(QStringLiteral("ID_TOOL_RESTOR"));
        QVERIFY(leftOpen);
        QCOMPARE(messages.value(1), QStringLiteral("%1 の QvHyoka.mdb は他の画面で使用中です。画面を閉じてからやり直してください。").arg(folder.chopped(1)));
        QCOMPARE(app->readFile(QStringLiteral("Dat/0002/note.txt")), QByteArray("changed"));
        // The default "-" comes back, so a refused restore has not stored its source folder
        // either.
        QCOMPARE(ReadIniValue(QStringLiteral("Path"), QStringLiteral("RestoreMoto"), app->file(QStringLiteral("QvSystem.ini")), QStringLiteral("-")),
                 QStringLiteral("-"));

        held.reset();
        // The current folder is now the master folder too, which alone changes the set name in the
        // caption. The dialog is dismissed at once, so no backup is made.
        Folders().mstFolder = folder;
        WhenModalOpens<FrmBackupRestore>(this, [&](FrmBackupRestore *dialog) {
            caption = dialog->windowTitle();
            dialog->reject();
        });
        window->Dispatch(QStringLiteral("ID_TOOL_BACKUP"));
        QCOMPARE(caption, QStringLiteral("バックアップ　[QvSorvatDMMST]"));
    }

private:
    // Shows a new main window and returns the folder list it opens, or null if the window never
    // becomes active or the list isn't there; callers check for that. Folders, catalogue rows and
    // ini values must be prepared beforehand, as the screen reads them while opening.
    FrmFile *start() {
        window = std::make_unique<frmMain>();
        window->ShowForm();
        if (!QTest::qWaitForWindowActive(window.get())) return nullptr;
        return qobject_cast<FrmFile *>(FindOpenForm(QStringLiteral("FrmFile")));
    }
    // "開始(&O)" by its Alt letter; the button takes its click a moment later, as it shows itself
    // pressed first.
    static void pressStart(QDialog *dialog) {
        auto *start = dialog->findChild<QPushButton *>(QStringLiteral("cmdOK"));
        // The key goes to the widget that has the focus, so the dialog must be active with the
        // focus in one of its fields.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_O, Qt::AltModifier);
        // Waiting here keeps the event loop running so that the delayed click can arrive. Callers
        // can then read the messages, focus and visibility it led to.
        QTRY_VERIFY(!start->isDown());
    }
    // Rows count from 1 as on the screen and the model from 0, so row 2 is index 1. The row is
    // scrolled into view first, since the click needs a cell position inside the viewport.
    static void doubleClickRow(FrmFile *screen, int row) {
        SpreadView *grid = screen->Grid();
        grid->scrollTo(grid->model()->index(row - 1, 0));
        const QRect cell = grid->visualRect(grid->model()->index(row - 1, 0));
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
        QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
    }

    // Both temporary folders last for the whole run, unlike the application folder and the window,
    // which are replaced for every test.
    QTemporaryDir settings;
    QTemporaryDir trash;
    std::unique_ptr<TestAppFolder> app;
    std::unique_ptr<frmMain> window;
    QStringList messages;
    // Replies still to be given, taken from the front. One that is left over would answer the next
    // message of the same test.
    QList<QMessageBox::StandardButton> answers;
};

// Supplies main() with a QApplication, which the widgets need. The moc output is included below
// because the class with Q_OBJECT is declared in a source file and not in a header.
QTEST_MAIN(FrmFileTest)
#include "FrmFile_test.moc"
