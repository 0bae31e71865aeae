/*
 * Counts value pairs in one flat array that has an extra row and column for totals. The
 * constructor indexes the titles by their UTF-8 bytes, Count turns both values into positions, and
 * CountAt adds to the cell and its totals together, so the totals need no later pass.
 */
#include "analysis/CrossTable.h"

namespace {

CrossTable::Positions FirstPositions(const QStringList &titles) {
    CrossTable::Positions positions;
    // try_emplace keeps the first position of a repeated title: A, B, A gives A=0 and B=1, and
    // position 2 stays at zero.
    for (int index = 0; index < titles.size(); ++index) positions.try_emplace(titles.at(index).toUtf8().toStdString(), index);
    return positions;
}

}  // namespace

CrossTable::CrossTable(const QStringList &rowTitles, const QStringList &columnTitles)
    : rowTitles_(rowTitles),
      columnTitles_(columnTitles),
      rowOf_(FirstPositions(rowTitles)),
      columnOf_(FirstPositions(columnTitles)),
      counts_(size_t(rowTitles.size() + 1) * size_t(columnTitles.size() + 1), 0) {}

int CrossTable::positionOf(const Positions &positions, QByteArrayView value) {
    const auto found = positions.find(std::string_view(value.data(), size_t(value.size())));
    return found == positions.end() ? -1 : found->second;
}

bool CrossTable::Count(const QString &rowValue, const QString &columnValue) { return Count(QByteArrayView(rowValue.toUtf8()), QByteArrayView(columnValue.toUtf8())); }

bool CrossTable::Count(QByteArrayView rowValue, QByteArrayView columnValue) { return CountAt(positionOf(rowOf_, rowValue), columnValue); }

bool CrossTable::CountAt(int row, QByteArrayView columnValue) {
    const int column = positionOf(columnOf_, columnValue);
    // A row equal to RowCount() is refused because it is the totals row.
    if (row < 0 || row >= RowCount() || column < 0) return false;
    const int totalRow = RowCount(), totalColumn = ColumnCount();
    // With 3 rows and 2 columns, a group at row 1, column 0 raises indexes 3, 5, 9 and 11.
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
