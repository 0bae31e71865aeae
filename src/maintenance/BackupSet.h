#pragma once

#include <QString>
#include <QStringList>

// What a backup and a restore share: the names of a set and how a run ended.
namespace BackupSet {

// How a backup or a restore ended; only Done changes the caller's result.
enum class Outcome { Done, Cancelled, Failed };

// Base names: the master folder's set, and a data folder's.
inline QString MasterBaseName() { return QStringLiteral("QvSorvatDMMST"); }
inline QString DataFolderBaseName() { return QStringLiteral("QvSorvatDMHyoka"); }
// The base name for the folder the main window backs up: the master folder's when it is the
// master folder, else a data folder's.
QString BaseNameFor(const QString &folder, const QString &masterFolder);

// The set's files are "<base>.<suffix>" inside the source, destination and work folders: a base
// that is empty, "." or "..", or holds a folder separator or NUL would name files elsewhere.
bool IsPlainBaseName(const QString &base);
// What the user is told when a base name is refused.
QString BaseNameRefusal(const QString &base);

// "<base>.lzh": the one name of the archive, in the backup's source folder and the restore's
// work folder.
QString ArchiveName(const QString &base);

// Both name the same folder (after resolving links and "..").
bool SameFolder(const QString &a, const QString &b);
// folder lies somewhere below outer (after resolving links and "..").
bool Inside(const QString &folder, const QString &outer);
// The files directly in folder, sorted by name.
QStringList FilesIn(const QString &folder);
// The files in folder and in all its subfolders, as paths relative to it with "/" between the
// folders, sorted. Links to folders are not followed (they could lead out of it, or in a circle).
QStringList FilesBelow(const QString &folder);

}  // namespace BackupSet
