/*
 * Reads the era rows of an open master database and hands them to the conversions that work on a
 * list of rows; each conversion by database loads the table anew and drops a read error, so a
 * failed read converts as if there were no eras.
 */
#include "masters/EraTable.h"

#include "data/DbError.h"
#include "data/SqliteDatabase.h"

#include <sqlite3.h>

QList<EraRow> LoadEraRows(SqliteDatabase &db, ErrorInfo *error) {
    QList<EraRow> eras;
    SqliteStatement rows = db.cached(QStringLiteral("SELECT F_COL1, F_COL2 FROM T_WAREKI ORDER BY F_CODE"));
    if (!rows.isValid()) {
        // A file from before the era master has none; any other failure is told.
        const ErrorInfo failure = db.lastError();
        if (error && failure.number != DbError::kGeneral + SQLITE_ERROR) *error = failure;
        return eras;
    }
    while (rows.step()) eras.append({rows.text(0), rows.text(1)});
    if (rows.failed()) {
        const ErrorInfo failure = db.takeError(rows);
        if (error) *error = failure;
        // A read that breaks off midway gives no eras at all, so no caller converts with part of
        // the table.
        eras.clear();
    }
    return eras;
}

QString EraToWesternDate(SqliteDatabase *db, const QString &eraName, int year, int month, int day) {
    if (!db) return QString();
    const QList<EraRow> eras = LoadEraRows(*db);
    return EraToWesternDate(&eras, eraName, year, month, day);
}

long EraToWesternYear(SqliteDatabase *db, const QString &eraName, int year) {
    if (!db) return 0;
    const QList<EraRow> eras = LoadEraRows(*db);
    return EraToWesternYear(&eras, eraName, year);
}
