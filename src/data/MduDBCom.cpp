/*
 * Opens, creates, upgrades and closes the database files of a folder, with the file name and
 * tables chosen by kind. OpenDatabaseByKind is the main path: it resolves the path, makes an
 * absent file if asked, opens it, fills an empty one, runs the upgrade of its kind and adds tables
 * still lacking. New files are built whole under a temporary name before they take their final
 * one. The upgrades compare the version row in the file with the version each step belongs to.
 * Counted closings are kept in an ini file beside the database and from time to time lead to a
 * compaction.
 */
#include "data/MduDBCom.h"

#include "data/DatabaseCompaction.h"
#include "data/DatabaseCompanions.h"
#include "data/DatabaseKindTables.h"
#include "data/DbError.h"
#include "data/ProgramVersion.h"
#include "data/TableClasses.h"
#include "foundation/CrashPoint.h"
#include "foundation/DurableFiles.h"
#include "foundation/FolderSettings.h"
#include "foundation/IniRoutines.h"
#include "foundation/MessageSink.h"
#include "foundation/PathRoutines.h"
#include "foundation/ValueHelpers.h"
#include "masters/MstDatabase.h"

#include <QDebug>
#include <QFile>
#include <QFileInfo>

#include <sqlite3.h>

#include <functional>

namespace {

const QString kCounterSection = QStringLiteral("RepairCompact");

using TableFiller = std::function<bool(SqliteDatabase &)>;

// Stops at the first table that fails and leaves the undoing to the caller, so it has to run
// inside a transaction. The version row carries the running program's version, which spares a new
// file the upgrade steps of older ones.
bool createTables(SqliteDatabase &db, const QString &kind, bool withVersionRow) {
    for (const auto &table : TableClassesOfKind(kind))
        if (!table->CreateTable(db)) return false;
    return !withVersionRow || WriteVersionRecord(db);
}

// What a new file of the kind is filled with.
TableFiller fillerOf(const QString &kind) {
    if (kind == DatabaseKind::kMaster) return FillMstDatabase;
    // The kind is captured by value because the returned filler outlives the reference passed in.
    return [kind](SqliteDatabase &db) { return createTables(db, kind, true); };
}

// Advances the file's compaction counter; after ten counted closings the file is compacted.
void countClosing(const QString &path) {
    const QString counterFile = CompactionCounterFile(path);
    // The file name is the key, so the databases of one folder keep separate counters in the same
    // ini file.
    const QString key = FileNameOf(QFileInfo(path).absoluteFilePath());
    long counter = static_cast<long>(ToNumber(ReadIniValue(kCounterSection, key, counterFile, QString()))) + 1;
    // A stored 9 becomes 10 and is just written back; a stored 10 becomes 11, compacts the file
    // and is written as 1. If the file was busy, 11 is written and the next closing tries again
    // with 12.
    if (counter > 10) {
        const CompactionResult result = CompactDatabaseFile(path, DamagedFiles::AskBeforeReplacing);
        // A file in use is compacted at a later closing; a damaged one is not asked about at every closing.
        if (result.outcome != CompactionResult::Outcome::Busy) counter = 1;
        if (!result.done() && !result.note.isEmpty()) qInfo().noquote() << path << QStringLiteral("not compacted:") << result.note;
    }
    WriteIniValue(kCounterSection, key, counterFile, QString::number(counter));
}

// A file that holds no table at all, such as one a crash left empty while it was being made, is
// given its kind's tables in one transaction: it is never taken for a finished database.
bool fillIfEmpty(SqliteDatabase &db, const QString &kind) {
    SqliteTransaction transaction(db);
    if (!transaction.isActive()) return false;
    // The caller read its list of tables before this transaction began, so the file is looked at
    // once more.
    if (!db.tableNames().isEmpty()) return true;  // another program filled it meanwhile
    if (!fillerOf(kind)(db) || !transaction.commit()) {
        ReportError(db.lastError().isError() ? db.lastError() : ErrorInfo{DbError::kGeneral, QStringLiteral("テーブルを作成できませんでした。")});
        return false;
    }
    // Comes after the commit, when the new tables are certain to stay.
    db.schemaChanged();
    ReportText(MessageKind::Warning,
               QStringLiteral("%1 は空のファイルでした。新しいデータベースとして作り直しました。").arg(db.path()));
    return true;
}

// Tables of the kind that a file lacks are created, and the user told. The version table is not:
// a file without one is an old file that counts as current.
void createMissingTables(SqliteDatabase &db, const QString &kind, const QStringList &present) {
    std::vector<std::unique_ptr<TableClass>> missing;
    // The wanted table objects are moved out of the temporary list, which is gone after the loop.
    for (auto &table : TableClassesOfKind(kind))
        if (table->TableName() != QLatin1String("T_VER") && !present.contains(table->TableName())) missing.push_back(std::move(table));
    if (missing.empty()) return;
    SqliteTransaction transaction(db);
    QStringList names;
    bool ok = transaction.isActive();
    for (auto &table : missing) {
        if (!ok) break;
        // A table that has appeared since the list was read counts as done; creating it again
        // would fail the whole transaction.
        ok = db.tableExists(table->TableName()) || table->CreateTable(db);
        names.append(table->TableName());
    }
    if (!ok || !transaction.commit()) {
        ReportError(db.lastError().isError() ? db.lastError() : ErrorInfo{DbError::kGeneral, QStringLiteral("テーブルを作成できませんでした。")});
        return;
    }
    ReportText(MessageKind::Warning, QStringLiteral("%1 に無かったテーブル %2 を作成しました。").arg(db.path(), names.join(QStringLiteral("、"))));
}

// The tables of a case, title or settings file, but the version table (see createMissingTables).
bool lacksTables(const QString &kind, const QStringList &present) {
    // Built once, at the first call, because the table classes of a kind do not change while the
    // program runs.
    static const QHash<QString, QStringList> expected = [] {
        QHash<QString, QStringList> names;
        for (const QString &kind : {DatabaseKind::kCase, DatabaseKind::kTitle, DatabaseKind::kOptions})
            for (const auto &table : TableClassesOfKind(kind))
                if (table->TableName() != QLatin1String("T_VER")) names[kind].append(table->TableName());
        return names;
    }();
    // A kind without an entry, such as the master, gives an empty list and so lacks nothing.
    for (const QString &table : expected.value(kind))
        if (!present.contains(table)) return true;
    return false;
}

// Runs one upgrade step as a transaction.
bool runStep(SqliteDatabase &db, const std::function<bool()> &step) {
    SqliteTransaction transaction(db);
    if (!transaction.isActive()) return false;
    // Returning ahead of the commit keeps a half-done step from being made permanent.
    if (!step()) return false;
    return transaction.commit();
}

bool execAll(SqliteDatabase &db, std::initializer_list<const char *> statements) {
    // Later statements may rely on earlier ones, so the first failure ends the list.
    for (const char *sql : statements)
        if (!db.exec(QString::fromUtf8(sql))) return false;
    return true;
}

// Taking an rvalue lets the steps pass a temporary table object. A table that is not in the file
// fails the step instead of being created here.
bool synchro(SqliteDatabase &db, TableClass &&table) {
    if (!db.tableExists(table.TableName())) return false;
    return table.SynchroTable(db);
}

}  // namespace

