/*
 * Supplies the set names, folder comparison and file listing that a backup and a restore share.
 */
#include "maintenance/BackupSet.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>

namespace BackupSet {

QString BaseNameFor(const QString &folder, const QString &masterFolder) {
    return SameFolder(folder, masterFolder) ? MasterBaseName() : DataFolderBaseName();
}

QString ArchiveName(const QString &base) { return base + QStringLiteral(".lzh"); }

bool SameFolder(const QString &a, const QString &b) {
    const QString first = QFileInfo(a).canonicalFilePath(), second = QFileInfo(b).canonicalFilePath();
    // canonicalFilePath is empty for a path that does not exist; the cleaned absolute paths are
    // compared then, which resolves ".." but not links.
    if (!first.isEmpty() && !second.isEmpty()) return first == second;
    return QDir::cleanPath(QFileInfo(a).absoluteFilePath()) == QDir::cleanPath(QFileInfo(b).absoluteFilePath());
}

QStringList FilesIn(const QString &folder) { return QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name); }

}  // namespace BackupSet
