#include "data/MduDBCom.h"

#include "data/DbError.h"
#include "data/ProgramVersion.h"
#include "data/TableClasses.h"
#include "foundation/FolderSettings.h"
#include "foundation/IniRoutines.h"
#include "foundation/MessageSink.h"
#include "foundation/PathRoutines.h"
#include "foundation/ValueHelpers.h"
#include "masters/MstDatabase.h"

#include <QFile>
#include <QFileInfo>

#include <sqlite3.h>

#include <functional>

namespace {

const QString kCounterSection = QStringLiteral("RepairCompact");

QString firstFreeName(const QString &base, const QString &prefix) {
    for (int n = 0;; ++n) {
        QString candidate = base + prefix + QStringLiteral("%1").arg(n, 3, 10, QLatin1Char('0'));
        if (!QFile::exists(candidate)) return candidate;
    }
}

bool createTables(SqliteDatabase &db, std::initializer_list<TableClass *> tables) {
    for (TableClass *table : tables)
        if (!table->CreateTable(db)) return false;
    return true;
}

// Creates a database file of the given tables in the folder unless it exists.
bool createDatabaseOfKind(const QString &folder, const QString &kind,
                          const std::function<bool(SqliteDatabase &)> &createTablesOf) {
    const QString path = AddPathSeparator(folder) + DatabaseKind::FileName(kind);
    if (QFile::exists(path)) return true;
    DatabasePtr db;
    if (!CreateDatabaseFile(db, path)) return false;
    bool ok = false;
    {
        SqliteTransaction transaction(*db);
        ok = transaction.isActive() && createTablesOf(*db) && WriteVersionRecord(*db) && transaction.commit();
    }
    if (!ok) ReportError(db->lastError().isError() ? db->lastError() : ErrorInfo{DbError::kGeneral, QStringLiteral("テーブルを作成できませんでした。")});
    CloseDatabase(db, true);
    if (!ok) QFile::remove(path);  // no half-made file is left to be taken for a real one
    return ok;
}

// Runs one upgrade step as a transaction.
bool runStep(SqliteDatabase &db, const std::function<bool()> &step) {
    SqliteTransaction transaction(db);
    if (!transaction.isActive()) return false;
    if (!step()) return false;
    return transaction.commit();
}

bool execAll(SqliteDatabase &db, std::initializer_list<const char *> statements) {
    for (const char *sql : statements)
        if (!db.exec(QString::fromUtf8(sql))) return false;
    return true;
}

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

bool OpenDatabaseByKind(DatabasePtr &db, const QString &folder, const QString &kind, bool create) {
    db.reset();
    if (folder.isEmpty()) return false;
    const QString fileName = DatabaseKind::FileName(kind);
    if (fileName.isEmpty()) return false;
    const QString directory = kind == DatabaseKind::kMaster ? Folders().mstFolder : AddPathSeparator(folder);
    const QString path = directory + fileName;
    if (!QFile::exists(path)) {
        if (kind == DatabaseKind::kOtherMaster || !create) return false;
        if (kind == DatabaseKind::kCase) CreateCaseDatabase(directory);
        else if (kind == DatabaseKind::kTitle) CreateTitleDatabase(directory);
        else if (kind == DatabaseKind::kOptions) CreateOptionsDatabase(directory);
        else CreateMstDatabase(directory);
    }
    const bool opened = OpenDatabaseFile(db, path, false);
    if (opened) {
        if (kind == DatabaseKind::kCase) UpgradeCaseDatabase(db.get());
        else if (kind == DatabaseKind::kTitle) UpgradeTitleDatabase(db.get());
        else if (kind == DatabaseKind::kMaster) SynchroMstDatabase(*db);
    }
    return opened;
}

bool CreateDatabaseFile(DatabasePtr &db, const QString &path) {
    db.reset();
    if (QFile::exists(path)) {
        ReportText(MessageKind::Plain, QStringLiteral("指定ファイルは既に存在します。"));
        return false;
    }
    ErrorInfo error;
    db = SqliteDatabase::open(path, SqliteDatabase::Mode::Create, &error);
    if (db && db->exec(QStringLiteral("PRAGMA user_version=1"))) return true;  // writes the file's header now
    if (db) error = db->lastError();
    db.reset();
    QFile::remove(path);
    QString message = QStringLiteral("原因不明の異常によりファイルが作成できませんでした。");
    if (error.number == DbError::kFull) message = QStringLiteral("ディスクの容量が不足しています。");
    else if (error.number == DbError::kGeneral + SQLITE_CANTOPEN) message = QStringLiteral("ファイル名が不正です。");
    ReportText(MessageKind::Plain, message);
    return false;
}

bool OpenDatabaseFile(DatabasePtr &db, const QString &path, bool exclusive) {
    db.reset();
    ErrorInfo error;
    db = SqliteDatabase::open(path, SqliteDatabase::Mode::ReadWrite, &error);
    if (db && exclusive) {
        if (!db->exec(QStringLiteral("PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE; COMMIT;"))) {
            error = db->lastError();
            db.reset();
        }
    }
    if (db) return true;
    if (error.number == DbError::kDamaged) {
        // Repaired once and left open; the caller still learns that the opening failed.
        CompactDatabase(path);
        db = SqliteDatabase::open(path, SqliteDatabase::Mode::ReadWrite, nullptr);
        ReportError(error);
        return false;
    }
    if (error.number == DbError::kLocked && exclusive) return false;
    ReportError(error);
    return false;
}

QString CompactionCounterFile(const QString &databasePath) {
    return FolderOf(QFileInfo(databasePath).absoluteFilePath()) + QStringLiteral("QvSystem.ini");
}

void CloseDatabase(DatabasePtr &db, bool count) {
    if (!db) return;
    const QString path = db->path();
    db.reset();
    if (!count) return;
    const QString counterFile = CompactionCounterFile(path);
    const QString key = FileNameOf(QFileInfo(path).absoluteFilePath());
    long counter = static_cast<long>(ToNumber(ReadIniValue(kCounterSection, key, counterFile, QString()))) + 1;
    // A file another screen still holds is compacted at a later closing.
    if (counter > 10 && CompactDatabase(path)) counter = 1;
    WriteIniValue(kCounterSection, key, counterFile, QString::number(counter));
}

namespace {

// Copies what can be read of a damaged file, table by table, into a new file; rows of a table
// are copied one by one when the table cannot be copied whole.
bool rescueInto(SqliteDatabase &source, const QString &damagedPath, const QString &target) {
    DatabasePtr rescue = SqliteDatabase::open(target, SqliteDatabase::Mode::Create, nullptr);
    if (!rescue) return false;
    SqliteStatement attach = rescue->prepare(QStringLiteral("ATTACH DATABASE ? AS damaged"));
    attach.bind(damagedPath);
    if (!attach.exec()) return false;
    SqliteStatement schema = source.prepare(QStringLiteral(
        "SELECT type, name, sql FROM sqlite_master WHERE sql NOT NULL AND name NOT LIKE 'sqlite_%' ORDER BY type='index', rowid"));
    while (schema.step()) {
        const QString type = schema.text(0), name = schema.text(1);
        if (!rescue->exec(schema.text(2)) || type != QLatin1String("table")) continue;
        const QString table = u'"' + QString(name).replace(u'"', QStringLiteral("\"\"")) + u'"';
        if (rescue->exec(QStringLiteral("INSERT INTO main.%1 SELECT * FROM damaged.%1").arg(table))) continue;
        SqliteStatement rows = rescue->prepare(QStringLiteral("SELECT rowid FROM damaged.%1").arg(table));
        SqliteStatement copy = rescue->prepare(QStringLiteral("INSERT OR IGNORE INTO main.%1 SELECT * FROM damaged.%1 WHERE rowid=?").arg(table));
        while (rows.step()) {
            copy.reset();
            copy.bind(rows.integer(0));
            copy.exec();
        }
    }
    rescue->exec(QStringLiteral("DETACH DATABASE damaged"));
    return !rescue->tableNames().isEmpty();
}

bool passesIntegrityCheck(const QString &path) {
    DatabasePtr check = SqliteDatabase::open(path, SqliteDatabase::Mode::ReadOnly, nullptr);
    if (!check) return false;
    SqliteStatement integrity = check->prepare(QStringLiteral("PRAGMA integrity_check(1)"));
    return integrity.step() && integrity.text(0) == QLatin1String("ok");
}

// Writes the compacted copy over the file through the engine, so the swap is journaled: all or
// nothing, and a reader elsewhere never sees half a file.
bool copyBackThroughEngine(const QString &from, const QString &to) {
    DatabasePtr target = SqliteDatabase::open(to, SqliteDatabase::Mode::ReadWrite, nullptr);
    DatabasePtr compact = SqliteDatabase::open(from, SqliteDatabase::Mode::ReadOnly, nullptr);
    if (!target || !compact) return false;
    sqlite3_backup *backup = sqlite3_backup_init(target->handle(), "main", compact->handle(), "main");
    if (!backup) return false;
    const int rc = sqlite3_backup_step(backup, -1);
    return sqlite3_backup_finish(backup) == SQLITE_OK && rc == SQLITE_DONE;
}

}  // namespace

bool CompactDatabase(const QString &path) {
    if (SqliteDatabase::isOpenElsewhere(path)) return false;
    ErrorInfo error;
    DatabasePtr source = SqliteDatabase::open(path, SqliteDatabase::Mode::ReadWrite, &error);
    bool damaged = !source && error.number == DbError::kDamaged;
    if (damaged) source = SqliteDatabase::open(path, SqliteDatabase::Mode::ReadOnly, nullptr);
    if (!source) return false;

    const QString temporary = firstFreeName(StripExtension(path), QStringLiteral("."));
    bool compacted = false;
    {
        SqliteStatement vacuum = source->prepare(QStringLiteral("VACUUM INTO ?"));
        vacuum.bind(temporary);
        compacted = vacuum.isValid() && vacuum.exec();
        if (!compacted && source->takeError(vacuum).number == DbError::kDamaged) damaged = true;
    }
    if (!compacted && damaged) {
        QFile::remove(temporary);
        compacted = rescueInto(*source, path, temporary);
    }
    source.reset();
    if (!compacted || !passesIntegrityCheck(temporary)) {
        QFile::remove(temporary);
        return false;
    }
    bool replaced = false;
    if (damaged) {
        // The damaged file is kept beside the rescued one.
        const QString kept = firstFreeName(path, QStringLiteral(".damaged"));
        replaced = QFile::rename(path, kept) && QFile::rename(temporary, path);
    } else {
        replaced = copyBackThroughEngine(temporary, path);
    }
    QFile::remove(temporary);
    return replaced;
}

bool CreateCaseDatabase(const QString &folder) {
    return createDatabaseOfKind(folder, DatabaseKind::kCase, [](SqliteDatabase &db) {
        ClsTJiken jiken;
        ClsTBaikyaku baikyaku;
        ClsTBukken bukken;
        ClsTKobetu kobetu;
        ClsTKentiku kentiku;
        ClsTShueki shueki;
        ClsTHyojun hyojun;
        ClsTSikiti sikiti;  // its definition carries the index "F_LINK_CODE"
        ClsTVer ver;
        return createTables(db, {&jiken, &baikyaku, &bukken, &kobetu, &kentiku, &shueki, &hyojun, &sikiti, &ver});
    });
}

bool CreateTitleDatabase(const QString &folder) {
    return createDatabaseOfKind(folder, DatabaseKind::kTitle, [](SqliteDatabase &db) {
        ClsTTitle title;
        ClsTVer ver;
        return createTables(db, {&title, &ver});
    });
}

bool CreateOptionsDatabase(const QString &folder) {
    return createDatabaseOfKind(folder, DatabaseKind::kOptions, [](SqliteDatabase &db) {
        ClsTOption option;
        ClsTVer ver;
        return createTables(db, {&option, &ver});
    });
}

namespace {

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
        ver.Clear();
        ver.SetCode(NewCode(db, ver.TableName()));
    }
    stampVersion(ver);
    // The version row is written directly: its class only edits.
    SqliteStatement write = db.prepare(found ? QStringLiteral("UPDATE T_VER SET F_MAJOR=?,F_MINOR=?,F_REVISION=?,F_APPNAME=? WHERE F_CODE=?")
                                             : QStringLiteral("INSERT INTO T_VER (F_MAJOR,F_MINOR,F_REVISION,F_APPNAME,F_CODE) VALUES (?,?,?,?,?)"));
    write.bind(ver.COLDATA(2)).bind(ver.COLDATA(3)).bind(ver.COLDATA(4)).bind(ver.COLDATA(5)).bind(ver.Code());
    return write.isValid() && write.exec();
}