QString DatabaseKind::FileName(const QString &kind) {
    if (kind == kCase) return QStringLiteral("QvHyoka.mdb");
    if (kind == kTitle) return QStringLiteral("frmFile.mdb");
    if (kind == kOptions) return QStringLiteral("Options.mdb");
    if (kind == kMaster || kind == kOtherMaster) return QStringLiteral("QvMST.mdb");
    return QString();
}

QString DatabasePathByKind(const QString &folder, const QString &kind) {
    const QString fileName = DatabaseKind::FileName(kind);
    if (folder.isEmpty() || fileName.isEmpty()) return QString();
    // The master's own folder replaces the one passed in, though an empty argument still gives an
    // empty path. mstFolder is joined as it stands and must already end with a separator.
    return (kind == DatabaseKind::kMaster ? Folders().mstFolder : AddPathSeparator(folder)) + fileName;
}

bool OpenDatabaseByKind(DatabasePtr &db, const QString &folder, const QString &kind, bool create) {
    db.reset();
    const QString path = DatabasePathByKind(folder, kind);
    if (path.isEmpty()) return false;
    const QString fileName = DatabaseKind::FileName(kind);
    // Cut from the path and not taken from the argument, because the master lies elsewhere. With
    // "data/QvHyoka.mdb" the 11 characters of the name go and "data/" remains.
    const QString directory = path.chopped(fileName.size());
    // A kOtherMaster file is merely opened: it is not created, cleared of leftovers, filled or
    // upgraded.
    const bool ours = kind != DatabaseKind::kOtherMaster;
    if (!QFile::exists(path)) {
        if (!ours || !create) return false;
        // The rows may be in a copy that a rescue or compaction left: an empty file made now
        // would hide that they are missing.
        const QStringList copies = DatabaseCompanions::RecoveryCopies(path);
        if (!copies.isEmpty()) {
            QStringList names;
            for (const QString &copy : copies) names.append(FileNameOf(copy));
            ReportText(MessageKind::Warning,
                       QStringLiteral("%1 が見つかりません。\r\n同じフォルダに修復や最適化の途中のコピー (%2) が残っています。\r\n"
                                      "新しいデータベースは作成しません。コピーを確かめて %3 に戻してください。")
                           .arg(path, names.join(QStringLiteral("、")), fileName));
            return false;
        }
        // The results are not looked at here; the opening below decides whether there is a usable
        // file.
        if (kind == DatabaseKind::kCase) CreateCaseDatabase(directory);
        else if (kind == DatabaseKind::kTitle) CreateTitleDatabase(directory);
        else if (kind == DatabaseKind::kOptions) CreateOptionsDatabase(directory);
        else CreateMstDatabase(directory);
    } else if (ours) {
        // Done only while the database itself exists. When it is absent, the copies beside it may
        // hold the rows, and the branch above leaves them alone.
        const QStringList removed = DatabaseCompanions::RemoveLeftovers(path);
        if (!removed.isEmpty()) qInfo().noquote() << QStringLiteral("removed unfinished copies beside") << path << ':' << removed.join(u' ');
    }
    const bool opened = OpenDatabaseFile(db, path, false);
    // After a repair db can be open although opened is false; the filling and upgrading are then
    // left to a later opening.
    if (opened && ours) {
        QStringList present = db->tableNames();
        if (present.isEmpty()) fillIfEmpty(*db, kind);
        if (kind == DatabaseKind::kCase) UpgradeCaseDatabase(db.get());
        else if (kind == DatabaseKind::kTitle) UpgradeTitleDatabase(db.get());
        else if (kind == DatabaseKind::kMaster) SynchroMstDatabase(*db);
        // Checked after the upgrade, which itself adds tables to old files.
        if (kind != DatabaseKind::kMaster && lacksTables(kind, present)) {
            // The first list dates from before the filling and the upgrade, so it can lack tables
            // that exist by now. Reading the names again avoids treating those as missing, and a
            // file that was complete from the start is spared the second read.
            present = db->tableNames();
            if (lacksTables(kind, present)) createMissingTables(*db, kind, present);
        }
    }
    return opened;
}

