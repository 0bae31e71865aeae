#pragma once

#include <QString>

// The numbered data folders: application folder + "Dat/" + the number in four digits. The
// title database of "Dat/" itself is the catalogue, one T_TITLE row per folder.
namespace DataFolders {

constexpr int kLastFolderNumber = 9999;

QString DatRoot();
QString FolderPath(int number);
// A folder as a command line names it: a number is that data folder, anything else a path
// (relative to the working folder), ending with "/".
QString FromArgument(const QString &given);

// Makes folder n with its case and title databases, and its catalogue row when missing.
// False, with the reason in *error, when any of it fails.
bool Create(int number, QString *error = nullptr);

}  // namespace DataFolders
