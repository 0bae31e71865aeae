#pragma once

#include <QString>

class SqliteDatabase;

// The master database QvMST.mdb: created with every master of the catalogue and its default
// rows, and brought up to the running version's catalogue at every opening. The default rows
// come from DefaultMst.ini in the application folder, one section per master table, one line
// "F_ROW,F_KBN,F_COL1[,F_COL2[,F_COL3[,F_COL4]]]" per row.

QString DefaultMstIniPath(const QString &appFolder);
// Rewrites the sections of the default rows in DefaultMst.ini; other sections stay. False when
// the file cannot be written.
bool WriteDefaultMstIni(const QString &appFolder);

// Appends the default rows of master n (catalogue number) from DefaultMst.ini of the
// application folder (Folders().appFolder). Runs in the caller's transaction, or in one of its
// own when there is none. True also when the master has no defaults.
bool LoadMstDefaults(SqliteDatabase &db, int n);

// Creates the tables of a new master database in the caller's transaction: T_PROPATY, T_VER,
// every master table and their default rows.
bool FillMstDatabase(SqliteDatabase &db);

// Creates QvMST.mdb in the folder unless it is there: T_PROPATY, T_VER, every master table and
// their default rows, in one transaction. The new file is left closed. False when the folder is
// empty or the file could not be made (the user has been told why).
bool CreateMstDatabase(const QString &mstFolder);

// Brings an opened master database up to the catalogue: adds missing masters, extends the
// master tables of files older than 1.0.10, rebuilds the eras of files older than 2019.4.1, and
// restamps the file when anything changed. Each step is one transaction; a failed step is
// reported and leaves the file unstamped.
bool SynchroMstDatabase(SqliteDatabase &db);

// Stamps F_UPDATE of master n's T_PROPATY row with the present time; false when there is no row.
bool TouchMstUpdate(SqliteDatabase &db, int n);
