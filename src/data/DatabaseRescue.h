#pragma once

#include "data/RescueReport.h"

#include <QString>

// Reads every row that can still be read from a damaged database file into a new file at the
// target path (replaced when it exists): the tables as the damaged file declares them, each
// table's rows by code, past unreadable pages, then the indexes rebuilt from the rows. The
// damaged file is only read. A truncated file is read as far as it goes.
RescueReport RescueDatabase(const QString &damagedPath, const QString &targetPath);
