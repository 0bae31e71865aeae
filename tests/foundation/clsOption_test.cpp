/*
 * Pins down the option table that tells calculations how to round a named quantity. A row is
 * reached through OptionItem, by number from 1 or by name, and both ways lead to the same stored
 * values. RoundKeta, MaxValue, MinValue and FormatString are derived from the row's digit class
 * and digit count, and callers hand Round and RoundKeta together to RoundValue. Setters and
 * SetItem change a row, SetDefault restores the table, and CurrentOptions gives access to one
 * shared instance.
 */
#include "foundation/clsOption.h"
#include "foundation/RoundValue.h"

#include <gtest/gtest.h>

namespace {

// The position in this table is the item number, so inserting or reordering a row shifts the
// numbers that later tests use, such as 11 for 市場性修正率 and 17 for 還元利回り.
TEST(clsOption, DefaultItems) {
    const struct {
        const char *naiyo;
        long settei;
        int ketaKbn;
        long keta;
        long round;
        int waseki;
    } defaults[] = {
        {"標準価格", -1, 1, 3, 3, 0},           {"建付地価格", -1, 0, 3, 0, 0},
        {"建物の価格", -1, 0, 3, 0, 0},         {"借地価格", -1, 0, 3, 0, 0},
        {"取引価格", -1, 0, 0, 0, 0},           {"評価額", -1, 0, 3, 0, 0},
        {"収益価格", -1, 0, 3, 0, 0},           {"時点修正率", -1, 2, 1, 0, 0},
        {"個別格差", -1, 2, 2, 0, 0},           {"建付減価", -1, 2, 2, 0, 0},
        {"市場性修正率", 1, 2, 2, 0, 0},        {"建物現価率", -1, 2, 2, 0, 0},
        {"耐用年数", -1, 2, 1, 0, 0},           {"観察減価", -1, 2, 0, 0, 0},
        {"残価率", -1, 2, 0, 0, 0},             {"競売市場性修正率", -1, 2, 2, 0, 0},
        {"還元利回り", -1, 2, 1, 0, 0},         {"事情補正", -1, 2, 0, 0, -1},
        {"収益総費用割合", -1, 2, 2, 0, 0},     {"復帰価格", -1, 1, 3, 3, 0},
        {"敷地利用権価格", -1, 0, 3, 0, 0},
    };
    // No SetDefault call is needed: a newly constructed object already holds the defaults.
    const clsOption options;
    ASSERT_EQ(options.ArrayCount(), 21);
    int number = 0;
    for (const auto &d : defaults) {
        ++number;
        EXPECT_EQ(options.Naiyo(number), QString::fromUtf8(d.naiyo)) << number;
        // Addressing by name reaches the same item as by number.
        for (const OptionItem &item : {OptionItem(number), OptionItem(d.naiyo)}) {
            EXPECT_EQ(options.Settei(item), d.settei) << d.naiyo;
            EXPECT_EQ(options.KetaKbn(item), d.ketaKbn) << d.naiyo;
            EXPECT_EQ(options.Keta(item), d.keta) << d.naiyo;
            EXPECT_EQ(options.Round(item), d.round) << d.naiyo;
            EXPECT_EQ(options.Waseki(item), d.waseki) << d.naiyo;
        }
    }
}

// Only digit class 2 counts decimals: its digit count is negated for RoundKeta and sets the
// decimals of the limits and the format. With 2 digits, 個別格差 gives -2, a limit ending in .99 and
// two zeros after the point. Classes 0 and 1 pass the digit count on unchanged and keep
// whole-number limits.
TEST(clsOption, DerivedMembersFollowTheDigitClass) {
    const struct {
        const char *naiyo;
        long roundKeta;
        double maxValue;
        const char *format;
    } cases[] = {
        {"標準価格", 3, 999999999999.0, "###,###,##0"},           // significant digits
        {"取引価格", 0, 999999999999.0, "###,###,##0"},           // units
        {"還元利回り", -1, 999999999999.9, "###,###,##0.0"},
        {"個別格差", -2, 999999999999.99, "###,###,##0.00"},
        {"観察減価", 0, 999999999999.0, "###,###,##0"},           // decimal class, no decimals
    };
    const clsOption options;
    for (const auto &c : cases) {
        EXPECT_EQ(options.RoundKeta(c.naiyo), c.roundKeta) << c.naiyo;
        EXPECT_EQ(options.MaxValue(c.naiyo), c.maxValue) << c.naiyo;
        EXPECT_EQ(options.MinValue(c.naiyo), -c.maxValue) << c.naiyo;
        EXPECT_EQ(options.FormatString(c.naiyo), QString::fromUtf8(c.format)) << c.naiyo;
    }
}

TEST(clsOption, CallersRoundANamedQuantity) {
    const clsOption options;
    // Both arguments must come from the same item, because the rounding kind decides how the digit
    // argument is read. Kind 3 with 3 keeps three leading digits, so 123456 becomes 123000; kind 0
    // with 3 rounds to thousands, so 98765432 becomes 98765000. With -1 kind 0 keeps one decimal,
    // and 5.25 goes up to 5.3.
    auto round = [&](double value, const char *naiyo) {
        return RoundValue(value, options.Round(naiyo), options.RoundKeta(naiyo));
    };
    EXPECT_EQ(round(123456, "標準価格"), 123000);
    EXPECT_EQ(round(98765432, "評価額"), 98765000);
    EXPECT_EQ(round(5.25, "還元利回り"), 5.3);
    EXPECT_EQ(round(1234.5, "取引価格"), 1235);
}

TEST(clsOption, UnknownItemsReportAnErrorOnReadAndAreIgnoredOnWrite) {
    clsOption options;
    // Names must match exactly, so a trailing blank makes a known name unknown. The numbers 0 and
    // 22 lie just outside 1 to 21.
    for (const OptionItem &item : {OptionItem("無い項目"), OptionItem("還元利回り "), OptionItem(0), OptionItem(22)}) {
        bool ok = true;
        EXPECT_EQ(options.Keta(item, &ok), 0);
        EXPECT_FALSE(ok);
        // The flag is set back to true before each read, so that every accessor has to clear it by
        // itself.
        ok = true;
        EXPECT_EQ(options.Naiyo(item, &ok), QString());
        EXPECT_FALSE(ok);
        ok = true;
        EXPECT_EQ(options.MaxValue(item, &ok), 0.0);
        EXPECT_FALSE(ok);
        ok = true;
        EXPECT_EQ(options.FormatString(item, &ok), QString());
        EXPECT_FALSE(ok);
        // Writes have no error flag. That they did not land in some other row is checked by the
        // search for "x" at the end.
        options.SetKeta(item, 9);
        options.SetNaiyo(item, QStringLiteral("x"));
    }
    // Starting from false proves that a successful read sets the flag, rather than leaving it
    // alone.
    bool ok = false;
    EXPECT_EQ(options.Keta(21, &ok), 3);
    EXPECT_TRUE(ok);
    EXPECT_EQ(options.FormatString("還元利回り", &ok), QStringLiteral("###,###,##0.0"));
    EXPECT_TRUE(ok);
    for (int number = 1; number <= options.ArrayCount(); ++number) EXPECT_NE(options.Naiyo(number), QStringLiteral("x"));
}

TEST(clsOption, WritesAndSetDefault) {
    clsOption options;
    // Values are written by name and read by number, or the reverse, to show that both address one
    // row. Class 0 with 4 digits turns the RoundKeta of item 17 from -1 into 4 and takes the
    // decimal out of its format.
    options.SetKetaKbn("還元利回り", 0);
    options.SetKeta("還元利回り", 4);
    options.SetRound(17, 3);
    options.SetSettei(11, 0);
    options.SetWaseki("個別格差", 1);
    EXPECT_EQ(options.RoundKeta(17), 4);
    EXPECT_EQ(options.Round("還元利回り"), 3);
    EXPECT_EQ(options.FormatString(17), QStringLiteral("###,###,##0"));
    EXPECT_EQ(options.Settei("市場性修正率"), 0);
    EXPECT_EQ(options.Waseki(9), 1);

    // A renamed item is found by its new name only.
    options.SetNaiyo(1, QStringLiteral("新しい名前"));
    EXPECT_EQ(options.Keta("新しい名前"), 3);
    bool ok = true;
    options.Keta("標準価格", &ok);
    EXPECT_FALSE(ok);

    options.SetDefault();
    EXPECT_EQ(options.Naiyo(1), QStringLiteral("標準価格"));
    EXPECT_EQ(options.RoundKeta("還元利回り"), -1);
    EXPECT_EQ(options.Round(17), 0);
    EXPECT_EQ(options.Waseki(9), 0);
}

// Both ways of writing a rounding kind, the single setter and the whole row, have to apply the
// same lower limit of 0.
TEST(clsOption, ANegativeRoundingKindReadsAsZero) {
    clsOption options;
    options.SetRound(1, -3);
    EXPECT_EQ(options.Round(1), 0);
    options.SetItem(2, QStringLiteral("建付地価格"), -1, 0, 3, -3, 0);
    EXPECT_EQ(options.Round("建付地価格"), 0);
}

TEST(clsOption, SetItemFillsARowAsStored) {
    clsOption options;
    // The values after the name are setting, digit class, digits, rounding kind and the last flag.
    // Class 2 with 3 digits yields a RoundKeta of -3 and a maximum with three decimals.
    options.SetItem(17, QStringLiteral("還元利回り"), -1, 2, 3, 1, 0);
    EXPECT_EQ(options.RoundKeta("還元利回り"), -3);
    EXPECT_EQ(options.Round("還元利回り"), 1);
    EXPECT_EQ(options.MaxValue("還元利回り"), 999999999999.999);

    // Null columns read 0 and ""; texts by their leading number.
    options.SetItem(5, QVariant(), QVariant(), QStringLiteral("2"), QStringLiteral("1,0"), QString(), QVariant());
    EXPECT_EQ(options.Naiyo(5), QString());
    EXPECT_EQ(options.Settei(5), 0);
    EXPECT_EQ(options.KetaKbn(5), 2);
    // The comma is dropped before reading, so "1,0" is 10, not 1.
    EXPECT_EQ(options.Keta(5), 10);
    EXPECT_EQ(options.Round(5), 0);

    // Rows outside 1 .. 21 change nothing.
    const clsOption defaults;
    for (int row : {0, -1, 22}) options.SetItem(row, QStringLiteral("x"), 5, 5, 5, 5, 5);
    for (int number = 1; number <= 21; ++number) {
        // Rows 5 and 17 were changed on purpose above and no longer match the defaults.
        if (number == 5 || number == 17) continue;
        EXPECT_EQ(options.Naiyo(number), defaults.Naiyo(number));
        EXPECT_EQ(options.Keta(number), defaults.Keta(number));
        EXPECT_EQ(options.Round(number), defaults.Round(number));
    }
}

TEST(clsOption, CurrentOptionsIsOneObjectHoldingTheDefaults) {
    clsOption &current = CurrentOptions();
    EXPECT_EQ(&current, &CurrentOptions());
    EXPECT_EQ(current.Naiyo(20), QStringLiteral("復帰価格"));
    current.SetKeta(1, 4);
    EXPECT_EQ(CurrentOptions().Keta(1), 4);
    // The object outlives this test, so the change is undone to keep it from reaching other tests
    // in the same process.
    current.SetDefault();
    EXPECT_EQ(CurrentOptions().Keta(1), 3);
}

}  // namespace
