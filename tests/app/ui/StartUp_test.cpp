/*
 * Starts the whole program through MduStartUp::Start on a temporary application folder and checks
 * which windows come up. A timer-driven watcher rejects modal dialogs while Start is still
 * running, so a start that stops for a dialog can go on, and the recorded object names tell
 * afterwards which dialogs appeared. The watcher has to exist before Start is called.
 */
#include "app/ui/MduStartUp.h"
#include "app/ui/ScreenRegistry.h"
#include "app/ui/frmMain.h"
#include "foundation/FolderSettings.h"
#include "foundation/PathRoutines.h"
#include "support/TestAppFolder.h"

#include <QApplication>
#include <QDialog>
#include <QTest>
#include <QTimer>

// Closes every modal window that appears and remembers its name.
class ModalWatcher : public QObject {
public:
    ModalWatcher() {
        timer_.setInterval(20);
        // A modal dialog runs its own event loop, in which this timer still fires, so the dialog
        // can be rejected while Start is waiting for it.
        connect(&timer_, &QTimer::timeout, this, [this] {
            if (auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget())) {
                seen.append(dialog->objectName());
                dialog->reject();
            }
        });
        timer_.start();
    }
    QStringList seen;

private:
    QTimer timer_;
};

class StartUpTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { RedirectUserSettings(settingsFolder.path()); }

    void firstStartOnAnEmptyFolderOpensTheMainWindowOnly() {
        TestAppFolder folder;
        ModalWatcher watcher;
        std::unique_ptr<frmMain> window = MduStartUp::Start({"quorvel", "--app-folder", folder.path()});
        QVERIFY(window);
        QVERIFY(window->isVisible());
        QVERIFY(window->windowTitle().startsWith(QStringLiteral("Quorvel")));
        QVERIFY(FindOpenForm(QStringLiteral("FRMFILE")));
        QVERIFY(watcher.seen.isEmpty());
        for (const char *name : {"Dat", "Mst", "Tmp", "Trash"})
            QVERIFY2(FolderExists(folder.file(QString::fromLatin1(name))), name);
        QCOMPARE(Folders().appFolder, folder.path());
        window->close();
    }

    void aFolderThatCannotBeMadeShowsTheSettingsScreenThenTheMainWindow() {
        TestAppFolder folder;
        // DefStyle.ini is a plain file, so the RootFolder written into it, a path below
        // DefStyle.ini itself, cannot be made as a directory.
        folder.writeFile(QStringLiteral("DefStyle.ini"),
                         ("[frmMain]\r\nRootFolder=" + folder.path() + "DefStyle.ini/Dat\r\n").toLocal8Bit());
        ModalWatcher watcher;
        std::unique_ptr<frmMain> window = MduStartUp::Start({"quorvel", "--app-folder", folder.path()});
        QCOMPARE(watcher.seen, QStringList{QStringLiteral("frmOptions")});
        QVERIFY(window && window->isVisible());
        window->close();
    }

private:
    QTemporaryDir settingsFolder;
};

QTEST_MAIN(StartUpTest)
#include "StartUp_test.moc"
