#pragma once

#include "data/TableDefinition.h"

// Every table of the system.
namespace TableDefinitions {
using namespace TableMembers;

const TableDefinition &T_VER();
const TableDefinition &T_JIKEN();
const TableDefinition &T_BAIKYAKU();
const TableDefinition &T_BUKKEN();
const TableDefinition &T_HYOJUN();
const TableDefinition &T_SIKITI();
const TableDefinition &T_KOBETU();
const TableDefinition &T_KENTIKU();
const TableDefinition &T_SHUEKI();
const TableDefinition &T_OPTION();
const TableDefinition &T_TITLE();
const TableDefinition &T_PROPATY();
// The layout that every master table shares; the table name is set per master.
const TableDefinition &T_MST();
}  // namespace TableDefinitions
