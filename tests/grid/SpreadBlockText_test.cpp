#include "grid/SpreadBlockText.h"

#include <gtest/gtest.h>

namespace {

using Block = QList<QStringList>;

TEST(SpreadBlockText, JoinsCellsWithTabsAndRowsWithCrLf) {
    EXPECT_EQ(JoinSpreadBlock({{"a", "b"}, {"c", ""}}), QStringLiteral("a\tb\r\nc\t"));
    EXPECT_EQ(JoinSpreadBlock({{"東京都"}}), QStringLiteral("東京都"));  // one cell: no line end
    EXPECT_EQ(JoinSpreadBlock({}), QString());
}

TEST(SpreadBlockText, QuotesOnlyCellsThatNeedIt) {
    EXPECT_EQ(JoinSpreadBlock({{"a\tb", "line\r\nbreak", "\"quoted\"", "say \"hi\""}}),
              QStringLiteral("\"a\tb\"\t\"line\r\nbreak\"\t\"\"\"quoted\"\"\"\tsay \"hi\""));
}

TEST(SpreadBlockText, SplitsWhatItJoins) {
    const Block blocks[] = {
        {{"a", "b"}, {"c", "d"}},
        {{"", ""}, {"", "x"}},
        {{"a\tb", "multi\r\nline", "\"q\""}},
        {{"1,234.50", "¥1,000", "2024/01/05"}},
        {{"単独"}},
    };
    for (const Block &block : blocks) EXPECT_EQ(SplitSpreadBlock(JoinSpreadBlock(block)), block);
}

TEST(SpreadBlockText, ReadsWhatOtherProgramsPut) {
    const struct {
        const char *text;
        Block expected;
    } cases[] = {
        {"a\tb\r\nc\td\r\n", {{"a", "b"}, {"c", "d"}}},  // a line end after the last row adds none
        {"a\tb\nc\td", {{"a", "b"}, {"c", "d"}}},
        {"a\rb", {{"a"}, {"b"}}},
        {"a\r\n\r\nb", {{"a"}, {""}, {"b"}}},            // an empty line is an empty row
        {"a\t", {{"a", ""}}},
        {"\"open quote\tx", {{"\"open quote", "x"}}},  // never closed: the quote is text
        {"\"ab\"c\td", {{"\"ab\"c", "d"}}},             // closes too early: text as well
        {"\"\"", {{""}}},
    };
    for (const auto &c : cases) EXPECT_EQ(SplitSpreadBlock(QString::fromUtf8(c.text)), c.expected) << c.text;
    EXPECT_TRUE(SplitSpreadBlock(QString()).isEmpty());
}

}  // namespace
