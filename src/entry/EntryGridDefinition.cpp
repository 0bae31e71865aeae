/*
 * Resolves the names in a grid's definition: its table name to a table definition, with T_KENTIKU
 * for every name not tested, and column names to grid columns.
 */
#include "entry/EntryGridDefinition.h"

#include "data/TableDefinitions.h"

const TableDefinition &EntryGridDefinition::RowTable() const {
    if (table == QLatin1String("T_SIKITI")) return TableDefinitions::T_SIKITI();
    if (table == QLatin1String("T_HYOJUN")) return TableDefinitions::T_HYOJUN();
    return TableDefinitions::T_KENTIKU();
}

int EntryGridDefinition::GridColumnOf(const QString &column) const {
    for (size_t index = 0; index < columns.size(); ++index)
        if (!column.isEmpty() && columns[index].column == column) return int(index) + 1;
    return 0;
}
