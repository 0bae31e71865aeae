#pragma once

#include "data/SqlCondition.h"

#include <QStringList>

class SqliteDatabase;

// What the multi-select dialog offers for a key: for the station and condominium names, the
// distinct non-empty values of that property column in the case database (restricted by the
// condition over T_BUKKEN b, T_BAIKYAKU g and T_JIKEN j); for a master, the entries of its
// division (column 2 for a division other than 0, else column 1).
QStringList MasterChoices(SqliteDatabase *caseDb, const QString &key, qint32 division,
                          const SqlCondition &condition = SqlCondition());
