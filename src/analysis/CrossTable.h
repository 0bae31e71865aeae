#pragma once

#include <QByteArrayView>
#include <QString>
#include <QStringList>

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

// Sale groups counted by the values of two of their items: one row per row title, one column per
// column title, and a row and a column of totals. A value is found by the first title equal to it,
// in constant time; a group whose values are not among the titles is not counted.
class CrossTable {
public:
    CrossTable() = default;
    CrossTable(const QStringList &rowTitles, const QStringList &columnTitles);

    // Counts one group; false when it is left out.
    bool Count(const QString &rowValue, const QString &columnValue);
    // The same for values as the database gives them (UTF-8, NULL as empty): no string is made
    // per group.
    bool Count(QByteArrayView rowValue, QByteArrayView columnValue);
    // The same for a group whose row is known by position (from 0).
    bool CountAt(int row, QByteArrayView columnValue);

    int RowCount() const { return int(rowTitles_.size()); }
    int ColumnCount() const { return int(columnTitles_.size()); }
    const QStringList &RowTitles() const { return rowTitles_; }
    const QStringList &ColumnTitles() const { return columnTitles_; }
    // Rows and columns from 0; RowCount() is the row of totals, ColumnCount() the column of totals.
    qint64 Cell(int row, int column) const;
    // The position of the first title equal to a value; -1 for none.
    int RowOf(const QString &value) const { return positionOf(rowOf_, value.toUtf8()); }
    int ColumnOf(const QString &value) const { return positionOf(columnOf_, value.toUtf8()); }

    // Titles by their UTF-8 bytes, looked up with a view of the database's bytes.
    struct Utf8Hash {
        using is_transparent = void;
        size_t operator()(std::string_view text) const { return std::hash<std::string_view>()(text); }
    };
    using Positions = std::unordered_map<std::string, int, Utf8Hash, std::equal_to<>>;

private:
    qsizetype at(int row, int column) const { return qsizetype(row) * (columnTitles_.size() + 1) + column; }
    static int positionOf(const Positions &positions, QByteArrayView value);

    QStringList rowTitles_, columnTitles_;
    Positions rowOf_, columnOf_;
    std::vector<qint64> counts_;
};
