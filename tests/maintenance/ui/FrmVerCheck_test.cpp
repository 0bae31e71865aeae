/*
 * Checks the version window against a local HTTP server, both from the button in the version
 * dialog and at start-up. init points the test folder's ini at that server; a test then sets the
 * server's answer, registers handlers for the modal windows and triggers the menu action or
 * MduStartUp::Start. The handlers must be in place before the trigger, since they press the
 * buttons while the window is up. What they see lands in a ShownWindow, and message texts land in
 * messages, which the test compares afterwards.
 */
#include "app/ui/MduStartUp.h"
#include "app/ui/frmAbout.h"
#include "app/ui/frmMain.h"
#include "foundation/AppSettingsStore.h"
#include "foundation/Cp932.h"
#include "foundation/FolderSettings.h"
#include "foundation/IniRoutines.h"
#include "maintenance/UpdateCheck.h"
#include "maintenance/ui/FrmVerCheck.h"
#include "support/LocalHttpServer.h"
#include "support/TestAppFolder.h"
#include "support/UiTestSupport.h"

#include <QAction>
#include <QCheckBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

// What the window "最新バージョン情報" showed.
struct ShownWindow {
    bool opened = false;
    QString text;
    bool homePageEnabled = false;
    bool downloadEnabled = false;
    bool ticked = false;
};

QByteArray versionFile(const QString &text) { return Cp932::encode(text).bytes; }

QPushButton *button(QWidget *dialog, const char *name) { return dialog->findChild<QPushButton *>(QString::fromLatin1(name)); }

// Notes the window when it opens, optionally ticks its check box, and closes it with "閉じる".
void WatchVersionWindow(QObject *scope, ShownWindow *shown, bool tick = false) {
    WhenModalOpens<FrmVerCheck>(scope, [shown, tick](FrmVerCheck *dialog) {
        shown->opened = true;
        shown->text = dialog->findChild<QPlainTextEdit *>(QStringLiteral("txtMsg"))->toPlainText();
        shown->homePageEnabled = button(dialog, "cmdHomePage")->isEnabled();
        shown->downloadEnabled = button(dialog, "cmdDownload")->isEnabled();
        auto *check = dialog->findChild<QCheckBox *>(QStringLiteral("chkExeOpen"));
        // Read before the click below, so ticked tells how the window opened, not how it was left.
        shown->ticked = check->isChecked();
        // The click goes 5 pixels from the left edge at half height, onto the box itself; the
        // widget can be wider than its label, and its centre may then miss the part that reacts.
        if (tick && !check->isChecked()) QTest::mouseClick(check, Qt::LeftButton, {}, QPoint(5, check->height() / 2));
        QTest::mouseClick(button(dialog, "cmdClose"), Qt::LeftButton);
    });
}

}  // namespace

class FrmVerCheckTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { PrepareScreenTests(settingsFolder.path(), &messages, &answer); }
    void init() {
        folder = std::make_unique<TestAppFolder>();
        // Start from default folders, so that paths set by the previous test or its start-up do
        // not remain.
        Folders() = FolderSettings();
        Folders().appFolder = folder->path();
        Folders().rootFolder = folder->file(QStringLiteral("Dat/"));
        Folders().mstFolder = folder->file(QStringLiteral("Mst/"));
        WriteIniValue(QStringLiteral("VerCheck"), QStringLiteral("BaseUrl"), Folders().defStyleIni(), server.baseUrl());
        // Saved settings outlive the per-test folder, so a tick stored by one test is cleared for
        // the next.
        SaveAppSetting(QStringLiteral("FrmVerCheck"), QStringLiteral("ExeOpen"), QString());
        messages.clear();
    }

    // The version dialog's button, pressed as a user does, says what the server's file holds;
    // the file's text is shown as it stands and only a web address can be opened.
    void theVersionDialogsButtonSaysWhatTheServerKnows_data() {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("windowText");
        QTest::addColumn<bool>("downloadEnabled");
        // Key 1 is older and key 2 newer than the running version, so the window opens only if the
        // button reads key 2 and Msg2; start-up uses key 1 and Msg.
        const QString newer = QStringLiteral("[QvSorvatDA]\r\n1=0.00.01\r\n2=99999.00.00\r\nMsg=起動時\r\n");
        QTest::newRow("newer, a web address")
            << 200 << newer + QStringLiteral("Msg2=<b>新版</b>を公開しました。\\n<a href=\"x\">こちら</a>\r\nDownloadUrl2=https://www.example.jp/dl/\r\n")
            << QString() << QStringLiteral("<b>新版</b>を公開しました。\n<a href=\"x\">こちら</a>") << true;
        QTest::newRow("newer, a local file") << 200 << newer + QStringLiteral("Msg2=新版\r\nDownloadUrl2=file:///etc/passwd\r\n")
                                             << QString() << QStringLiteral("新版") << false;
        QTest::newRow("newer, a script") << 200 << newer + QStringLiteral("Msg2=新版\r\nDownloadUrl2=javascript:alert(1)\r\n")
                                         << QString() << QStringLiteral("新版") << false;
        QTest::newRow("equal") << 200 << QStringLiteral("[QvSorvatDA]\r\n2=%1\r\n").arg(UpdateCheck::RunningVersionText())
                               << UpdateCheck::kUpToDateMessage << QString() << false;
        // Counts as older only when the parts are compared as numbers; compared as text, a leading
        // 9 would beat a running version that starts with a smaller digit.
        QTest::newRow("older by number") << 200 << QStringLiteral("[QvSorvatDA]\r\n2=999.99.99\r\n") << UpdateCheck::kUpToDateMessage
                                         << QString() << false;
        // The body announces a newer version, yet the 404 decides and the failure message comes.
        QTest::newRow("not found") << 404 << newer << UpdateCheck::kFailureMessage << QString() << false;
        QTest::newRow("no section") << 200 << QStringLiteral("\x01\x02junk=\r\n[") << UpdateCheck::kUpToDateMessage << QString() << false;
    }
    void theVersionDialogsButtonSaysWhatTheServerKnows() {
        QFETCH(int, status);
        QFETCH(QString, file);
        QFETCH(QString, message);
        QFETCH(QString, windowText);
        QFETCH(bool, downloadEnabled);
        server.answer(status, versionFile(file));
        frmMain window;
        QObject scope;
        ShownWindow shown;
        WatchVersionWindow(&scope, &shown);
        WhenModalOpens<frmAbout>(&scope, [](frmAbout *about) {
            QTest::mouseClick(button(about, "cmdCheck"), Qt::LeftButton);
            QTest::mouseClick(button(about, "cmdOK"), Qt::LeftButton);
        });
        window.findChild<QAction *>(QStringLiteral("ID_HELP_VERSION"))->trigger();
        // Compared without waiting, so the check must be finished by the time trigger() returns. A
        // window and a message exclude each other: an empty expected message means the window must
        // have opened.
        QCOMPARE(messages, message.isEmpty() ? QStringList() : QStringList{message});
        QCOMPARE(shown.opened, message.isEmpty());
        QCOMPARE(shown.text, windowText);
        QCOMPARE(shown.downloadEnabled, downloadEnabled);
        QCOMPARE(shown.homePageEnabled, shown.opened);
    }

    // A newer version shows the window at start-up until the user ticks "起動時に最新バージョン
    // 情報を表示しない"; the tick is kept and honoured at the next start.
    void theTickKeepsTheWindowAwayAtStartUp() {
        // The reverse of the button's file: here key 1 is newer and key 2 older, so a window
        // proves that start-up reads key 1. The file holds a backslash and an n, which the window
        // shows as a line break.
        server.answer(200, versionFile(QStringLiteral("[QvSorvatDA]\r\n1=99999.00.00\r\nMsg=新版です。\\n二行目\r\n2=0.00.01\r\n")));
        const QStringList arguments{QStringLiteral("quorvel"), QStringLiteral("--app-folder"), folder->path()};
        {
            QObject scope;
            ShownWindow shown;
            WatchVersionWindow(&scope, &shown, true);
            std::unique_ptr<frmMain> window = MduStartUp::Start(arguments);
            QTRY_VERIFY(shown.opened);
            QCOMPARE(shown.text, QStringLiteral("新版です。\n二行目"));
            QVERIFY(!shown.ticked);
            QCOMPARE(GetAppSetting(QStringLiteral("FrmVerCheck"), QStringLiteral("ExeOpen"), QString()), QStringLiteral("1"));
        }
        // The tick suppresses the window, not the question: the second start must still send
        // exactly one more request.
        const qsizetype asked = server.requests().size();
        QObject scope;
        ShownWindow shown;
        WatchVersionWindow(&scope, &shown);
        std::unique_ptr<frmMain> window = MduStartUp::Start(arguments);
        QTRY_COMPARE(server.requests().size(), asked + 1);
        QTRY_VERIFY(QFile::exists(folder->file(QStringLiteral("QvSorvatDAVer.Ini"))));
        // A window that stays away gives no event to wait for, so leave it time to appear.
        QTest::qWait(200);
        QVERIFY(!shown.opened);
    }

    // Whatever the server does, start-up goes on to the main window and says nothing.
    void startUpGoesOnWhateverTheServerDoes_data() {
        QTest::addColumn<QString>("what");
        QTest::newRow("never answers") << "silent";
        QTest::newRow("nothing listens") << "closed";
        QTest::newRow("server error") << "500";
    }
    void startUpGoesOnWhateverTheServerDoes() {
        QFETCH(QString, what);
        if (what == QLatin1String("silent")) server.neverAnswer();
        else server.answer(500, versionFile(QStringLiteral("[QvSorvatDA]\r\n1=99999.00.00\r\n")));
        if (what == QLatin1String("closed"))
            WriteIniValue(QStringLiteral("VerCheck"), QStringLiteral("BaseUrl"), folder->file(QStringLiteral("DefStyle.ini")), LocalHttpServer::ClosedBaseUrl());
        QObject scope;
        ShownWindow shown;
        WatchVersionWindow(&scope, &shown);
        std::unique_ptr<frmMain> window = MduStartUp::Start({QStringLiteral("quorvel"), QStringLiteral("--app-folder"), folder->path()});
        // Checked at once after Start, so the main window may not depend on a later reply.
        QVERIFY(window && window->isVisible());
        QTest::qWait(300);
        QVERIFY(!shown.opened);
        QVERIFY(messages.isEmpty());
    }

private:
    QTemporaryDir settingsFolder;
    QStringList messages;
    QMessageBox::StandardButton answer = QMessageBox::Ok;
    std::unique_ptr<TestAppFolder> folder;
    // Shared by the tests and not reset in init, so each test sets its own answer before it starts
    // anything.
    LocalHttpServer server;
};

QTEST_MAIN(FrmVerCheckTest)
#include "FrmVerCheck_test.moc"
