/*
 * Builds the lookup tables of a table definition once, at construction, so that a column's number,
 * type name and type code are found later without scanning the column list.
 */
#include "data/TableDefinition.h"

TableDefinition::TableDefinition(const char *table, const char *cls, int layoutKind, unsigned memberSet,
                                 std::vector<ColumnDefinition> columnList, std::vector<const char *> secondKeyColumns,
                                 std::vector<IndexDefinition> indexes)
    : tableName(table), className(cls), layout(layoutKind), members(memberSet), columns(std::move(columnList)),
      secondKey(std::move(secondKeyColumns)), extraIndexes(std::move(indexes)) {
    // The first column of a name wins, as a lookup from column 1 upwards finds it.
    for (int i = static_cast<int>(columns.size()); i >= 1; --i) index_.insert(QString::fromLatin1(columns[i - 1].name), i);
    // Made by the first definition constructed and shared by the later ones. Keys match exactly,
    // including case.
    static const QHash<QString, int> codes = {
        {QStringLiteral("Boolean"), 1}, {QStringLiteral("Byte"), 2},     {QStringLiteral("Integer"), 3},
        {QStringLiteral("Long"), 4},    {QStringLiteral("Currency"), 5}, {QStringLiteral("Single"), 6},
        {QStringLiteral("Double"), 7},  {QStringLiteral("Date"), 8},     {QStringLiteral("String"), 10},
        {QStringLiteral("Memo"), 12},
    };
    // Both lists grow in step with columns: entry 0 describes column number 1. A column added to
    // columns after construction would be missing from them and from index_.
    for (const ColumnDefinition &column : columns) {
        typeNames.push_back(QString::fromLatin1(column.type));
        typeCodes.push_back(codes.value(typeNames.back(), 0));
    }
}

int TableDefinition::indexOf(const QString &name) const { return index_.value(name, 0); }
