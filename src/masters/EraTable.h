#pragma once

#include "foundation/EraDate.h"

#include <QList>

class SqliteDatabase;

// The era master T_WAREKI of an open master database, in table order (the first row of a name wins).
QList<EraRow> LoadEraRows(SqliteDatabase &db);

// The Western date "yyyy/mm/dd" of an era date with the eras of the open master database; ""
// when no database is open or the date is incomplete.
QString EraToWesternDate(SqliteDatabase *db, const QString &eraName, int year, int month, int day);
// The Western year of an era year (F_JIKEN_YYYY); 0 when it cannot be converted.
long EraToWesternYear(SqliteDatabase *db, const QString &eraName, int year);
