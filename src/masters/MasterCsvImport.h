#pragma once

#include "data/MduDBCom.h"
#include "masters/MasterCsvRun.h"

#include <QList>
#include <QString>

class WizardProgress;

// Master CSV files (as MasterCsvExport writes them) read back into a master database, each
// replacing all rows of its master.
class MasterCsvImport {
public:
    static const QString kFailuresHeading;

    // A file of the folder that names a master, and the master it names.
    struct MasterFile {
        int master = 0;  // catalogue number
        QString path;
    };

    // The files of the folder whose name ends in "csv" (any case) and whose name without its last
    // four characters is a master's Key or TableName, by catalogue number, then name.
    static QList<MasterFile> ListFolder(const QString &folder);
    // The master database of the folder, made with the catalogue's masters when missing; false
    // (the user told why) when it cannot be made or opened.
    static bool OpenDestination(const QString &folder, DatabasePtr &db);
    // Replaces every row of the master (all divisions) by the records of the file, codes,
    // divisions and row numbers as they are, and stamps the master's update time: one
    // transaction, so a file that cannot be read or a record that cannot be stored leaves the
    // master as it was. A line without a code is skipped. False with the reason.
    static bool ImportMaster(SqliteDatabase &db, const MasterFile &file, QString *message);
    // Every file in turn: "<Key> を取り込んでいます..." on the progress line; a failed master
    // stays as it was and the next one goes on.
    static MasterCsvRun Run(SqliteDatabase &db, const QList<MasterFile> &files, WizardProgress &progress);
};
