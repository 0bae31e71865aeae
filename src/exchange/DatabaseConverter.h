#pragma once

#include <QString>

class SourceDatabase;

// Brings a database the predecessor system wrote (Access or SQLite) into a new SQLite file of
// this system. A table our definitions know for the file's kind is created by its definition with
// every column (the source's values as they are, a column the source lacks with its empty value,
// and columns only the source has kept after them); any other table is copied whole, its values
// stored as they are read. Tables of the kind that the source lacks are created empty. The new
// file is filled in one transaction; on failure it is removed, so it is complete or absent.
namespace DatabaseConverter {

// The kind of a database file of this system by its name ("" when none): QvHyoka.mdb "H", ...
QString KindOfFileName(const QString &fileName);

// Writes the converted database to newFile, which must not exist yet. False, with the reason,
// when the source cannot be read or the file cannot be written; newFile is then absent.
bool Convert(const SourceDatabase &source, const QString &kind, const QString &newFile, QString *error);
// The same for a file, opened read only.
bool ConvertFile(const QString &sourcePath, const QString &kind, const QString &newFile, QString *error);

}  // namespace DatabaseConverter
