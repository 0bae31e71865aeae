#pragma once

#include "data/SqliteDatabase.h"

#include <QString>

#include <functional>
#include <memory>

// Database files by kind: "H" case database (QvHyoka.mdb), "F" title database (frmFile.mdb),
// "O" settings (Options.mdb), "M" the master database (QvMST.mdb in the master folder), "MH"
// another installation's master database. How they are found, created, opened, stamped,
// upgraded, closed and compacted.
using DatabasePtr = std::unique_ptr<SqliteDatabase>;

namespace DatabaseKind {
inline const QString kCase = QStringLiteral("H");
inline const QString kTitle = QStringLiteral("F");
inline const QString kOptions = QStringLiteral("O");
inline const QString kMaster = QStringLiteral("M");
inline const QString kOtherMaster = QStringLiteral("MH");
// The file of a kind, "" for an unknown kind.
QString FileName(const QString &kind);
}  // namespace DatabaseKind

// The file OpenDatabaseByKind opens for a folder and kind (the master database lives in the
// master folder whatever the folder); "" for an empty folder or an unknown kind.
QString DatabasePathByKind(const QString &folder, const QString &kind);

// False when the folder is empty, the kind unknown, the file missing and not to be created, or
// the opening failed. The kind's opening step (upgrade, master synchronisation) runs on success.
bool OpenDatabaseByKind(DatabasePtr &db, const QString &folder, const QString &kind, bool create);

// Creates an empty database file; reports a refusal with its message and returns false.
bool CreateDatabaseFile(DatabasePtr &db, const QString &path);
// Creates a database file unless it exists: filled in one transaction under a temporary name and
// moved into place only when complete, so the file is complete or absent. Counted as one closing.
bool CreateCompleteDatabaseFile(const QString &path, const std::function<bool(SqliteDatabase &)> &fill);
// Opens read-write (exclusive when asked). A damaged file is rescued once, if the user agrees
// to the figures, and left open, but the result stays false; a file held by someone else fails
// (with a message unless exclusive).
bool OpenDatabaseFile(DatabasePtr &db, const QString &path, bool exclusive);
// Closes; a counted close advances the file's counter in QvSystem.ini and compacts the file
// after ten of them.
void CloseDatabase(DatabasePtr &db, bool count);
// Compacts a closed file in place, or rescues a damaged one (see DatabaseCompaction.h); false
// (the file untouched) when it is in use, no database of ours, or cannot be rescued.
bool CompactDatabase(const QString &path);

bool CreateCaseDatabase(const QString &folder);
bool CreateTitleDatabase(const QString &folder);
bool CreateOptionsDatabase(const QString &folder);

bool WriteVersionRecord(SqliteDatabase &db);
bool UpdateVersionRecord(SqliteDatabase &db);
// False only when the file's version row sorts before the given version.
bool IsVersionAtLeast(SqliteDatabase *db, int major, int minor, int revision);

// Each step that is due runs as one transaction; a failed step leaves the file unstamped.
bool UpgradeCaseDatabase(SqliteDatabase *db);
bool UpgradeTitleDatabase(SqliteDatabase *db);

// The first sale group of a case in F_GROUP order, or the case code when it has none.
qint32 FirstSaleGroupOfCase(SqliteDatabase &db, qint32 caseCode);

// The compaction counter file of a database's folder.
QString CompactionCounterFile(const QString &databasePath);
