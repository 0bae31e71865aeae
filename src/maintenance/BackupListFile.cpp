/*
 * Writes and reads the small text file that records how many pieces a backup set has. Write stores
 * the bytes Content builds, and ReadPieceCount takes the number back from the fourth line, so the
 * order of the lines in Content is part of the format.
 */
#include "maintenance/BackupListFile.h"

#include "data/ProgramVersion.h"
#include "foundation/Cp932.h"
#include "foundation/DurableFiles.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>

namespace BackupListFile {

QString FileName(const QString &base) { return base + QStringLiteral(".LST"); }

QByteArray Content(int pieceCount) {
    const ProgramVersion version = ProgramVersion::Running();
    const QString text = QStringLiteral("AppTitle = %1\r\nAppVersion = %2.%3.%4\r\nFileType = \r\nBackUpDiskCount = %5\r\n")
                             .arg(ApplicationTitle())
                             .arg(version.major)
                             .arg(version.minor)
                             .arg(version.revision)
                             .arg(pieceCount);
    return Cp932::encode(text).bytes;
}

bool Write(const QString &path, int pieceCount, ErrorInfo *error) {
    QSaveFile file(path);
    const QByteArray bytes = Content(pieceCount);
    // When opening or writing fails, file goes out of scope uncommitted, and a list file already
    // at path stays as it was.
    if (file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && DurableFiles::Commit(file)) return true;
    if (error) *error = {-1, QStringLiteral("%1 を書き込めません。").arg(QDir::toNativeSeparators(path))};
    return false;
}

bool ReadPieceCount(const QString &path, int *count) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return false;
    const QList<QByteArray> lines = file.readAll().split('\n');
    if (lines.size() < 4) return false;
    const QString line = Cp932::decode(lines.at(3));
    const int equals = line.indexOf(u'=');
    if (equals < 0) return false;
    QString rest = line.mid(equals + 1).trimmed();
    int digits = 0;
    while (digits < rest.size() && rest.at(digits).isDigit() && rest.at(digits).unicode() < 128) ++digits;
    bool ok = false;
    // toInt also fails on no digits and on overflow: "= 12abc" gives 12, while "= -3" and a bare
    // "=" give false.
    const int value = rest.left(digits).toInt(&ok);
    if (!ok || value < 1) return false;
    *count = value;
    return true;
}

}  // namespace BackupListFile
