/*
 * Cuts an archive into numbered pieces, joins such pieces again and copies single files. All the
 * copying goes through CopyBytes into a QSaveFile, so a target takes its name only once its
 * content is complete. The piece names come from PieceName, and FindFile looks them up without
 * regard to case, so a set whose names changed case on the way is still found. Split and
 * PieceCount share one rounding rule, which keeps the announced number of pieces equal to the
 * number written.
 */
#include "maintenance/BackupPieces.h"

#include "foundation/DurableFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace BackupPieces {

namespace {

bool Fail(ErrorInfo *error, const QString &text) {
    if (error) *error = {-1, text};
    return false;
}

QString Native(const QString &path) { return QDir::toNativeSeparators(path); }

// Copies length bytes from in to out in blocks; false on a short read or write.
bool CopyBytes(QFile &in, QIODevice &out, qint64 length) {
    QByteArray block;
    while (length > 0) {
        // Reading goes on from where in stands, and Split relies on this: each call continues
        // after the piece before it. A read that returns less than asked is followed by another;
        // only an empty one fails.
        block = in.read(qMin(length, kBlockSize));
        if (block.isEmpty() || out.write(block) != block.size()) return false;
        length -= block.size();
    }
    return true;
}

}  // namespace

QString PieceName(const QString &base, int index) { return QStringLiteral("%1.%2").arg(base).arg(index, 3, 10, QLatin1Char('0')); }

// Adding one byte less than a block before the division rounds up: 25001 becomes 35000 / 10000 = 3
// blocks, 30000 bytes. Zero and negative sizes both give 0, not split.
qint64 EffectivePieceSize(qint64 pieceSize) { return pieceSize <= 0 ? 0 : (pieceSize + kBlockSize - 1) / kBlockSize * kBlockSize; }

int PieceCount(qint64 archiveLength, qint64 pieceSize) {
    const qint64 piece = EffectivePieceSize(pieceSize);
    if (piece == 0 || archiveLength <= piece) return 1;
    // Rounded up so that the rest gets a piece of its own: 25000 bytes in pieces of 10000 give
    // 34999 / 10000 = 3.
    return int((archiveLength + piece - 1) / piece);
}

bool Split(const QString &archivePath, const QString &folder, qint64 pieceSize, int *count, ErrorInfo *error) {
    *count = 0;
    QFile archive(archivePath);
    if (!archive.open(QIODevice::ReadOnly)) return Fail(error, QStringLiteral("%1 を開けません。").arg(Native(archivePath)));
    if (!QFileInfo(folder).isDir()) return Fail(error, QStringLiteral("%1 が見つかりません。").arg(Native(folder)));
    // The archive is "<base>.lzh", and a base may hold a dot of its own.
    const QString base = QFileInfo(archivePath).completeBaseName();
    const qint64 length = archive.size();
    const int pieces = PieceCount(length, pieceSize);
    // With one piece the effective size may be 0, which would copy nothing, so the whole length is
    // taken. An empty archive still gives one empty piece.
    const qint64 piece = pieces == 1 ? length : EffectivePieceSize(pieceSize);
    for (int index = 0; index < pieces; ++index) {
        const QString path = QDir(folder).filePath(PieceName(base, index));
        // A piece of the same name left from an earlier set, in another case, would stand beside it.
        const QString earlier = FindFile(folder, PieceName(base, index));
        if (!earlier.isEmpty() && earlier != QFileInfo(path).filePath()) QFile::remove(earlier);
        QSaveFile out(path);
        // The last piece takes only what is left: of 25000 bytes in pieces of 10000, index 2 gets
        // 5000. A failure here leaves the pieces already committed in folder, with *count still 0.
        if (!out.open(QIODevice::WriteOnly) || !CopyBytes(archive, out, qMin(piece, length - index * piece)) || !DurableFiles::Commit(out))
            return Fail(error, QStringLiteral("%1 を書き込めません。").arg(Native(path)));
    }
    *count = pieces;
    return true;
}

bool Join(const QString &folder, const QString &base, const QString &targetPath, int *joined, ErrorInfo *error) {
    if (joined) *joined = 0;
    QSaveFile out(targetPath);
    if (!out.open(QIODevice::WriteOnly)) return Fail(error, QStringLiteral("%1 を書き込めません。").arg(Native(targetPath)));
    int index = 0;
    // The first missing number ends the loop without an error: with .000, .001 and .003 present,
    // two pieces are joined. A caller that knows the expected number can compare it with *joined.
    for (QString path; !(path = FindFile(folder, PieceName(base, index))).isEmpty(); ++index) {
        QFile in(path);
        if (!in.open(QIODevice::ReadOnly) || !CopyBytes(in, out, in.size()))
            return Fail(error, QStringLiteral("%1 を読めません。").arg(Native(path)));
    }
    // This must come before the commit, or an empty file would replace the target when no piece
    // was found.
    if (index == 0) return Fail(error, QStringLiteral("ﾌｧｲﾙの結合に失敗しました。"));
    if (!DurableFiles::Commit(out)) return Fail(error, QStringLiteral("%1 を書き込めません。").arg(Native(targetPath)));
    if (joined) *joined = index;
    return true;
}

bool CopyFile(const QString &sourcePath, const QString &targetPath, ErrorInfo *error) {
    QFile in(sourcePath);
    if (!in.open(QIODevice::ReadOnly)) return Fail(error, QStringLiteral("%1 を読めません。").arg(Native(sourcePath)));
    const QFileInfo target(targetPath);
    const QString earlier = FindFile(target.path(), target.fileName());
    if (!earlier.isEmpty() && earlier != target.filePath()) QFile::remove(earlier);
    QSaveFile out(targetPath);
    if (!out.open(QIODevice::WriteOnly) || !CopyBytes(in, out, in.size()) || !DurableFiles::Commit(out))
        return Fail(error, QStringLiteral("%1 を書き込めません。").arg(Native(targetPath)));
    QFile copy(targetPath);
    // The time is set after the commit, on the finished file under its final name. ReadWrite does
    // not truncate it. A failure here is ignored, since the content is already in place.
    if (copy.open(QIODevice::ReadWrite)) copy.setFileTime(in.fileTime(QFileDevice::FileModificationTime), QFileDevice::FileModificationTime);
    return true;
}

int FirstMissingPiece(const QString &folder, const QString &base, int count) {
    for (int index = 0; index < count; ++index)
        if (FindFile(folder, PieceName(base, index)).isEmpty()) return index;
    return -1;
}

QString FindFile(const QString &folder, const QString &name) {
    const QDir dir(folder);
    // The exact name wins when several files differ only in case; the folder is listed only when
    // there is none.
    if (QFileInfo(dir.filePath(name)).isFile()) return dir.filePath(name);
    const QStringList files = dir.entryList(QDir::Files | QDir::Hidden);
    for (const QString &file : files)
        if (file.compare(name, Qt::CaseInsensitive) == 0) return dir.filePath(file);
    return {};
}

}  // namespace BackupPieces
