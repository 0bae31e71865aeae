#include "foundation/EraDate.h"

#include <gtest/gtest.h>

namespace {

// The era master as a new installation writes it.
const QList<EraRow> kDefaultEras = {
    {QStringLiteral("令和"), QStringLiteral("20190501")},
    {QStringLiteral("平成"), QStringLiteral("19890108")},
    {QStringLiteral("昭和"), QStringLiteral("19261225")},
};

TEST(EraDate, ConvertsToWesternDates) {
    const struct {
        const char *era;
        int year, month, day;
        const char *expected;
    } cases[] = {
        {"令和", 1, 5, 1, "2019/05/01"},
        {"平成", 31, 4, 30, "2019/04/30"},
        {"平成", 1, 1, 8, "1989/01/08"},
        {"昭和", 64, 1, 7, "1989/01/07"},
        {"昭和", 1, 12, 25, "1926/12/25"},
        {"令和", 1, 1, 1, "2019/01/01"},     // before the era began: not checked
        {"平成", 31, 5, 1, "2019/05/01"},    // a day of the next era: not checked either
        {"令和", 2, 2, 30, "2020/02/30"},    // an impossible day is kept
        {"令和", 2, 123, 5, "2020/123/05"},  // so is a month of three digits
        {"明治", 45, 7, 30, "0044/07/30"},   // not in the list: counted from year 0
        {"令和 ", 1, 5, 1, "0000/05/01"},    // names compare exactly
        {"令和", 0, 5, 1, ""},
        {"令和", 1, 0, 1, ""},
        {"令和", 1, 5, 0, ""},
        {"", 1, 5, 1, ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(EraToWesternDate(&kDefaultEras, QString::fromUtf8(c.era), c.year, c.month, c.day),
                  QString::fromUtf8(c.expected))
            << c.era << c.year << "/" << c.month << "/" << c.day;
}

TEST(EraDate, WithoutAnEraListNothingConverts) {
    EXPECT_EQ(EraToWesternDate(nullptr, QStringLiteral("令和"), 1, 5, 1), QString());
    EXPECT_EQ(EraToWesternYear(nullptr, QStringLiteral("令和"), 1), 0);
    // An empty master is a list all the same: every era counts from year 0.
    const QList<EraRow> none;
    EXPECT_EQ(EraToWesternDate(&none, QStringLiteral("令和"), 3, 4, 5), QStringLiteral("0002/04/05"));
}

TEST(EraDate, ANewEraIsARowOfTheList) {
    QList<EraRow> eras = kDefaultEras;
    eras.prepend({QStringLiteral("新元号"), QStringLiteral("20400301")});
    EXPECT_EQ(EraToWesternDate(&eras, QStringLiteral("新元号"), 2, 3, 1), QStringLiteral("2041/03/01"));
    EXPECT_EQ(EraToWesternYear(&eras, QStringLiteral("新元号"), 2), 2041);
    // The first matching row counts.
    eras.append({QStringLiteral("令和"), QStringLiteral("20200101")});
    EXPECT_EQ(EraToWesternYear(&eras, QStringLiteral("令和"), 2), 2020);
}

TEST(EraDate, YearOnlyConversion) {
    EXPECT_EQ(EraToWesternYear(&kDefaultEras, QStringLiteral("平成"), 10), 1998);
    EXPECT_EQ(EraToWesternYear(&kDefaultEras, QStringLiteral("明治"), 45), 44);
    EXPECT_EQ(EraToWesternYear(&kDefaultEras, QString(), 10), 0);
    EXPECT_EQ(EraToWesternYear(&kDefaultEras, QStringLiteral("平成"), 0), 0);
}

TEST(EraDate, FormatsEraYears) {
    const struct {
        int year;
        const char *format;
        const char *expected;
    } cases[] = {
        {1, "", "元"}, {1, "#", "元"}, {0, "#", ""},  {0, "", "0"},
        {31, "", "31"}, {31, "#", "31"}, {5, "00", "05"}, {-2, "", "-2"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(FormatEraYear(c.year, QString::fromUtf8(c.format)), QString::fromUtf8(c.expected))
            << c.year << " " << c.format;
}

TEST(EraDate, FormatsEraDatesForDisplay) {
    const struct {
        const char *era;
        int year, month, day;
        const char *expected;
    } cases[] = {
        {"令和", 1, 5, 1, "令和 元年 5月 1日"},
        {"平成", 31, 12, 25, "平成31年12月25日"},
        {"令和", 3, 0, 0, "令和 3年  月  日"},
        {" 平成　", 8, 10, 2, "平成 8年10月 2日"},  // the era name is trimmed
        {"昭和", 100, 1, 1, "昭和00年 1月 1日"},    // only the last two characters are kept
        {"", 0, 0, 0, ""},
        {"", 5, 0, 0, " 5年  月  日"},
        {"令和", 0, 0, 0, "令和  年  月  日"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(FormatEraDate(QString::fromUtf8(c.era), c.year, c.month, c.day), QString::fromUtf8(c.expected))
            << c.era << c.year << "/" << c.month << "/" << c.day;
}

}  // namespace