bool CreateDatabaseFile(DatabasePtr &db, const QString &path) {
    db.reset();
    // The removal after a failure further down relies on this check: it may delete the path
    // because no file stood there when the call began.
    if (QFile::exists(path)) {
        ReportText(MessageKind::Plain, QStringLiteral("指定ファイルは既に存在します。"));
        return false;
    }
    ErrorInfo error;
    db = SqliteDatabase::open(path, SqliteDatabase::Mode::Create, &error);
    if (db && db->exec(QStringLiteral("PRAGMA user_version=1"))) return true;  // writes the file's header now
    if (db) error = db->lastError();
    // Closed before the removal, since Windows does not delete a file that is still open in the
    // usual way.
    db.reset();
    QFile::remove(path);
    QString message = QStringLiteral("原因不明の異常によりファイルが作成できませんでした。");
    // The tests below expect SQLITE_CANTOPEN, which is 14, as kGeneral plus the code, that is
    // 3014. The read-only folder is tested ahead of the bad name because both come with that same
    // number.
    if (error.number == DbError::kFull) message = QStringLiteral("ディスクの容量が不足しています。");
    // A folder on a read-only disk refuses the file as a bad name would: the user is told which.
    else if (const QFileInfo folder(QFileInfo(path).absolutePath());
             error.number == DbError::kGeneral + SQLITE_CANTOPEN && folder.isDir() && !folder.isWritable())
        message = QStringLiteral("%1 は読み取り専用のため、ファイルを作成できません。").arg(folder.absoluteFilePath());
    else if (error.number == DbError::kGeneral + SQLITE_CANTOPEN) message = QStringLiteral("ファイル名が不正です。");
    ReportText(MessageKind::Plain, message);
    return false;
}

