/*
 * Brings the program from its arguments to a running event loop. The character conversion is
 * checked first, then either screenshots are rendered or the normal sequence of splash, folders
 * and main window runs. Both paths prepare the folders before any of their screens need them.
 */
#include "app/ui/MduStartUp.h"

#include "app/AppFolderLocator.h"
#include "app/StartUpFolders.h"
#include "app/ui/EnterKeyRouter.h"
#include "app/ui/MessageBoxes.h"
#include "app/ui/ScreenRegistry.h"
#include "app/ui/ScreenshotRenderer.h"
#include "app/ui/frmMain.h"
#include "app/ui/frmOptions.h"
#include "app/ui/frmSplash.h"
#include "foundation/Cp932.h"
#include "maintenance/ui/CheckForUpdate.h"

#include <QApplication>
#include <QFileInfo>

namespace {

StartUpFolderReport prepareFolders(const QStringList &arguments) {
    // Only the last suffix is removed: "a.b.exe" gives "a.b".
    const QString executableName = QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
    return StartUpFolders::Prepare(LocateAppFolder(arguments), executableName, &Folders());
}

}  // namespace

std::unique_ptr<frmMain> MduStartUp::Start(const QStringList &arguments) {
    // Comes first so that messages from the later steps already reach the message boxes.
    InstallMessageBoxSink();
    EnterKeyRouter::Install();
    RegisterAllScreens();
    frmSplash splash;
    splash.show();
    splash.repaint();
    // The event loop is not running yet, so pending events are handled here to get the splash
    // drawn before the folder work.
    QApplication::processEvents();

    const StartUpFolderReport report = prepareFolders(arguments);
    if (report.folderProblem) {
        // Hidden so that it does not cover the settings screen.
        splash.hide();
        frmOptions options(Folders());
        options.ShowForm();
    }

    auto mainWindow = std::make_unique<frmMain>();
    // In the background: an unreachable server must not keep the user waiting.
    CheckForUpdate(mainWindow.get(), true);
    QApplication::processEvents();
    splash.close();
    mainWindow->ShowForm();
    return mainWindow;
}

int Main(QApplication &application) {
    if (!Cp932::selfCheck()) {
        ShowErrorBox(nullptr, {1, QStringLiteral("文字コード CP932 の変換が使えません。")});
        return 1;
    }
    const QStringList arguments = application.arguments();
    if (ScreenshotRenderer::Requested(arguments)) {
        prepareFolders(arguments);
        return ScreenshotRenderer::Run(arguments);
    }
    std::unique_ptr<frmMain> mainWindow = MduStartUp::Start(arguments);
    // The local pointer owns the main window and keeps it alive until the event loop ends.
    return mainWindow ? application.exec() : 1;
}
