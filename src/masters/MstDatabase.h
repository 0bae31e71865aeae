#pragma once

#include <QString>

class SqliteDatabase;

// The master database QvMST.mdb: created with every master of the catalogue and its default
// rows, and brought up to the running version's catalogue at every opening.
bool CreateMstDatabase(const QString &mstFolder);
bool SynchroMstDatabase(SqliteDatabase &db);