bool CreateCompleteDatabaseFile(const QString &path, const std::function<bool(SqliteDatabase &)> &fill) {
    // An existing file counts as success and is left as it is, whatever it contains.
    if (QFile::exists(path)) return true;
    // Made under another name and moved into place whole: a crash leaves no file, or a complete one.
    const QString creating = DatabaseCompanions::Creating(path);
    // A file left by an interrupted attempt would make CreateDatabaseFile refuse the name.
    DurableFiles::RemoveWithJournal(creating);
    DatabasePtr db;
    if (!CreateDatabaseFile(db, creating)) return false;
    bool ok = false;
    {
        // The inner block ends the transaction while its connection is still open; db is reset
        // further down.
        SqliteTransaction transaction(*db);
        ok = transaction.isActive() && fill(*db) && transaction.commit();
    }
    // Reported before the reset, as the error text is held by the connection.
    if (!ok) ReportError(db->lastError().isError() ? db->lastError() : ErrorInfo{DbError::kGeneral, QStringLiteral("テーブルを作成できませんでした。")});
    CrashPoint("create:filled");
    // The connection has to be closed before the file is moved to its final name.
    db.reset();
    if (ok && !DurableFiles::MoveIntoPlaceIfAbsent(creating, path)) {
        // Another program made the file meanwhile: theirs stands.
        ok = QFile::exists(path);
        if (!ok) ReportText(MessageKind::Plain, QStringLiteral("原因不明の異常によりファイルが作成できませんでした。"));
    }
    // Clears away what is left under the temporary name after a failure or when another program
    // was faster.
    DurableFiles::RemoveWithJournal(creating);
    // The connection above was closed without CloseDatabase, so this closing is counted here.
    if (ok) countClosing(path);
    return ok;
}

bool OpenDatabaseFile(DatabasePtr &db, const QString &path, bool exclusive) {
    db.reset();
    ErrorInfo error;
    db = SqliteDatabase::open(path, SqliteDatabase::Mode::ReadWrite, &error);
    if (db && exclusive) {
        // The locking mode alone takes no lock. The empty exclusive transaction obtains it, and
        // the mode then keeps it after the COMMIT until the connection closes; if someone else
        // holds the file, the statement fails here.
        if (!db->exec(QStringLiteral("PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE; COMMIT;"))) {
            error = db->lastError();
            db.reset();
        }
    }
    if (db) return true;
    if (error.number == DbError::kDamaged) {
        // Repaired once, with the user's consent, and left open; the caller still learns that the
        // opening failed.
        const CompactionResult result = CompactDatabaseFile(path, DamagedFiles::AskBeforeReplacing);
        // Opened again whatever the repair brought, so db may be set although the function returns
        // false. No error is collected, because the message below shows the first one.
        db = SqliteDatabase::open(path, SqliteDatabase::Mode::ReadWrite, nullptr);
        if (result.outcome == CompactionResult::Outcome::Rescued)
            ReportText(MessageKind::Information, QStringLiteral("%1 を修復しました。\r\n元のファイルは %2 として残しています。")
                                                     .arg(path, FileNameOf(result.keptOriginal)));
        else
            ReportError(error);
        return false;
    }
    // Someone else holding the file is an expected answer to an exclusive request, so the caller
    // gets false without a message. An ordinary opening that meets a lock is reported.
    if (error.number == DbError::kLocked && exclusive) return false;
    ReportError(error);
    return false;
}

