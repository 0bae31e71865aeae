#pragma once

#include "foundation/ErrorInfo.h"

#include <QString>

// Loads a CSV set as it stands, codes included, into a case database made anew for it (the
// scratch database of the import wizard, "QvHyoka.mdb" in the Tmp folder), from which the chosen
// cases are then copied. Files of the set that are missing load nothing; a line that cannot be
// stored (a code already loaded) is skipped and counted.
class CsvCaseSetLoader {
public:
    struct Report {
        int loaded = 0;   // rows
        int skipped = 0;  // lines
    };

    // The folder of the scratch database: the application's Tmp folder.
    static QString ScratchFolder();
    // Deletes the scratch database of scratchFolder, makes it anew and loads the set of csvFolder
    // in one transaction. A missing csvFolder leaves an empty database (true).
    static bool Load(const QString &csvFolder, const QString &scratchFolder, Report *report, ErrorInfo *error = nullptr);
};
