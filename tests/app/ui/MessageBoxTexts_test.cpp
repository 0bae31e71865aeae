/*
 * Opens the real main window over a temporary application folder, triggers commands by name, and
 * reads the button texts of the modal box or file picker that appears. A handler set up before the
 * command captures the texts and dismisses the dialog, since the command does not return until
 * then. Message interception is off while a test runs and back on during cleanup.
 */
#include "app/ui/MessageBoxes.h"
#include "app/ui/frmMain.h"
#include "foundation/FolderSettings.h"
#include "maintenance/DataFolders.h"
#include "maintenance/ui/FrmFile.h"
#include "support/UiTestSupport.h"

#include <QAbstractButton>
#include <QAction>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QMessageBox>
#include <QRegularExpression>

#include <memory>

namespace {

// A button's text as read, without its access key ("はい(&Y)" reads "はい").
QString readText(const QAbstractButton *button) {
    // Removes a bracketed key such as (&Y) whole, and a bare & on its own, so &OK reads OK.
    static const QRegularExpression accessKey(QStringLiteral("\\(&.\\)|&"));
    return button->text().remove(accessKey);
}

// Hidden buttons are left out, and sorting makes the result independent of the order in which the
// platform's style lays the buttons out.
QStringList buttonTexts(const QList<QAbstractButton *> &buttons) {
    QStringList texts;
    for (const QAbstractButton *button : buttons)
        if (button->isVisible()) texts.append(readText(button));
    texts.sort();
    return texts;
}

}  // namespace

// Qt's own texts of the boxes and dialogs the system shows are Japanese: the appraiser reads
// はい / いいえ, not Yes / No.
class MessageBoxTextsTest : public QObject {
    Q_OBJECT

private slots:
    // Takes the addresses of members, so messages and answer have to live as long as the tests
    // run.
    void initTestCase() { PrepareScreenTests(settingsFolder.path(), &messages, &answer); }
    void init() {
        app = std::make_unique<TestAppFolder>();
        // Folder settings are global: they are cleared and pointed at the new folder before data
        // folder 3 is created and before the window opens on them.
        Folders() = FolderSettings();
        Folders().appFolder = app->path();
        Folders().rootFolder = app->file(QStringLiteral("Dat/"));
        Folders().mstFolder = app->file(QStringLiteral("Mst/"));
        QVERIFY(DataFolders::Create(3));
        // The boxes themselves are shown here, not answered by the test's interceptor.
        SetMessageInterceptor({});
        window = std::make_unique<frmMain>();
        window->ShowForm();
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
    }
    void cleanup() {
        // Interception comes back before the window goes, so a message during closing is recorded
        // and answered rather than waiting for a click. The folder goes last.
        SetMessageInterceptor([this](const MessageRequest &request) {
            messages.append(request.text);
            return answer;
        });
        window.reset();
        app.reset();
    }

    void questionsOfferJapaneseButtons_data() {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("question");
        QTest::addColumn<QStringList>("buttons");  // in sorted order
        // The answer pressed is the declining one, so data folder 3 has to survive both commands.
        QTest::addColumn<int>("answer");
        QTest::newRow("repair and compact: yes or no") << "ID_FILE_COMPACT" << "にあるﾃﾞｰﾀに対して修復と最適化を実行します。"
                                                        << QStringList{"いいえ", "はい"} << int(QMessageBox::No);
        QTest::newRow("deleting a data folder: OK or cancel") << "ID_ﾃﾞｰﾀ削除" << "3行目のデーターを全て削除しても良いですか？"
                                                              << QStringList{"OK", "キャンセル"} << int(QMessageBox::Cancel);
    }
    void questionsOfferJapaneseButtons() {
        QFETCH(QString, command);
        QFETCH(QString, question);
        QFETCH(QStringList, buttons);
        QFETCH(int, answer);
        // With a current data folder set, repair and compact puts its question at once instead of
        // opening the folder picker. The row selected is the one the delete question names.
        Folders().datFolder = DataFolders::FolderPath(3);
        selectFolderRow(3);

        QString shownText;
        QStringList shownButtons;
        WhenModalOpens<QMessageBox>(this, [&](QMessageBox *box) {
            shownText = box->text();
            shownButtons = buttonTexts(box->buttons());
            box->button(static_cast<QMessageBox::StandardButton>(answer))->click();
        });
        trigger(command);
        QVERIFY2(shownText.contains(question), qPrintable(shownText));
        QCOMPARE(shownButtons, buttons);
        QVERIFY(QDir(DataFolders::FolderPath(3)).exists());  // the answer kept everything
    }

    void theFolderPickerIsJapanese() {
        Folders().datFolder.clear();  // repair and compact asks for the folder first
        QStringList shownButtons;
        WhenModalOpens<QFileDialog>(this, [&](QFileDialog *dialog) {
            // If the dialog has no button box, the list stays empty and the check below fails.
            if (auto *box = dialog->findChild<QDialogButtonBox *>()) shownButtons = buttonTexts(box->buttons());
            dialog->reject();
        });
        trigger(QStringLiteral("ID_FILE_COMPACT"));
        QVERIFY2(shownButtons.contains(QStringLiteral("キャンセル")), qPrintable(shownButtons.join(u',')));
    }

private:
    // A command of the data-folder screen, else of the main window.
    void trigger(const QString &command) {
        // The data-folder screen is searched first, so its action wins when both windows have one
        // of that name.
        QWidget *screen = FindOpenForm(QStringLiteral("FrmFile"));
        QAction *action = screen ? screen->findChild<QAction *>(command) : nullptr;
        if (!action) action = window->findChild<QAction *>(command);
        QVERIFY2(action, qPrintable(command));
        action->trigger();
    }
    void selectFolderRow(int row) {
        auto *screen = qobject_cast<FrmFile *>(FindOpenForm(QStringLiteral("FrmFile")));
        QVERIFY(screen);
        screen->Spread().MoveActiveCell(1, row);
    }

    QTemporaryDir settingsFolder;
    QStringList messages;
    QMessageBox::StandardButton answer = QMessageBox::Ok;
    std::unique_ptr<TestAppFolder> app;
    std::unique_ptr<frmMain> window;
};

QTEST_MAIN(MessageBoxTextsTest)
#include "MessageBoxTexts_test.moc"
