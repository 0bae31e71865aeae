#pragma once

#include <QString>

// The repair-and-compact command's work on one folder: every file whose name ends in ".MDB" (any
// case) is compacted, and the report lists each file's size before and after.
namespace RepairCompact {

QString Question(const QString &folder);
// Compacts the files and returns the text of the closing information box.
QString Run(const QString &folder);

}  // namespace RepairCompact
