/*
 * Sorts row numbers rather than rows: each cell is fetched once through the callback and turned
 * into a comparable entry, then the numbers are stably sorted by comparing entries key by key. The
 * caller gets the order and has to move the rows itself.
 */
#include "grid/SpreadSortOrder.h"

#include <QCollator>
#include <QLocale>

#include <algorithm>
#include <numeric>
#include <optional>

namespace {

struct Entry {
    SpreadSortValue::Kind kind = SpreadSortValue::Empty;
    double number = 0;
    std::optional<QCollatorSortKey> text;
};

int compareEntries(const Entry &a, const Entry &b, bool descending) {
    // Handled before the direction is applied, so a descending sort does not bring empty cells to
    // the front.
    if (a.kind == SpreadSortValue::Empty || b.kind == SpreadSortValue::Empty) {
        if (a.kind == b.kind) return 0;
        return a.kind == SpreadSortValue::Empty ? 1 : -1;
    }
    int result = 0;
    if (a.kind != b.kind) result = a.kind == SpreadSortValue::Number ? -1 : 1;
    else if (a.kind == SpreadSortValue::Number) result = a.number < b.number ? -1 : (a.number > b.number ? 1 : 0);
    else result = a.text->compare(*b.text);
    // The direction also reverses the kinds: descending puts texts before numbers.
    return descending ? -result : result;
}

}  // namespace

std::vector<int> SpreadSortOrder(int rowCount, const QList<SpreadSortKey> &keys,
                                 const std::function<SpreadSortValue(int row, int key)> &valueAt) {
    std::vector<int> order(std::max(rowCount, 0));
    std::iota(order.begin(), order.end(), 0);
    if (keys.isEmpty() || order.size() < 2) return order;

    QCollator collator(QLocale(QLocale::Japanese, QLocale::Japan));
    collator.setNumericMode(true);
    // The keys are made once per cell: comparing them is far cheaper than comparing the texts.
    std::vector<std::vector<Entry>> entries(keys.size(), std::vector<Entry>(order.size()));
    for (int k = 0; k < keys.size(); ++k) {
        for (int row = 0; row < rowCount; ++row) {
            // The callback gets the key's position in the list, not its grid column.
            SpreadSortValue value = valueAt(row, k);
            Entry &entry = entries[k][row];
            entry.kind = value.kind;
            entry.number = value.number;
            if (value.kind == SpreadSortValue::Text) entry.text = collator.sortKey(value.text);
        }
    }
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        for (int k = 0; k < keys.size(); ++k) {
            const int result = compareEntries(entries[k][a], entries[k][b], keys[k].descending);
            if (result != 0) return result < 0;
        }
        // Equal on every key: false both ways lets the stable sort keep the old order.
        return false;
    });
    return order;
}