bool UpdateVersionRecord(SqliteDatabase &db) {
    ClsTVer ver;
    ver.SetCode(1);
    ver.ReadPrimary(db);
    ver.SetCode(1);
    stampVersion(ver);
    if (ver.UpdateRec(db)) return true;
    if (db.lastError().isError()) ReportError(db.lastError());
    return false;
}

bool IsVersionAtLeast(SqliteDatabase *db, int major, int minor, int revision) {
    if (!db || !db->tableExists(QStringLiteral("T_VER"))) return true;
    SqliteStatement query = db->prepare(QStringLiteral("SELECT F_MAJOR, F_MINOR, F_REVISION FROM T_VER ORDER BY F_CODE LIMIT 1"));
    if (!query.step()) return true;
    const ProgramVersion stored{static_cast<int>(ToNumber(query.value(0))), static_cast<int>(ToNumber(query.value(1))),
                                static_cast<int>(ToNumber(query.value(2)))};
    return stored.key() >= ProgramVersion{major, minor, revision}.key();
}

qint32 FirstSaleGroupOfCase(SqliteDatabase &db, qint32 caseCode) {
    SqliteStatement query = db.cached(QStringLiteral("SELECT F_CODE FROM T_BAIKYAKU WHERE F_LINK_CODE=? ORDER BY F_GROUP, F_CODE LIMIT 1"));
    query.bind(caseCode);
    return query.step() ? static_cast<qint32>(query.integer(0)) : caseCode;
}

