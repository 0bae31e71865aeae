#pragma once

#include "data/MduDBCom.h"
#include "masters/MasterCsvRun.h"

#include <QList>
#include <QString>

class WizardProgress;

// Masters written out as CSV files, one per master, named "<Key>.csv": the 13 columns of the
// master table (F_CODE, F_KBN, F_ROW, F_COL1 .. F_COL10) of every row, by F_KBN, F_ROW, F_COL1,
// in the shared CP932 line format.
class MasterCsvExport {
public:
    static const QString kNoSourceMessage;
    // Line of the failures' message above the failures.
    static const QString kFailuresHeading;

    // The catalogue numbers of the masters whose Key holds at least one of the words of the
    // search (separated by half-width spaces), in catalogue order; every master for no words.
    static QList<int> ListMasters(const QString &search = QString());
    // The master database of a folder, opened read only and never made; false with
    // kNoSourceMessage when it is not there or cannot be opened.
    static bool OpenSource(const QString &folder, DatabasePtr &db, QString *message);
    // "<folder>/<Key>.csv".
    static QString FileOf(const QString &folder, int master);
    // Writes one master's file whole, or leaves no file (an older file of that name stays);
    // false with the reason, naming the master.
    static bool ExportMaster(SqliteDatabase &db, int master, const QString &folder, QString *message);
    // Every master in turn: "<Key> を出力しています..." on the progress line; a failed master is
    // noted and the next one goes on.
    static MasterCsvRun Run(SqliteDatabase &db, const QList<int> &masters, const QString &folder, WizardProgress &progress);
};
