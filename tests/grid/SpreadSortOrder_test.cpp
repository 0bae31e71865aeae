/*
 * Checks the row permutation that SpreadSortOrder returns: entry i of the result is the row,
 * counted from 0, that belongs at position i. The sort sees no table; it asks a callback for the
 * value of a row under a key, so each test answers from a local list.
 */
#include "grid/SpreadSortOrder.h"

#include <gtest/gtest.h>

namespace {

using Value = SpreadSortValue;

std::vector<int> sortColumn(const QList<Value> &column, bool descending = false) {
    return SpreadSortOrder(int(column.size()), {{1, descending}}, [&](int row, int) { return column.at(row); });
}

TEST(SpreadSortOrder, NumbersByValueBeforeTextsAndEmptyCellsLastBothWays) {
    const QList<Value> column = {Value::ofText("b"), Value(), Value::ofNumber(10), Value::ofNumber(-2.5),
                                 Value::ofText("a"), Value::ofNumber(9)};
    // Rows 3, 5 and 2 hold -2.5, 9 and 10, rows 4 and 0 the texts a and b, and row 1 is empty.
    // Descending reverses the first five but leaves row 1 at the end.
    EXPECT_EQ(sortColumn(column), (std::vector<int>{3, 5, 2, 4, 0, 1}));
    EXPECT_EQ(sortColumn(column, true), (std::vector<int>{0, 4, 2, 5, 3, 1}));
}

TEST(SpreadSortOrder, TextsInJapaneseOrderWithDigitRunsByValue) {
    const struct {
        QStringList texts;  // in the expected order
    } cases[] = {
        {{"平成9年(ケ)12", "平成15年(ケ)3", "平成15年(ケ)100"}},
        {{"あおば", "いずみ", "うえの"}},
        {{"アオバ", "いずみ", "ウエノ"}},            // kana by reading, whatever the script
        {{"赤坂", "浅草", "池袋"}},                  // kanji in table order: 赤 セキ, 浅 セン, 池 チ
        {{"2", "10", "100"}},                        // texts of digits compare by value
        {{"A1", "a2", "B1"}},
    };
    for (const auto &c : cases) {
        QList<Value> column;
        // The texts go in backwards, so a sort that did nothing would give 0, 1, 2 and fail
        // against 2, 1, 0.
        for (qsizetype i = c.texts.size() - 1; i >= 0; --i) column.append(Value::ofText(c.texts.at(i)));
        std::vector<int> expected;
        for (int i = int(c.texts.size()) - 1; i >= 0; --i) expected.push_back(i);
        EXPECT_EQ(sortColumn(column), expected) << c.texts.join(u',').toStdString();
    }
}

TEST(SpreadSortOrder, LaterKeysBreakTiesAndEqualRowsKeepTheirOrder) {
    // columns 1 ward, 2 amount; 港 (コウ) comes before 千 (セン) in the character tables
    const QList<QPair<QString, double>> rows = {
        {"港区", 300}, {"千代田区", 100}, {"港区", 500}, {"千代田区", 100}, {"港区", 300},
    };
    auto sorted = [&](const QList<SpreadSortKey> &keys) {
        // The callback's second argument is an index into keys, not a column number.
        return SpreadSortOrder(int(rows.size()), keys, [&](int row, int key) {
            return keys.at(key).column == 1 ? Value::ofText(rows.at(row).first) : Value::ofNumber(rows.at(row).second);
        });
    };
    EXPECT_EQ(sorted({{1, false}, {2, true}}), (std::vector<int>{2, 0, 4, 1, 3}));
    EXPECT_EQ(sorted({{1, true}, {2, false}}), (std::vector<int>{1, 3, 0, 4, 2}));
    EXPECT_EQ(sorted({{2, false}, {1, true}}), (std::vector<int>{1, 3, 0, 4, 2}));
    // Rows 0 and 4 tie at 300 and rows 1 and 3 at 100; descending must not reverse them.
    EXPECT_EQ(sorted({{2, true}}), (std::vector<int>{2, 0, 4, 1, 3}));
    EXPECT_EQ(sorted({}), (std::vector<int>{0, 1, 2, 3, 4}));
    EXPECT_TRUE(SpreadSortOrder(0, {{1, false}}, [](int, int) { return Value(); }).empty());
}

}  // namespace