QString CompactionCounterFile(const QString &databasePath) {
    // Made absolute first, so a relative and a full path to the same database lead to the same
    // counter file.
    return FolderOf(QFileInfo(databasePath).absoluteFilePath()) + QStringLiteral("QvSystem.ini");
}

void CloseDatabase(DatabasePtr &db, bool count) {
    if (!db) return;
    // The path is taken while the connection still exists, and the connection is closed before the
    // counting, which may compact the file and needs it free.
    const QString path = db->path();
    db.reset();
    if (count) countClosing(path);
}

// Passes Replace where the counted closings pass AskBeforeReplacing, and reduces the result to
// done or not done.
bool CompactDatabase(const QString &path) { return CompactDatabaseFile(path, DamagedFiles::Replace).done(); }

bool CreateCaseDatabase(const QString &folder) {
    // As with the two functions below, a file that already exists gives true and stays unchanged.
    return CreateCompleteDatabaseFile(AddPathSeparator(folder) + DatabaseKind::FileName(DatabaseKind::kCase), fillerOf(DatabaseKind::kCase));
}

bool CreateTitleDatabase(const QString &folder) {
    return CreateCompleteDatabaseFile(AddPathSeparator(folder) + DatabaseKind::FileName(DatabaseKind::kTitle), fillerOf(DatabaseKind::kTitle));
}

bool CreateOptionsDatabase(const QString &folder) {
    return CreateCompleteDatabaseFile(AddPathSeparator(folder) + DatabaseKind::FileName(DatabaseKind::kOptions), fillerOf(DatabaseKind::kOptions));
}

namespace {

// Changes the record in memory; writing it is up to the caller.
void stampVersion(ClsTVer &ver) {
    const ProgramVersion version = ProgramVersion::Running();
    ver.SetCOLDATA(QStringLiteral("F_MAJOR"), version.major);
    ver.SetCOLDATA(QStringLiteral("F_MINOR"), version.minor);
    ver.SetCOLDATA(QStringLiteral("F_REVISION"), version.revision);
    ver.SetCOLDATA(QStringLiteral("F_APPNAME"), ProgramVersion::ApplicationName());
}

}  // namespace

bool WriteVersionRecord(SqliteDatabase &db) {
    ClsTVer ver;
    ver.SetCode(1);
    bool found = ver.ReadPrimary(db);
    if (!found) {
        // Empties the record after the failed read, so that the new row starts from nothing but
        // its new code.
        ver.Clear();
        ver.SetCode(NewCode(db, ver.TableName()));
    }
    stampVersion(ver);
    // The version row is written directly: its class only edits.
    SqliteStatement write = db.prepare(found ? QStringLiteral("UPDATE T_VER SET F_MAJOR=?,F_MINOR=?,F_REVISION=?,F_APPNAME=? WHERE F_CODE=?")
                                             : QStringLiteral("INSERT INTO T_VER (F_MAJOR,F_MINOR,F_REVISION,F_APPNAME,F_CODE) VALUES (?,?,?,?,?)"));
    // Both statements name the four version columns first and F_CODE last, so one order of binding
    // serves the update and the insert alike.
    write.bind(ver.COLDATA(2)).bind(ver.COLDATA(3)).bind(ver.COLDATA(4)).bind(ver.COLDATA(5)).bind(ver.Code());
    return write.isValid() && write.exec();
}

bool UpdateVersionRecord(SqliteDatabase &db) {
    ClsTVer ver;
    ver.SetCode(1);
    ver.ReadPrimary(db);
    // Set again after the read, whose result is not checked, so that the update is aimed at code 1
    // in either case.
    ver.SetCode(1);
    stampVersion(ver);
    if (ver.UpdateRec(db)) return true;
    // A false without an engine error goes back to the caller with no message.
    if (db.lastError().isError()) ReportError(db.lastError());
    return false;
}

