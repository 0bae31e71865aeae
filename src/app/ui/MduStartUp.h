#pragma once

#include <QStringList>

#include <memory>

class QApplication;
class frmMain;

// Start-up: splash window, folders, the folder settings screen when a folder could not be made,
// then the main window.
namespace MduStartUp {

// Runs the sequence up to the shown main window and returns it (null when start-up stopped).
std::unique_ptr<frmMain> Start(const QStringList &arguments);

}  // namespace MduStartUp

// The whole program: Start, then the event loop. Returns the exit code.
int Main(QApplication &application);
