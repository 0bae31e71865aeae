#pragma once

#include "foundation/ErrorInfo.h"

#include <QString>

// <base>.LST beside the first piece of a backup set: four CP932 lines ended by CR LF, the last
// one "BackUpDiskCount = n" with the number of pieces.
namespace BackupListFile {

QString FileName(const QString &base);
QByteArray Content(int pieceCount);
bool Write(const QString &path, int pieceCount, ErrorInfo *error = nullptr);
// The number after the first "=" of line 4 (leading blanks allowed, the digits up to the first
// other character); false when the file cannot be read or line 4 holds no "=" or no number.
bool ReadPieceCount(const QString &path, int *count);

}  // namespace BackupListFile
