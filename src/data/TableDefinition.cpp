#include "data/TableDefinition.h"

TableDefinition::TableDefinition(const char *table, const char *cls, int layoutKind, unsigned memberSet,
                                 std::vector<ColumnDefinition> columnList, std::vector<const char *> secondKeyColumns,
                                 std::vector<IndexDefinition> indexes)
    : tableName(table), className(cls), layout(layoutKind), members(memberSet), columns(std::move(columnList)),
      secondKey(std::move(secondKeyColumns)), extraIndexes(std::move(indexes)) {
    // The first column of a name wins, as a lookup from column 1 upwards finds it.
    for (int i = static_cast<int>(columns.size()); i >= 1; --i) index_.insert(QString::fromLatin1(columns[i - 1].name), i);
}

int TableDefinition::indexOf(const QString &name) const { return index_.value(name, 0); }
