#pragma once

#include "foundation/ErrorInfo.h"
#include "foundation/clsOption.h"

#include <QString>

// The digit settings of a data folder in T_OPTION of its Options.mdb.

// Defaults first; then the rows of the folder's settings with the given link and property codes
// (the system uses 0 and 0). A folder without Options.mdb keeps the defaults. False, with the
// defaults, when the folder's settings could not be read (held by another program, damaged).
bool LoadOptions(clsOption &options, const QString &folder, qint32 linkCode = 0, qint32 propertyCode = 0,
                 ErrorInfo *error = nullptr);
