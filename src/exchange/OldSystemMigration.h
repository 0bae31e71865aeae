#pragma once

#include <QList>
#include <QString>

#include <functional>

// Taking over the predecessor system's data: one of its data folders into an empty data folder
// of ours (reports), or its master database over ours (masters). Its databases are converted,
// never copied as bytes, and its files are only read: the old title list too is read through
// SourceDatabase, never opened as a database of ours.
namespace OldSystemMigration {

enum Mode { kReports = 0, kMasters = 1 };

// One entry of the old system's list of data folders: "0001 タイトル 13東京都".
struct OldFolder {
    int row = 0;
    QString text;
};

// The old application folder the per-user store names ("" when it names no existing folder).
QString StoredLocation();
// What the location field starts with in a mode.
QString InitialField(int mode, const QString &location);

// The entry of a folder whose name equals name without regard to case; "" when there is none.
QString EntryIgnoringCase(const QString &folder, const QString &name);

// The old data folders from the title list in the old application folder's "Dat" folder, in
// row order. False, with the reason, when the list cannot be read.
bool ReadOldFolders(const QString &oldAppFolder, QList<OldFolder> *folders, QString *error);

// The folder taken over: the old data folder of the row (reports) or the field's folder
// (masters), ending with "/".
QString SourceFolder(int mode, const QString &field, int oldRow);

// The checks before a run; the warning ("" when none) and where the focus goes.
struct Check {
    enum Focus { None, List, Field };
    QString warning;
    Focus focus = None;
};
Check CheckBeforeRun(int mode, const QString &field, int oldRow, const QString &targetFolder);

// The folder holds at least one file (subfolders do not count).
bool HoldsFiles(const QString &folder);

// Reports: every file of the old data folder and its subfolders into the target folder, the
// databases converted ("Hyoka.mdb" as QvHyoka.mdb, "MST.mdb" as QvMST.mdb), other files as
// they are. Everything is made in a work folder beside the target and moved in only when
// complete: on failure the target holds nothing new. Refused when the target holds a file.
bool MigrateReports(const QString &sourceFolder, const QString &targetFolder, QString *error);

// Masters: the old "MST.mdb" converted beside QvMST.mdb in the master folder and renamed over
// it in one step, after confirmOverwrite agreed when there is one.
enum class Outcome { Done, Cancelled, Failed };
Outcome MigrateMasters(const QString &sourceFolder, const QString &masterFolder,
                       const std::function<bool(const QString &question)> &confirmOverwrite, QString *error);

// The report's line for a run, and the message that closes it.
QString ReportLine(const QString &sourceFolder, bool succeeded);
QString ClosingMessage(bool succeeded, const QString &error);

}  // namespace OldSystemMigration
