#pragma once

#include "foundation/FolderSettings.h"

#include <QString>
#include <QStringList>

// The folder steps of start-up, without windows: publishes the application folder, reads the
// folder settings from DefStyle.ini and creates every folder that is missing.
struct StartUpFolderReport {
    bool folderProblem = false;       // a folder could not be made: the folder settings screen is due
    QStringList foldersNotCreated;
    bool masterFolderUsable = false;  // the master database may be created in the master folder
};

class StartUpFolders {
public:
    // appFolder: absolute, ending with "/". Fills *settings.
    static StartUpFolderReport Prepare(const QString &appFolder, const QString &executableName,
                                       FolderSettings *settings);
};
