#pragma once

#include "data/TableDefinition.h"

#include <QString>

#include <vector>

// The eight tables that hold a case and everything hanging on it, as the CSV set and the case
// copy walk them: the case, its sale groups, standard lots, properties, individual factors,
// construction lines, income rows and condominium sites. Each detail table points at its case
// with F_LINK_CODE.
namespace CaseExchangeTables {

// T_JIKEN, T_BAIKYAKU, T_HYOJUN, T_BUKKEN, T_KOBETU, T_KENTIKU, T_SHUEKI, T_SIKITI.
const std::vector<const TableDefinition *> &InOrder();
// The file of a table in a CSV set: "T_JIKEN.csv".
QString FileName(const TableDefinition &table);

}  // namespace CaseExchangeTables
