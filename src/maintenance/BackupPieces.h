#pragma once

#include "foundation/ErrorInfo.h"

#include <QString>

// The numbered pieces a backup archive is cut into, one per disk: <base>.000, <base>.001, …
namespace BackupPieces {

// Pieces are copied in blocks of this size, so a piece holds whole blocks.
constexpr qint64 kBlockSize = 10000;

// "<base>.000" for index 0: always three digits.
QString PieceName(const QString &base, int index);
// The bytes a piece really holds: pieceSize rounded up to whole blocks.
qint64 EffectivePieceSize(qint64 pieceSize);
// How many pieces an archive of this length becomes (at least 1; 0 means not split).
int PieceCount(qint64 archiveLength, qint64 pieceSize);

// Cuts the archive <base>.lzh into folder (which must exist) as <base>.000, … (a base may hold
// dots of its own); a piece size of 0, or an archive shorter than it, gives the one piece .000,
// a copy. Pieces of those names already there are replaced. The number of pieces in *count.
bool Split(const QString &archivePath, const QString &folder, qint64 pieceSize, int *count, ErrorInfo *error = nullptr);

// Appends folder's <base>.000, .001, … up to the first missing number into target (replaced only
// when complete). False when .000 is missing or a piece cannot be read.
bool Join(const QString &folder, const QString &base, const QString &targetPath, int *joined = nullptr, ErrorInfo *error = nullptr);

// The first of pieces 0 .. count-1 of base missing in folder (names matched without regard to
// case), -1 when the set is whole.
int FirstMissingPiece(const QString &folder, const QString &base, int count);

// Copies a file whole, with its modification time, to targetPath, which appears only when
// complete; a file of that name in another case is replaced too.
bool CopyFile(const QString &sourcePath, const QString &targetPath, ErrorInfo *error = nullptr);

// The file in folder named name without regard to case; "" when there is none.
QString FindFile(const QString &folder, const QString &name);

}  // namespace BackupPieces
