#include "masters/MstDatabase.h"

// Filled in with the master catalogue.
bool CreateMstDatabase(const QString &) { return false; }
bool SynchroMstDatabase(SqliteDatabase &) { return true; }
