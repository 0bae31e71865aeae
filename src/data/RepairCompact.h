#pragma once

#include "data/DatabaseCompaction.h"

#include <QString>

// The repair-and-compact command's work on one folder: every file whose name ends in ".MDB" (any
// case) is compacted, and the report lists each file's size before and after.
namespace RepairCompact {

QString Question(const QString &folder);
// What the report adds after a file's sizes: nothing for a compacted file, the rescue's figures
// for a damaged one, the reason when the file was left as it was.
QString Outcome(const CompactionResult &result);
// Compacts the files and returns the text of the closing information box.
QString Run(const QString &folder);

}  // namespace RepairCompact
