#pragma once

#include "foundation/ErrorInfo.h"

#include <QString>

// A consistent copy of a database file that may be open and written elsewhere: SQLite's online
// backup copies the committed state page by page, never a file caught mid-write.
namespace DatabaseSnapshot {

// True for a file that begins as an SQLite database does.
bool IsSqliteFile(const QString &path);
// Writes the committed content of the database at sourcePath to targetPath (replaced).
bool Copy(const QString &sourcePath, const QString &targetPath, ErrorInfo *error = nullptr);

}  // namespace DatabaseSnapshot
