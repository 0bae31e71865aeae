#pragma once

#include <QString>

// Copy, move, delete and rename of files and folders, with the option flags the callers pass.
// The source may name several files with "*" and "?" in its last component. Result 0 on
// success, otherwise an error code (1 when nothing matched, 2 when an operation failed). A move
// replaces an existing file only with a complete replacement and never puts a folder in a file's
// place; one that fails leaves source and target as they were. A folder moved onto a folder with
// entries merges into it entry by entry, and one that stops part way keeps what it has moved.
namespace ShellFlags {
constexpr int kMultiDestFiles = 1;
constexpr int kNoConfirmation = 16;
constexpr int kAllowUndo = 64;  // deleting sends to the trash
constexpr int kNoConfirmationAllowUndo = kNoConfirmation | kAllowUndo;  // 80
}  // namespace ShellFlags

int ShellCopy(const QString &from, const QString &to, int flags);
int ShellMove(const QString &from, const QString &to, int flags);
int ShellDelete(const QString &from, int flags);
int ShellRename(const QString &from, const QString &to, int flags);
