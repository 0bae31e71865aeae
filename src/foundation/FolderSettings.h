#pragma once

#include <QString>

// The process-wide folders. Every non-empty path ends with "/".
struct FolderSettings {
    QString appFolder;    // holds DefStyle.ini, WindowPos.ini, Frm.Ini, DefaultMst.ini and the folders below
    QString rootFolder;   // the data folders lie under it
    QString datFolder;    // the current data folder, empty until one is chosen
    QString mstFolder;    // holds the master database
    QString tmpFolder;    // work files of the import wizards
    QString trashFolder;  // what lies here counts as deleted

    QString defStyleIni() const { return appFolder + QStringLiteral("DefStyle.ini"); }
    QString defaultMstFolder() const { return appFolder + QStringLiteral("Mst"); }
};

FolderSettings &Folders();
