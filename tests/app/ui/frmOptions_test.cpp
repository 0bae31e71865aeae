/*
 * Operates the options dialog through its own widgets and checks what reaches the FolderSettings
 * object it was given, DefStyle.ini in a temporary folder, and Result(), which is -1 after OK and
 * 0 after cancelling. Message boxes and the folder chooser are replaced by interceptors, so
 * nothing waits for a user. The interceptors are global, so cleanup takes them away again after
 * each test. PrepareForm comes before each show.
 */
#include "app/ui/BrowseForFolder.h"
#include "app/ui/MessageBoxes.h"
#include "app/ui/frmOptions.h"
#include "foundation/Cp932.h"
#include "support/TestAppFolder.h"
#include "support/UiTyping.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

class frmOptionsTest : public QObject {
    Q_OBJECT

private slots:
    void init() {
        folder = std::make_unique<TestAppFolder>();
        settings = FolderSettings();
        settings.appFolder = folder->path();
        settings.mstFolder = folder->file(QStringLiteral("Mst/"));
        messages.clear();
        SetMessageInterceptor([this](const MessageRequest &request) {
            messages.append(request.text);
            return QMessageBox::Ok;
        });
        // The dialog writes into settings on OK, so the object is filled before the dialog is
        // built and has to outlive it.
        dialog = std::make_unique<frmOptions>(settings);
        dialog->PrepareForm();
        dialog->show();
        // Key presses are sent to the dialog later, so the test waits until the window is really
        // on screen.
        QVERIFY(QTest::qWaitForWindowExposed(dialog.get()));
    }
    void cleanup() {
        dialog.reset();
        SetMessageInterceptor(nullptr);
        SetFolderBrowseInterceptor(nullptr);
    }

    void showsTheCurrentMasterFolder() {
        QCOMPARE(field()->text(), folder->file(QStringLiteral("Mst/")));
        QCOMPARE(dialog->windowTitle(), QStringLiteral("オプション"));
    }

    void okWithATypedFolderSavesItAsTyped() {
        const QString typed = folder->file(QStringLiteral("共有/マスタ"));
        field()->clear();
        TypeText(field(), typed);
        QTest::keyClick(field(), Qt::Key_Return);  // Enter presses the default button, OK
        QVERIFY(!dialog->isVisible());
        QCOMPARE(dialog->Result(), -1);
        // The settings receive the path with a slash added, while DefStyle.ini keeps it exactly as
        // typed, without one. The file holds CP932 bytes, so the expected text is encoded before
        // the comparison.
        QCOMPARE(settings.mstFolder, typed + u'/');
        QCOMPARE(folder->readFile(QStringLiteral("DefStyle.ini")), "[frmMain]\r\nMstFolder=" + Cp932::encode(typed).bytes + "\r\n");
        QVERIFY(messages.isEmpty());
    }

    void anInvalidFolderWarnsAndKeepsTheScreenOpen() {
        // An empty field counts as an invalid folder.
        field()->clear();
        button("cmdOK")->click();
        QCOMPARE(messages, QStringList{FolderOptionsModel::kInvalidFolderMessage});
        QVERIFY(dialog->isVisible());
        dialog->close();  // the close box runs the same check
        QCOMPARE(messages.size(), 2);
        QVERIFY(dialog->isVisible());
        QVERIFY(folder->readFile(QStringLiteral("DefStyle.ini")).isEmpty());
    }

    void cancelAndEscapeChangeNothing() {
        field()->setText(folder->file(QStringLiteral("elsewhere")));
        button("cmdCancel")->click();
        QVERIFY(!dialog->isVisible());
        QCOMPARE(dialog->Result(), 0);

        // The same dialog object is used a second time, so PrepareForm has to leave it ready for
        // another run.
        dialog->PrepareForm();
        dialog->show();
        field()->setText(folder->file(QStringLiteral("elsewhere")));
        QTest::keyClick(field(), Qt::Key_Escape);
        QVERIFY(!dialog->isVisible());
        QCOMPARE(dialog->Result(), 0);
        QCOMPARE(settings.mstFolder, folder->file(QStringLiteral("Mst/")));
        // Cancelling must not create the typed folder on disk either.
        QVERIFY(!QFile::exists(folder->file(QStringLiteral("elsewhere"))));
        QVERIFY(!QFile::exists(folder->file(QStringLiteral("DefStyle.ini"))));
    }

    void defaultAndBrowseFillTheField() {
        field()->setText(QStringLiteral("x"));
        button("cmdDefault")->click();
        QCOMPARE(field()->text(), folder->file(QStringLiteral("Mst")));

        QString startedAt;
        SetFolderBrowseInterceptor([&](const QString &start, const QString &title) {
            startedAt = start;
            Q_UNUSED(title);
            return QStringLiteral("/chosen/folder/");
        });
        // With nothing in the field, the chooser starts at the master folder from the settings.
        // The path it returns ends in a slash, which is dropped before it is shown in the field.
        field()->clear();
        dialog->findChild<QToolButton *>(QStringLiteral("cmdShowFolder_0"))->click();
        QCOMPARE(startedAt, folder->file(QStringLiteral("Mst/")));
        QCOMPARE(field()->text(), QStringLiteral("/chosen/folder"));

        // A chooser that returns no path leaves the field with its earlier text.
        SetFolderBrowseInterceptor([](const QString &, const QString &) { return QString(); });
        dialog->findChild<QToolButton *>(QStringLiteral("cmdShowFolder_0"))->click();
        QCOMPARE(field()->text(), QStringLiteral("/chosen/folder"));
    }

private:
    QLineEdit *field() const { return dialog->findChild<QLineEdit *>(QStringLiteral("imtxtFile_0")); }
    QPushButton *button(const char *name) const { return dialog->findChild<QPushButton *>(QString::fromLatin1(name)); }

    std::unique_ptr<TestAppFolder> folder;
    FolderSettings settings;
    std::unique_ptr<frmOptions> dialog;
    QStringList messages;
};

QTEST_MAIN(frmOptionsTest)
#include "frmOptions_test.moc"