bool IsVersionAtLeast(SqliteDatabase *db, int major, int minor, int revision) {
    // No database or no version table counts as new enough, so no upgrade step runs on such a
    // file.
    if (!db || !db->tableExists(QStringLiteral("T_VER"))) return true;
    SqliteStatement query = db->prepare(QStringLiteral("SELECT F_MAJOR, F_MINOR, F_REVISION FROM T_VER ORDER BY F_CODE LIMIT 1"));
    // An empty version table, or a query that fails, is treated in the same way.
    if (!query.step()) return true;
    const ProgramVersion stored{static_cast<int>(ToNumber(query.value(0))), static_cast<int>(ToNumber(query.value(1))),
                                static_cast<int>(ToNumber(query.value(2)))};
    return stored.key() >= ProgramVersion{major, minor, revision}.key();
}

qint32 FirstSaleGroupOfCase(SqliteDatabase &db, qint32 caseCode) {
    SqliteStatement query = db.cached(QStringLiteral("SELECT F_CODE FROM T_BAIKYAKU WHERE F_LINK_CODE=? ORDER BY F_GROUP, F_CODE LIMIT 1"));
    query.bind(caseCode);
    // A case without any sale group gives back its own code. Among several groups the lowest
    // F_GROUP wins, and F_CODE settles a tie.
    return query.step() ? static_cast<qint32>(query.integer(0)) : caseCode;
}

// Runs the steps whose version is above the stored one, in ascending order and each in its own
// transaction. The version row is written once, after the last step. When a later step fails, the
// earlier ones are already committed but the stored version is still the old one, so they run
// again at the next opening. A new step must therefore bear being repeated, and belongs at the end
// of the list.
bool UpgradeCaseDatabase(SqliteDatabase *db) {
    if (!db) return false;
    SqliteDatabase &d = *db;
    struct Step {
        ProgramVersion below;
        std::function<bool()> run;
    };
    const std::vector<Step> steps = {
        {{1, 0, 6}, [&] {
             // Each synchro stands ahead of the statements on its table, because they name columns
             // that an old file may not have yet. T_HYOJUN is created if absent, so a repeated run
             // does not stumble over it.
             return synchro(d, ClsTJiken()) && execAll(d, {"UPDATE T_JIKEN SET F_INPUT_CHK=0"}) &&
                    synchro(d, ClsTBukken()) &&
                    execAll(d, {"UPDATE T_BUKKEN SET F_TATE_YOTO='', F_KOSU=0, F_KOZO_IT='', F_SIYO_IT='', "
                                "F_SETUBI_IT='', F_KANRI_KETAI_BUN='', F_TINRYO_CHK=0, F_TIDAI_CHK=0, F_HYOJUN_CODE=0"}) &&
                    synchro(d, ClsTSikiti()) &&
                    execAll(d, {"CREATE INDEX IF NOT EXISTS \"T_SIKITI_F_LINK_CODE\" ON T_SIKITI (F_LINK_CODE, F_BUKKEN_CODE)"}) &&
                    synchro(d, ClsTBaikyaku()) && execAll(d, {"UPDATE T_BAIKYAKU SET F_TOKKI_2=''"}) &&
                    (d.tableExists(QStringLiteral("T_HYOJUN")) || ClsTHyojun().CreateTable(d));
         }},
        {{1, 0, 7}, [&] {
             // Dropped first because an index of that name would make the CREATE fail; the pair
             // also bears a second run.
             return execAll(d, {"DROP INDEX IF EXISTS \"T_BUKKEN_SecondKey\"",
                                "CREATE INDEX \"T_BUKKEN_SecondKey\" ON T_BUKKEN "
                                "(F_LINK_CODE, F_GROUP_CODE, F_BUKKEN_NO, F_EDA_NO, F_BUKKEN_TYPE)"});
         }},
        {{1, 0, 8}, [&] { return synchro(d, ClsTBukken()) && execAll(d, {"UPDATE T_BUKKEN SET F_ITIJI_HI=0"}); }},
        {{1, 0, 9}, [&] {
             // The columns set here start as copies of others in the same row, so the columns must
             // be in place before the UPDATE.
             return synchro(d, ClsTBukken()) &&
                    execAll(d, {"UPDATE T_BUKKEN SET F_HYOJUN_KAKAKU_TIDAI=F_HYOJUN_KAKAKU, "
                                "F_KOBETU_RITU_TIDAI=F_KOBETU_RITU, F_SHAKUTI_MEN=F_TISEKI_CALC"});
         }},
        {{1, 0, 14}, [&] {
             // Properties whose sale group is gone move to their case's first sale group.
             SqliteStatement orphans = d.prepare(QStringLiteral(
                 "SELECT b.F_CODE, b.F_LINK_CODE FROM T_BUKKEN b LEFT JOIN T_BAIKYAKU g ON b.F_GROUP_CODE = g.F_CODE "
                 "WHERE g.F_CODE IS NULL ORDER BY b.F_LINK_CODE, b.F_CODE"));
             // Prepared once and used for each orphaned row.
             SqliteStatement move = d.prepare(QStringLiteral("UPDATE T_BUKKEN SET F_GROUP_CODE=? WHERE F_CODE=?"));
             // The rows arrive sorted by case, so the sale group is looked up once per case: case
             // codes 4, 4, 7 need two lookups. The -1 stands for no case yet and makes the first
             // row look up its group.
             qint64 currentCase = -1;
             qint32 group = 0;
             while (orphans.step()) {
                 const qint64 caseCode = orphans.integer(1);
                 if (caseCode != currentCase) {
                     currentCase = caseCode;
                     group = FirstSaleGroupOfCase(d, static_cast<qint32>(caseCode));
                 }
                 // SQLite refuses new bindings on a statement that has been stepped and not reset.
                 move.reset();
                 move.bind(group).bind(orphans.integer(0));
                 if (!move.exec()) return false;
             }
             // The loop ends on a read error just as it does after the last row, so the query is
             // asked which it was before the step may succeed.
             return !orphans.failed() && synchro(d, ClsTShueki());
         }},
        {{1, 0, 26}, [&] { return synchro(d, ClsTShueki()); }},
    };
    bool changed = false;
    for (const Step &step : steps) {
        // The version is read from the file for each step. With 1.0.8 stored, the first three
        // steps are passed over and those for 1.0.9, 1.0.14 and 1.0.26 run.
        if (IsVersionAtLeast(db, step.below.major, step.below.minor, step.below.revision)) continue;
        if (!runStep(d, step.run)) {
            ReportError(d.lastError().isError() ? d.lastError() : ErrorInfo{DbError::kGeneral, QStringLiteral("データベースの更新に失敗しました。")});
            return false;
        }
        changed = true;
    }
    // A file that needed no step is not written to.
    return !changed || UpdateVersionRecord(d);
}

