/*
 * Reads the era rows from the master database and passes them to the conversions that work on a
 * list of rows. The two database overloads load the table afresh on each call, so an edited era
 * counts at once.
 */
#include "masters/EraTable.h"

#include "data/SqliteDatabase.h"

QList<EraRow> LoadEraRows(SqliteDatabase &db) {
    QList<EraRow> eras;
    // A database without the table yields an empty list, not a failed query.
    if (!db.tableExists(QStringLiteral("T_WAREKI"))) return eras;
    SqliteStatement rows = db.cached(QStringLiteral("SELECT F_COL1, F_COL2 FROM T_WAREKI ORDER BY F_CODE"));
    while (rows.step()) eras.append({rows.text(0), rows.text(1)});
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
