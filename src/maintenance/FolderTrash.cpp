#include "maintenance/FolderTrash.h"

#include "foundation/PathRoutines.h"
#include "foundation/ShellFileOperations.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace FolderTrash {

namespace {

QString withoutSlash(const QString &path) { return path.size() > 1 && path.endsWith(u'/') ? path.chopped(1) : path; }

QString freeNameIn(const QString &trash, const QString &name) {
    QString candidate = trash + name;
    for (int n = 2; FileExists(candidate); ++n) candidate = trash + QStringLiteral("%1-%2").arg(name).arg(n);
    return candidate;
}

bool sendToAppTrash(const QString &folder, const QString &appFolder) {
    if (!QDir::isAbsolutePath(appFolder)) return false;
    const QString trash = AddPathSeparator(appFolder) + QStringLiteral("Trash/");
    if (!FolderExists(trash) && !CreateFolderPath(trash)) return false;
    const QString target = freeNameIn(trash, LastPathComponent(folder));
    return ShellMove(folder, target, ShellFlags::kNoConfirmation) == 0 && !FileExists(folder);
}

}  // namespace

bool DesktopTrashAvailable() {
#if defined(Q_OS_UNIX) && !defined(Q_OS_DARWIN)
    // The desktop's trash lies in the user's data folder; where that folder is missing there is
    // no trash, and a trashed folder would land beside the working folder instead.
    const QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    return !data.isEmpty() && QDir::isAbsolutePath(data) && FolderExists(data) && QFileInfo(data).isWritable();
#else
    return true;
#endif
}

bool Send(const QString &folder, const QString &appFolder) {
    const QString source = withoutSlash(QFileInfo(folder).absoluteFilePath());
    if (!FileExists(source)) return false;
    if (DesktopTrashAvailable()) {
        QString inTrash;
        if (QFile::moveToTrash(source, &inTrash) && QDir::isAbsolutePath(inTrash)) return true;
        // A folder the desktop put somewhere relative goes on to the application's trash.
        if (!inTrash.isEmpty() && FileExists(inTrash)) return sendToAppTrash(QFileInfo(inTrash).absoluteFilePath(), appFolder);
    }
    return sendToAppTrash(source, appFolder);
}

}  // namespace FolderTrash
