/*
 * Splits paths as plain text at the last "/", and queries or changes the file system through
 * std::filesystem and QDir. The text functions do not touch the disk, so they also work on paths
 * that do not exist. The existence checks take an error code instead of throwing, so a path that
 * cannot be examined reads as absent. CreateFolderPath uses FolderExists to climb to an existing
 * ancestor and AddPathSeparator to build the way down again.
 */
#include "foundation/PathRoutines.h"

#include <QDir>
#include <QFileInfo>

#include <filesystem>
#include <system_error>

namespace {

std::filesystem::path fsPath(const QString &path) { return std::filesystem::path(path.toStdU16String()); }

}  // namespace

QString AddPathSeparator(const QString &path) {
    QString trimmed = path;
    while (!trimmed.isEmpty() && (trimmed.back() == u' ' || trimmed.back() == u'\t')) trimmed.chop(1);
    // A text of blanks alone ends here as "", so that it does not turn into the root "/".
    if (trimmed.isEmpty()) return QString();
    return trimmed.endsWith(u'/') ? trimmed : trimmed + u'/';
}

bool FolderExists(const QString &path) {
    if (path.isEmpty()) return false;
    std::error_code error;
    return std::filesystem::is_directory(fsPath(path), error);
}

bool FileExists(const QString &path) {
    if (path.isEmpty()) return false;
    std::error_code error;
    return std::filesystem::exists(fsPath(path), error);
}

bool CreateFolderPath(const QString &path) {
    QString current = path;
    QStringList missing;
    while (!FolderExists(current)) {
        if (current.isEmpty()) return false;
        qsizetype slash = current.lastIndexOf(u'/');
        QString component = slash < 0 ? current : current.mid(slash + 1);
        if (!component.isEmpty()) missing.prepend(component);
        current = slash < 0 ? QString() : current.left(slash);
        // For "/x" the text before the slash is empty, so the root is put back; otherwise the next
        // pass would give up as if no ancestor existed.
        if (slash == 0 && current.isEmpty()) current = QStringLiteral("/");
    }
    for (const QString &component : missing) {
        current = AddPathSeparator(current) + component;
        std::error_code error;
        // A folder that has come into being since the check above is no error here.
        std::filesystem::create_directory(fsPath(current), error);
        if (error) return false;
    }
    return FolderExists(path);
}

QString ParentFolder(const QString &path) {
    qsizetype slash = path.lastIndexOf(u'/');
    return slash < 0 ? QString() : path.left(slash);
}

QString LastPathComponent(const QString &path) {
    qsizetype slash = path.lastIndexOf(u'/');
    return slash < 0 ? path : path.mid(slash + 1);
}

QString FileNameOf(const QString &path) {
    qsizetype slash = path.lastIndexOf(u'/');
    return slash < 0 ? QString() : path.mid(slash + 1);
}

QString FolderOf(const QString &path) {
    qsizetype slash = path.lastIndexOf(u'/');
    return slash < 0 ? QString() : path.left(slash + 1);
}

QString StripExtension(const QString &path) {
    qsizetype dot = path.lastIndexOf(u'.');
    return dot < 0 ? path : path.left(dot);
}

void DeleteFiles(const QString &pattern) {
    QFileInfo info(pattern);
    QDir dir = info.dir();
    // QDir::Files keeps subfolders whose names match the pattern out of the list.
    const QStringList names = dir.entryList({info.fileName()}, QDir::Files | QDir::Hidden | QDir::System);
    for (const QString &name : names) dir.remove(name);
}

int CountFiles(const QString &folder) {
    // QDir takes an empty path as the current folder, so that case is answered with 0 first.
    if (folder.isEmpty() || !FolderExists(folder)) return 0;
    return static_cast<int>(QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System).size());
}

int CountSubfolders(const QString &folder) {
    if (folder.isEmpty() || !FolderExists(folder)) return 0;
    return static_cast<int>(QDir(folder).entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden).size());
}
