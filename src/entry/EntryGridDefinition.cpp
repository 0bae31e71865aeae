#include "entry/EntryGridDefinition.h"

#include "data/TableDefinitions.h"

const TableDefinition &EntryGridDefinition::RowTable() const {
    if (table == QLatin1String("T_SIKITI")) return TableDefinitions::T_SIKITI();
    return TableDefinitions::T_KENTIKU();
}
