#pragma once

#include "foundation/FolderSettings.h"

#include <QString>
#include <QStringList>

// The folder steps of start-up, without windows: publishes the application folder, writes the
// default master file, reads the folder settings from DefStyle.ini, creates every folder that is
// missing and the master database when it is.
struct StartUpFolderReport {
    bool folderProblem = false;       // a folder could not be made: the folder settings screen is due
    QStringList foldersNotCreated;
    bool masterFolderUsable = false;  // the master folder exists (or is the bare file name)
};

class StartUpFolders {
public:
    // appFolder: absolute, ending with "/". Fills *settings.
    static StartUpFolderReport Prepare(const QString &appFolder, const QString &executableName,
                                       FolderSettings *settings);
};
