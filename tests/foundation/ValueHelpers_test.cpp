/*
 * Checks the conversions that turn loosely typed values into numbers, empty strings and separated
 * lists. Missing values become 0 in a numeric context and an empty string in a text context. Each
 * test stands alone and shares no state.
 */
#include "foundation/ValueHelpers.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Commas and blanks are skipped rather than ending the number, so " -1 2.5" reads as -12.5. An
// exponent counts only when digits follow it: "1e" gives 1. A true boolean is -1, not 1.
TEST(ValueHelpers, ToNumberReadsTheLeadingNumericPart) {
    const struct {
        QVariant value;
        double expected;
    } cases[] = {
        {QVariant(), 0},
        {QString(), 0},
        {QStringLiteral("1,234"), 1234},
        {QStringLiteral("12abc"), 12},
        {QStringLiteral("abc"), 0},
        {QStringLiteral(" -1 2.5"), -12.5},
        {QStringLiteral("1.5e3x"), 1500},
        {QStringLiteral("1e"), 1},
        {3.25, 3.25},
        {true, -1},
    };
    for (const auto &c : cases) EXPECT_DOUBLE_EQ(ToNumber(c.value), c.expected) << c.value.toString().toStdString();
}

// "0,5" shows the order: the zero test stops at the comma and sees 0, so the result is empty,
// although without the comma the text would read as 5.
TEST(ValueHelpers, NumberOrEmptyTestsZeroBeforeRemovingCommas) {
    EXPECT_EQ(NumberOrEmpty(QVariant()), QVariant(QString()));
    EXPECT_EQ(NumberOrEmpty(QStringLiteral("0")), QVariant(QString()));
    EXPECT_EQ(NumberOrEmpty(QStringLiteral("0,5")), QVariant(QString()));
    EXPECT_EQ(NumberOrEmpty(QStringLiteral("12")), QVariant(12.0));
    EXPECT_EQ(NumberOrEmpty(QStringLiteral("1,234")), QVariant(1234.0));
}

TEST(ValueHelpers, NullToEmptyAndSeparators) {
    EXPECT_EQ(NullToEmpty(QVariant()), QVariant(QString()));
    EXPECT_EQ(NullToEmpty(5), QVariant(5));
    EXPECT_EQ(AppendWithSeparator(QString(), QStringLiteral(",")), QString());
    // The separator is added only to a list that already has text, so a loop can append items
    // without a special case for the first one.
    QString list = AppendWithSeparator(QString(), QStringLiteral(",")) + QStringLiteral("a");
    list = AppendWithSeparator(list, QStringLiteral(",")) + QStringLiteral("b");
    EXPECT_EQ(list, QStringLiteral("a,b"));
    EXPECT_EQ(PrefixWithSeparator(QStringLiteral("x"), QStringLiteral(" ")), QStringLiteral(" x"));
    EXPECT_EQ(PrefixWithSeparator(QString(), QStringLiteral(" ")), QString());
    // The result is the last valid index, not the size, hence -1 for an empty container.
    EXPECT_EQ(UpperBound(std::vector<int>{}), -1);
    EXPECT_EQ(UpperBound(QStringList{QStringLiteral("a"), QStringLiteral("b")}), 1);
}

}  // namespace
