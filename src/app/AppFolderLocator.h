#pragma once

#include <QString>
#include <QStringList>

// Where the application folder is: "--app-folder DIR" (or "--app-folder=DIR") on the command
// line, else the environment variable QUORVEL_HOME, else the per-user data folder. The result
// is absolute and ends with "/".
QString LocateAppFolder(const QStringList &arguments);
