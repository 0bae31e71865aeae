/*
 * Names the files of a backup set, compares folders and lists their files. Paths are compared in
 * resolved form, so that two spellings of one folder count as the same.
 */
#include "maintenance/BackupSet.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>

namespace BackupSet {

QString BaseNameFor(const QString &folder, const QString &masterFolder) {
    return SameFolder(folder, masterFolder) ? MasterBaseName() : DataFolderBaseName();
}

bool IsPlainBaseName(const QString &base) {
    // With separators, "." and ".." ruled out, a name built from base stays directly in its
    // folder. A dot within the name is allowed.
    return !base.isEmpty() && base != QLatin1String(".") && base != QLatin1String("..") && !base.contains(u'/') &&
           !base.contains(u'\\') && !base.contains(QChar(0));
}

QString BaseNameRefusal(const QString &base) {
    // The NUL is replaced by visible text so that the message shows why the name was refused.
    return QStringLiteral("「%1」はバックアップファイルの名前に使えません。").arg(QString(base).replace(QChar(0), QStringLiteral("U+0000")));
}

QString ArchiveName(const QString &base) { return base + QStringLiteral(".lzh"); }

bool SameFolder(const QString &a, const QString &b) {
    // canonicalFilePath is empty for a path that does not exist. The comparison then falls back to
    // the cleaned absolute paths, which resolves ".." but no links.
    const QString first = QFileInfo(a).canonicalFilePath(), second = QFileInfo(b).canonicalFilePath();
    if (!first.isEmpty() && !second.isEmpty()) return first == second;
    return QDir::cleanPath(QFileInfo(a).absoluteFilePath()) == QDir::cleanPath(QFileInfo(b).absoluteFilePath());
}

bool Inside(const QString &folder, const QString &outer) {
    const auto resolved = [](const QString &path) {
        const QString canonical = QFileInfo(path).canonicalFilePath();
        return canonical.isEmpty() ? QDir::cleanPath(QFileInfo(path).absoluteFilePath()) : canonical;
    };
    const QString inner = resolved(folder), around = resolved(outer);
    // The closing "/" keeps "/data2" from counting as inside "/data". A folder is not inside
    // itself.
    return inner.startsWith(around.endsWith(u'/') ? around : around + u'/');
}

QStringList FilesIn(const QString &folder) { return QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name); }

QStringList FilesBelow(const QString &folder) {
    const QDir root(folder);
    QStringList files = FilesIn(folder);
    for (const QString &sub : root.entryList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot | QDir::NoSymLinks, QDir::Name))
        for (const QString &below : FilesBelow(root.filePath(sub))) files << sub + u'/' + below;
    // The files of this folder were added before those of its subfolders; sorting again puts
    // "a/b.txt" before "z.txt".
    files.sort();
    return files;
}

}  // namespace BackupSet
