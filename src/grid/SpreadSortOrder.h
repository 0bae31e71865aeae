#pragma once

#include <QList>
#include <QString>

#include <functional>
#include <vector>

// One key of a row sort: a grid column, ascending or descending.
struct SpreadSortKey {
    long column = 0;
    bool descending = false;
};

// A cell as the sort sees it.
struct SpreadSortValue {
    enum Kind { Empty, Number, Text };
    Kind kind = Empty;
    double number = 0;
    QString text;

    static SpreadSortValue ofNumber(double value) { return {Number, value, {}}; }
    static SpreadSortValue ofText(const QString &value) {
        return value.isEmpty() ? SpreadSortValue{} : SpreadSortValue{Text, 0, value};
    }
};

// The order of rows 0 .. rowCount-1 sorted by the keys in priority order, as a list of the old
// row numbers. Numbers compare by value and come before texts; texts compare in Japanese
// dictionary order (kana by reading, kanji in the order of the Japanese character tables) with
// runs of digits by their value, so 平成9年 comes before 平成15年. Empty cells go last in either
// direction. Rows that compare equal keep their order.
std::vector<int> SpreadSortOrder(int rowCount, const QList<SpreadSortKey> &keys,
                                 const std::function<SpreadSortValue(int row, int key)> &valueAt);