bool UpgradeTitleDatabase(SqliteDatabase *db) {
    // A null database counts as nothing to do and gives true, whereas UpgradeCaseDatabase gives
    // false for it.
    if (!db || IsVersionAtLeast(db, 1, 0, 6)) return true;
    SqliteDatabase &d = *db;
    // Each statement on its own: a failed one is shown and the catalogue's upgrade goes on with
    // the next, so that the stamp is written whatever went before. Objects that already exist
    // are no failure.
    bool ok = true;
    // Returns nothing, so a failure cannot stop the calls below; it is remembered in ok for the
    // final result.
    auto run = [&](const std::function<bool()> &statement) {
        if (runStep(d, statement)) return;
        const ErrorInfo error = d.lastError();
        // Both numbers mean that the object is already there, as after an earlier attempt.
        if (error.number == DbError::kFieldExists || error.number == DbError::kTableExists) return;
        ok = false;
        // synchro fails without an engine error when the table is absent, hence the general
        // message.
        ReportError(error.isError() ? error : ErrorInfo{DbError::kGeneral, QStringLiteral("データベースの更新に失敗しました。")});
    };
    run([&] { return synchro(d, ClsTTitle()); });
    run([&] { return execAll(d, {"UPDATE T_TITLE SET F_SIKU_CODE=0, F_SIKU=''"}); });
    // The stamp has to stand on the left of the &&: with ok first, an earlier failure would keep
    // it from being written.
    return UpdateVersionRecord(d) && ok;
}
