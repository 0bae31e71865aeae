#pragma once

#include "foundation/EraDate.h"
#include "foundation/ErrorInfo.h"

#include <QList>

class SqliteDatabase;

// The era master T_WAREKI of an open master database, in table order (the first row of a name wins);
// none when the file has no era master, or when it could not be read (error says why).
QList<EraRow> LoadEraRows(SqliteDatabase &db, ErrorInfo *error = nullptr);

// The Western date "yyyy/mm/dd" of an era date with the eras of the open master database; ""
// when no database is open or the date is incomplete.
QString EraToWesternDate(SqliteDatabase *db, const QString &eraName, int year, int month, int day);
// The Western year of an era year (F_JIKEN_YYYY); 0 when it cannot be converted.
long EraToWesternYear(SqliteDatabase *db, const QString &eraName, int year);
