#include "analysis/CrossTable.h"

namespace {

QHash<QString, int> FirstPositions(const QStringList &titles) {
    QHash<QString, int> positions;
    for (int index = 0; index < titles.size(); ++index)
        if (!positions.contains(titles.at(index))) positions.insert(titles.at(index), index);
    return positions;
}

}  // namespace

CrossTable::CrossTable(const QStringList &rowTitles, const QStringList &columnTitles)
    : rowTitles_(rowTitles),
      columnTitles_(columnTitles),
      rowOf_(FirstPositions(rowTitles)),
      columnOf_(FirstPositions(columnTitles)),
      counts_(size_t(rowTitles.size() + 1) * size_t(columnTitles.size() + 1), 0) {}

bool CrossTable::Count(const QString &rowValue, const QString &columnValue) { return CountAt(RowOf(rowValue), columnValue); }

bool CrossTable::CountAt(int row, const QString &columnValue) {
    const int column = ColumnOf(columnValue);
    if (row < 0 || row >= RowCount() || column < 0) return false;
    const int totalRow = RowCount(), totalColumn = ColumnCount();
    ++counts_[size_t(at(row, column))];
    ++counts_[size_t(at(row, totalColumn))];
    ++counts_[size_t(at(totalRow, column))];
    ++counts_[size_t(at(totalRow, totalColumn))];
    return true;
}

qint64 CrossTable::Cell(int row, int column) const {
    if (row < 0 || row > RowCount() || column < 0 || column > ColumnCount()) return 0;
    return counts_[size_t(at(row, column))];
}
