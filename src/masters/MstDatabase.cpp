/*
 * Creates the master database, fills it with the catalogue's masters and their default rows, and
 * brings older files up to the present catalogue. A new file goes through CreateMstDatabase and
 * FillMstDatabase, an existing one through SynchroMstDatabase, and both use the same helpers for
 * tables, defaults and T_PROPATY rows. T_PROPATY records which masters a file knows, and the
 * version record decides which upgrade steps are due. The helpers open no transaction themselves;
 * where one is needed, the caller provides it through transacted.
 */
#include "masters/MstDatabase.h"

#include "data/DbError.h"
#include "data/MduDBCom.h"
#include "data/TableClasses.h"
#include "foundation/FolderSettings.h"
#include "foundation/MessageSink.h"
#include "foundation/PathRoutines.h"
#include "foundation/ValueHelpers.h"
#include "foundation/clsIniFile.h"
#include "masters/clsMstInfo.h"

#include <QDateTime>
#include <QFile>

#include <sqlite3.h>

#include <functional>
#include <vector>

namespace {

const QString kPropTable = QStringLiteral("T_PROPATY");
const QString kEraTable = QStringLiteral("T_WAREKI");
constexpr int kDefaultColumns = 10;  // fields 3 .. 12 of a default line fill F_COL1 .. F_COL10

QString now() { return QDateTime::currentDateTime().toString(QStringLiteral("yyyy/MM/dd HH:mm:ss")); }

// SQLite switches autocommit off between BEGIN and the end of the transaction, so 0 means that one
// is open.
bool inTransaction(SqliteDatabase &db) { return sqlite3_get_autocommit(db.handle()) == 0; }

// Runs the work in one transaction.
bool transacted(SqliteDatabase &db, const std::function<bool()> &work) {
    SqliteTransaction transaction(db);
    // The order matters: when the work gives false the commit is not reached, and what the work
    // has written is undone.
    return transaction.isActive() && work() && transaction.commit();
}

// The text given is used only when the database holds no error of its own.
void reportFailure(SqliteDatabase &db, const QString &what) {
    const ErrorInfo error = db.lastError();
    ReportError(error.isError() ? error : ErrorInfo{DbError::kGeneral, what});
}

bool appendDefaults(SqliteDatabase &db, int n) {
    const QString table = MstInfo().TableName(n);
    if (table.isEmpty()) return false;
    clsIniFile ini;
    ini.Initialize(DefaultMstIniPath(Folders().appFolder));
    QStringList lines;
    // A negative count means the ini file has no section for this table. That is success, as a
    // master need not have defaults.
    if (ini.GetIniSectionList(table, lines) < 0) return true;  // no defaults
    ClsTMst mst(table);
    for (const QString &line : lines) {
        if (line.isEmpty()) continue;
        // A line holds F_ROW, F_KBN and then the data columns: "2,1,abc" becomes row 2 of division
        // 1 with F_COL1 "abc". Lines of fewer than three fields are skipped.
        const QStringList fields = line.split(u',');
        if (fields.size() < 3) continue;
        mst.Clear();
        // The code is asked for anew on each line, after the previous row is stored, so that the
        // new row does not get the same one.
        mst.SetCode(NewCode(db, table));
        mst.SetCOLDATA(QStringLiteral("F_ROW"), ToNumber(fields.at(0)));
        mst.SetCOLDATA(QStringLiteral("F_KBN"), ToNumber(fields.at(1)));
        for (int column = 1; column <= kDefaultColumns && column + 1 < fields.size(); ++column)
            mst.SetCOLDATA(QStringLiteral("F_COL%1").arg(column), fields.at(column + 1));
        if (!mst.UpdatePrimary(db)) return false;
    }
    return true;
}

bool appendPropRow(SqliteDatabase &db, qint32 code, const QString &key) {
    // The time is taken once, so F_CREATE and F_UPDATE of a new row are equal.
    const QString stamp = now();
    SqliteStatement insert = db.cached(QStringLiteral(
        "INSERT INTO T_PROPATY (F_CODE, F_KEY, F_FOLDER, F_CREATE, F_UPDATE, F_DELETE) VALUES (?, ?, ?, ?, ?, ?)"));
    insert.bind(code).bind(key).bind(QString()).bind(stamp).bind(stamp).bind(QString());
    if (insert.exec()) return true;
    // Hands the statement's error to the database, where reportFailure looks for it.
    db.takeError(insert);
    return false;
}

bool createMasterTable(SqliteDatabase &db, int n) {
    ClsTMst mst(MstInfo().TableName(n));
    return mst.CreateTable(db);
}

bool codeTaken(SqliteDatabase &db, const QString &table, qint32 code) {
    SqliteStatement query = db.cached(QStringLiteral("SELECT 1 FROM %1 WHERE F_CODE=?").arg(table));
    query.bind(code);
    return query.step();
}

// A master is known by its F_KEY and not by its F_CODE, because addMasters may have given it a
// code other than its catalogue number.
bool keyPresent(SqliteDatabase &db, const QString &key) {
    SqliteStatement query = db.cached(QStringLiteral("SELECT 1 FROM T_PROPATY WHERE F_KEY=? LIMIT 1"));
    query.bind(key);
    return query.step();
}

// The catalogue numbers of the masters the file does not know yet.
QList<int> missingMasters(SqliteDatabase &db) {
    QList<int> missing;
    for (int n = 1; n <= MstInfo().Count(); ++n)
        if (!keyPresent(db, MstInfo().Key(n))) missing.append(n);
    return missing;
}

bool addMasters(SqliteDatabase &db, const QList<int> &masters) {
    const clsMstInfo &info = MstInfo();
    for (int n : masters) {
        // A number held by another key keeps its row; the new one takes the next free number.
        const qint32 code = codeTaken(db, kPropTable, n) ? NewCode(db, kPropTable) : n;
        if (!appendPropRow(db, code, info.Key(n))) return false;
        // A table left behind without its row keeps its rows; defaults go only into a new table.
        if (!db.tableExists(info.TableName(n)) && !(createMasterTable(db, n) && appendDefaults(db, n))) return false;
    }
    return true;
}

bool synchroMasterTables(SqliteDatabase &db) {
    const clsMstInfo &info = MstInfo();
    for (int n = 1; n <= info.Count(); ++n) {
        ClsTMst mst(info.TableName(n));
        // Masters without a table are passed over here; creating tables is the work of addMasters.
        if (db.tableExists(mst.TableName()) && !mst.SynchroTable(db)) return false;
    }
    return true;
}

bool rebuildEras(SqliteDatabase &db) {
    const int n = MstInfo().GetIndex(kEraTable);
    if (!db.exec(QStringLiteral("DROP TABLE IF EXISTS %1").arg(kEraTable))) return false;
    // The table was dropped by plain SQL, so the database object is told before the table is
    // created again.
    db.schemaChanged();
    return createMasterTable(db, n) && appendDefaults(db, n);
}

}  // namespace

