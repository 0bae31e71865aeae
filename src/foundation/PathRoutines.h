#pragma once

#include <QString>

// Path and file routines. Paths use "/" and folder paths end with it.

// A non-empty path gets a trailing "/" unless it has one; trailing blanks are dropped first, as
// the file system would drop them from a folder name.
QString AddPathSeparator(const QString &path);
bool FolderExists(const QString &path);
// True for files and folders alike.
bool FileExists(const QString &path);
// Creates the missing folders from the first existing ancestor down; true when the whole path
// exists at the end. A trailing "/" is no further level.
bool CreateFolderPath(const QString &path);

QString ParentFolder(const QString &path);        // before the last "/", without it
QString LastPathComponent(const QString &path);   // after the last "/"
QString FileNameOf(const QString &path);          // after the last "/"; "" when there is none
QString FolderOf(const QString &path);            // up to and including the last "/"; "" when none
QString StripExtension(const QString &path);      // before the last "."

// Deletes the files matching a pattern such as "/dir/*.tmp"; errors are ignored.
void DeleteFiles(const QString &pattern);
int CountFiles(const QString &folder);
int CountSubfolders(const QString &folder);
