#pragma once

#include <QtGlobal>

#include <vector>

// One master as compiled in: texts are UTF-8.
struct MasterCatalogueEntry {
    const char *key;
    const char *tableName;  // empty: the master has no table here
    qint32 kbnMstCode;      // 0 plain list, -1 text master, -2 fixed list, > 0 catalogue number of the parent
    qint32 cols;
    const char *colTitle;
    const char *colLength;
};

// The masters of this system, in catalogue order.
const std::vector<MasterCatalogueEntry> &MasterCatalogueEntries();
// The masters of the appraisal-report system, in its catalogue order.
const std::vector<MasterCatalogueEntry> &HyokaCatalogueEntries();