bool LoadMstDefaults(SqliteDatabase &db, int n) {
    // SQLite does not nest BEGIN, so inside an open transaction the rows join it and a failure is
    // left for the caller to undo. The defaults are added to the rows already there and do not
    // replace them.
    if (inTransaction(db)) return appendDefaults(db, n);
    return transacted(db, [&] { return appendDefaults(db, n); });
}

bool FillMstDatabase(SqliteDatabase &db) {
    const clsMstInfo &info = MstInfo();
    ClsTProp prop;
    ClsTVer ver;
    if (!prop.CreateTable(db) || !ver.CreateTable(db) || !WriteVersionRecord(db)) return false;
    // In a new file F_CODE equals the catalogue number, which is what TouchMstUpdate searches by.
    for (int n = 1; n <= info.Count(); ++n)
        if (!appendPropRow(db, n, info.Key(n))) return false;
    for (int n = 1; n <= info.Count(); ++n)
        if (!createMasterTable(db, n)) return false;
    for (int n = 1; n <= info.Count(); ++n)
        if (!appendDefaults(db, n)) return false;
    return true;
}

bool CreateMstDatabase(const QString &mstFolder) {
    const QString folder = AddPathSeparator(mstFolder);
    if (folder.isEmpty()) return false;
    return CreateCompleteDatabaseFile(folder + DatabaseKind::FileName(DatabaseKind::kMaster), FillMstDatabase);
}

bool SynchroMstDatabase(SqliteDatabase &db) {
    if (!db.tableExists(kPropTable)) {
        ReportError({DbError::kGeneral + 1, QStringLiteral("テーブル %1 が見つかりません。").arg(kPropTable)});
        return false;
    }
    // What is due is settled here, before any step runs and changes the file. The steps hold
    // references to db and missing, so they must run before this function returns. rebuildEras is
    // put in last because it drops rows: being last, its drop commits together with the new
    // version stamp.
    std::vector<std::function<bool()>> due;
    const QList<int> missing = missingMasters(db);
    if (!missing.isEmpty()) due.push_back([&] { return addMasters(db, missing); });
    if (!IsVersionAtLeast(&db, 1, 0, 10)) due.push_back([&] { return synchroMasterTables(db); });
    // Brings the era 令和 into files made before it; user rows of the eras are lost.
    if (!IsVersionAtLeast(&db, 2019, 4, 1)) due.push_back([&] { return rebuildEras(db); });

    // The last step commits together with the new stamp, so that no step can run twice. A file
    // without a version row counts as current and is left unstamped.
    const bool stamped = db.tableExists(QStringLiteral("T_VER")) && codeTaken(db, QStringLiteral("T_VER"), 1);
    // Each step has its own transaction, so when the second of three fails, the first stays
    // committed, the third is not tried and the old stamp remains.
    for (std::size_t i = 0; i < due.size(); ++i) {
        const bool last = i + 1 == due.size();
        // With three steps due, the first two skip the version record and the third writes it,
        // provided the file had a version row.
        if (!transacted(db, [&] { return due[i]() && (!last || !stamped || WriteVersionRecord(db)); })) {
            reportFailure(db, QStringLiteral("マスタデータベースの更新に失敗しました。"));
            return false;
        }
    }
    return true;
}

// Also false when the update itself worked but no row has the code n, which is why the number of
// changed rows is tested.
bool TouchMstUpdate(SqliteDatabase &db, int n) {
    SqliteStatement update = db.cached(QStringLiteral("UPDATE T_PROPATY SET F_UPDATE=? WHERE F_CODE=?"));
    update.bind(now()).bind(n);
    return update.exec() && db.changes() > 0;
}