bool UpgradeCaseDatabase(SqliteDatabase *db) {
    if (!db) return false;
    SqliteDatabase &d = *db;
    struct Step {
        ProgramVersion below;
        std::function<bool()> run;
    };
    const std::vector<Step> steps = {
        {{1, 0, 6}, [&] {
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
             return execAll(d, {"DROP INDEX IF EXISTS \"T_BUKKEN_SecondKey\"",
                                "CREATE INDEX \"T_BUKKEN_SecondKey\" ON T_BUKKEN "
                                "(F_LINK_CODE, F_GROUP_CODE, F_BUKKEN_NO, F_EDA_NO, F_BUKKEN_TYPE)"});
         }},
        {{1, 0, 8}, [&] { return synchro(d, ClsTBukken()) && execAll(d, {"UPDATE T_BUKKEN SET F_ITIJI_HI=0"}); }},
        {{1, 0, 9}, [&] {
             return synchro(d, ClsTBukken()) &&
                    execAll(d, {"UPDATE T_BUKKEN SET F_HYOJUN_KAKAKU_TIDAI=F_HYOJUN_KAKAKU, "
                                "F_KOBETU_RITU_TIDAI=F_KOBETU_RITU, F_SHAKUTI_MEN=F_TISEKI_CALC"});
         }},
        {{1, 0, 14}, [&] {
             // Properties whose sale group is gone move to their case's first sale group.
             SqliteStatement orphans = d.prepare(QStringLiteral(
                 "SELECT b.F_CODE, b.F_LINK_CODE FROM T_BUKKEN b LEFT JOIN T_BAIKYAKU g ON b.F_GROUP_CODE = g.F_CODE "
                 "WHERE g.F_CODE IS NULL ORDER BY b.F_LINK_CODE, b.F_CODE"));
             SqliteStatement move = d.prepare(QStringLiteral("UPDATE T_BUKKEN SET F_GROUP_CODE=? WHERE F_CODE=?"));
             qint64 currentCase = -1;
             qint32 group = 0;
             while (orphans.step()) {
                 const qint64 caseCode = orphans.integer(1);
                 if (caseCode != currentCase) {
                     currentCase = caseCode;
                     group = FirstSaleGroupOfCase(d, static_cast<qint32>(caseCode));
                 }
                 move.reset();
                 move.bind(group).bind(orphans.integer(0));
                 if (!move.exec()) return false;
             }
             return !orphans.failed() && synchro(d, ClsTShueki());
         }},
        {{1, 0, 26}, [&] { return synchro(d, ClsTShueki()); }},
    };
    bool changed = false;
    for (const Step &step : steps) {
        if (IsVersionAtLeast(db, step.below.major, step.below.minor, step.below.revision)) continue;
        if (!runStep(d, step.run)) {
            ReportError(d.lastError().isError() ? d.lastError() : ErrorInfo{DbError::kGeneral, QStringLiteral("データベースの更新に失敗しました。")});
            return false;
        }
        changed = true;
    }
    return !changed || UpdateVersionRecord(d);
}

bool UpgradeTitleDatabase(SqliteDatabase *db) {
    if (!db || IsVersionAtLeast(db, 1, 0, 6)) return true;
    const bool ok = runStep(*db, [&] {
        return synchro(*db, ClsTTitle()) && execAll(*db, {"UPDATE T_TITLE SET F_SIKU_CODE=0, F_SIKU=''"});
    });
    if (!ok) {
        ReportError(db->lastError());
        return false;
    }
    return UpdateVersionRecord(*db);
}
