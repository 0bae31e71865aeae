#include "maintenance/BackupSet.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>

namespace BackupSet {

QString BaseNameFor(const QString &folder, const QString &masterFolder) {
    return SameFolder(folder, masterFolder) ? MasterBaseName() : DataFolderBaseName();
}

bool IsPlainBaseName(const QString &base) {
    return !base.isEmpty() && base != QLatin1String(".") && base != QLatin1String("..") && !base.contains(u'/') &&
           !base.contains(u'\\') && !base.contains(QChar(0));
}

QString BaseNameRefusal(const QString &base) {
    return QStringLiteral("「%1」はバックアップファイルの名前に使えません。").arg(QString(base).replace(QChar(0), QStringLiteral("U+0000")));
}

QString ArchiveName(const QString &base) { return base + QStringLiteral(".lzh"); }

bool SameFolder(const QString &a, const QString &b) {
    const QString first = QFileInfo(a).canonicalFilePath(), second = QFileInfo(b).canonicalFilePath();
    if (!first.isEmpty() && !second.isEmpty()) return first == second;
    return QDir::cleanPath(QFileInfo(a).absoluteFilePath()) == QDir::cleanPath(QFileInfo(b).absoluteFilePath());
}

QStringList FilesIn(const QString &folder) { return QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name); }

}  // namespace BackupSet
