/*
 * Holds the rules for key texts and the SQL that removes a case with the rows below it. The
 * helpers that take an ErrorInfo pointer neither open a transaction nor show a message, so they
 * can take part in a larger write of the caller. The two DeleteJiken overloads put the
 * transaction, the connection and the error box around them. Errors are fetched right after the
 * failing call, because the connection keeps just its latest one.
 */
#include "cases/CaseRoutines.h"

#include "data/DbError.h"
#include "data/MduDBCom.h"
#include "data/SqliteDatabase.h"
#include "foundation/MessageSink.h"
#include "foundation/PathRoutines.h"

#include <QFile>

#include <sqlite3.h>

// The first matching check wins, so "a$b,c" gets the comma message although the dollar sign comes
// first in the text. Just the half-width characters are looked for.
QString NameRuleMessage(const QString &text) {
    if (text.isEmpty()) return CaseMessages::kNameOmitted;
    if (text.contains(u',')) return CaseMessages::kComma;
    if (text.contains(u'$')) return CaseMessages::kDollar;
    return QString();
}

bool CheckName(const QString &text) {
    const QString message = NameRuleMessage(text);
    if (message.isEmpty()) return true;
    ReportText(MessageKind::Warning, message);
    return false;
}

// Each table named here must have an F_LINK_CODE column, since DeleteJikenRows deletes from it by
// that name.
const QStringList &CaseChildTables() {
    static const QStringList tables = {
        QStringLiteral("T_BAIKYAKU"), QStringLiteral("T_HYOJUN"),  QStringLiteral("T_BUKKEN"), QStringLiteral("T_KOBETU"),
        QStringLiteral("T_KENTIKU"),  QStringLiteral("T_SHUEKI"), QStringLiteral("T_SIKITI"),
    };
    return tables;
}

ErrorInfo LastConnectionError(SqliteDatabase &db) {
    const int rc = sqlite3_errcode(db.handle());
    // These codes stand for no failure, yet the caller asks because something went wrong; a
    // general error keeps the result from reading as success.
    if (rc == SQLITE_OK || rc == SQLITE_ROW || rc == SQLITE_DONE)
        return {DbError::kGeneral, QStringLiteral("データベースに書き込めませんでした。")};
    return DbError::FromSqlite(rc, QString::fromUtf8(sqlite3_errmsg(db.handle())));
}

ErrorInfo LastDatabaseError(SqliteDatabase &db) {
    return db.lastError().isError() ? db.lastError() : LastConnectionError(db);
}

bool DeleteJikenRows(SqliteDatabase &db, qint32 code, ErrorInfo *error) {
    auto deleteWhere = [&](const QString &table, const QString &column) {
        // A file from before a table existed has no rows of it to delete.
        if (!db.tableExists(table)) return true;
        // SQL parameters cannot stand for table or column names, so these are put into the text
        // from the fixed names below, while the code is bound.
        SqliteStatement statement = db.prepare(QStringLiteral("DELETE FROM \"%1\" WHERE %2=?").arg(table, column));
        if (!statement.isValid()) {
            if (error) *error = LastDatabaseError(db);
            return false;
        }
        statement.bind(code);
        if (statement.exec()) return true;
        if (error) *error = db.takeError(statement);
        return false;
    };
    // The case row is found by its own F_CODE, its children by an F_LINK_CODE of the same value. A
    // failure midway leaves the earlier deletes pending, so the caller has to roll back.
    if (!deleteWhere(QStringLiteral("T_JIKEN"), QStringLiteral("F_CODE"))) return false;
    for (const QString &table : CaseChildTables())
        if (!deleteWhere(table, QStringLiteral("F_LINK_CODE"))) return false;
    return true;
}

bool StoreIncomeRowCount(SqliteDatabase &db, qint32 caseCode, qint32 groupCode, ErrorInfo *error) {
    // Every T_SHUEKI row of the group counts, whatever kind it carries.
    SqliteStatement statement = db.prepare(QStringLiteral(
        "UPDATE T_BAIKYAKU SET F_SHUEKI_COUNT=(SELECT COUNT(*) FROM T_SHUEKI WHERE F_LINK_CODE=? AND F_GROUP_CODE=?) "
        "WHERE F_CODE=?"));
    if (!statement.isValid()) {
        if (error) *error = LastDatabaseError(db);
        return false;
    }
    // The values follow the order of the question marks: case and group for the count, then the
    // group again as the F_CODE of the row to update. With three matching T_SHUEKI rows the column
    // becomes 3, with none 0.
    statement.bind(caseCode);
    statement.bind(groupCode);
    statement.bind(groupCode);
    if (statement.exec()) return true;
    if (error) *error = db.takeError(statement);
    return false;
}

bool DeleteJiken(SqliteDatabase &db, qint32 code) {
    SqliteTransaction transaction(db);
    if (!transaction.isActive()) {
        ReportError(db.lastError());
        return false;
    }
    ErrorInfo error;
    if (!DeleteJikenRows(db, code, &error)) {
        transaction.rollback();
        ReportError(error);
        return false;
    }
    if (!transaction.commit()) {
        ReportError(db.lastError());
        return false;
    }
    return true;
}

bool DeleteJiken(const QString &folder, qint32 code) {
    if (folder.isEmpty()) return true;
    // Tested before opening, so that a missing file counts as success and not as a failed open.
    if (!QFile::exists(AddPathSeparator(folder) + DatabaseKind::FileName(DatabaseKind::kCase))) return true;
    DatabasePtr db;
    if (!OpenDatabaseByKind(db, folder, DatabaseKind::kCase, false)) return false;
    // The result is held so that the database is closed after a failure too.
    const bool deleted = DeleteJiken(*db, code);
    CloseDatabase(db, true);
    return deleted;
}
