#pragma once

#include "data/TableClass.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

// The tables a database file of each kind must hold, as table classes: what creation makes, what
// a file found without them is given, and what the check compares a file with.
std::vector<std::unique_ptr<TableClass>> TableClassesOfKind(const QString &kind);

// What the file lacks of its kind's tables and columns, one line each ("T_BUKKEN: no table",
// "T_JIKEN: no column F_INPUT_CHK"); empty when it holds all of them.
QStringList MissingTablesAndColumns(SqliteDatabase &db, const QString &kind);
