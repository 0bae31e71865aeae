#pragma once

#include "maintenance/BackupSet.h"

#include <QString>

#include <functional>

struct RestoreRequest {
    QString sourceFolder;  // holds <base>.LST and the first piece (later pieces disk by disk)
    QString targetFolder;  // the folder the set's files replace
    QString base;
    QString appFolder;     // holds the work folder "RestBack" and the fallback Trash/
};

// The questions a restore asks; a missing answer goes on.
struct RestoreQuestions {
    // The target holds files that the restored ones will replace; false cancels.
    std::function<bool(const QString &target)> replaceExisting;
    // Disk number (2, 3, …) to insert into the source folder's drive; false cancels.
    std::function<bool(int disk)> nextDisk;
};

// Reads a backup set back: every piece is collected into the work folder, joined and unpacked
// into a staging folder there with every CRC checked; only a whole, sound set replaces the
// target's files (the old ones go to the trash). Anything short of that leaves the target as it
// was.
class RestoreJob {
public:
    static QString WorkFolder(const QString &appFolder);
    static BackupSet::Outcome Run(const RestoreRequest &request, const RestoreQuestions &questions, QString *message);
};
