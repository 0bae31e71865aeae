/*
 * Checks the rules that carry a cell's content between stored value, shown text and typed text. A
 * SpreadCellFormat holds the limits and display choices, and the same format serves for showing,
 * for judging unfinished input and for accepting or refusing the final text. Numbers are refused
 * rather than altered, whereas text loses the characters CP932 cannot hold and is then tested
 * against character set and length. Dates are parsed and shown through one format as well. The
 * last tests cover combo box items, whose code and label share one string.
 */
#include "grid/SpreadCellText.h"
#include "grid/SpreadComboItems.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

// Builds a number cell's format. The default limits are wide enough that tests about display alone
// need not give any.
SpreadCellFormat numberFormat(int decimals, bool money, bool separator, double minimum = -999999999999.0,
                              double maximum = 999999999999.0) {
    SpreadCellFormat format;
    format.type = SpreadCellType::Float;
    format.decimals = decimals;
    format.money = money;
    format.separator = separator;
    format.minimum = minimum;
    format.maximum = maximum;
    return format;
}

// Halves round away from zero on the decimal value as written: 2.675 shows 2.68 although the
// nearest double lies slightly below it, and -0.125 shows -0.13. The minus sign stands before the
// currency sign.
TEST(SpreadCellText, NumberCellsShowTheirFormat) {
    const struct {
        int decimals;
        bool money, separator;
        double value;
        const char *shown;
    } cases[] = {
        {0, false, false, 1234567, "1234567"},
        {0, false, true, 1234567, "1,234,567"},
        {2, false, true, 1234.5, "1,234.50"},
        {2, false, true, 2.675, "2.68"},
        {2, false, false, -0.125, "-0.13"},
        {0, true, true, 1500000, "¥1,500,000"},
        {1, true, false, -12.25, "-¥12.3"},
        {3, false, false, 0, "0.000"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(SpreadNumberText(c.value, numberFormat(c.decimals, c.money, c.separator)), QString::fromUtf8(c.shown));
}

// Whatever the cell can show must be readable again, so grouping commas, the yen sign and
// full-width digits are accepted. Unlike ToNumber, trailing letters make the whole text fail:
// "12abc" is no number here, not 12.
TEST(SpreadCellText, ReadsNumbersAsTypedOrShown) {
    const struct {
        const char *text;
        bool ok;
        double value;
    } cases[] = {
        {"1234.5", true, 1234.5},   {"1,234.50", true, 1234.5},  {"¥1,500,000", true, 1500000},
        {"-12.25", true, -12.25},   {" 7 ", true, 7},            {"１２３．５", true, 123.5},
        {"－８", true, -8},         {".5", true, 0.5},           {"1e3", true, 1000},
        {"-0", true, 0},            {"", false, 0},              {"abc", false, 0},
        {"12abc", false, 0},        {"1.2.3", false, 0},         {"-", false, 0},
    };
    for (const auto &c : cases) {
        double value = -1;
        EXPECT_EQ(ParseSpreadNumber(QString::fromUtf8(c.text), &value), c.ok) << c.text;
        // The value is compared only on success, so these cases fix nothing about the output after
        // a failure.
        if (c.ok) {
            EXPECT_EQ(value, c.value) << c.text;
        }
    }
    double zero = 1;
    ASSERT_TRUE(ParseSpreadNumber(QStringLiteral("-0"), &zero));
    // A separate check is needed because -0.0 compares equal to 0, and the table above would not
    // notice a negative zero. Such a zero could later be displayed with a minus sign.
    EXPECT_FALSE(std::signbit(zero));
}

// The text has just enough digits to identify the double, without grouping or exponent: 0.1 stays
// "0.1", and 123456789012.25 keeps all its digits. Negative zero loses its sign.
TEST(SpreadCellText, PlainNumbersAreExactAndShort) {
    EXPECT_EQ(PlainNumberText(1234.5), QStringLiteral("1234.5"));
    EXPECT_EQ(PlainNumberText(0.1), QStringLiteral("0.1"));
    EXPECT_EQ(PlainNumberText(-0.125), QStringLiteral("-0.125"));
    EXPECT_EQ(PlainNumberText(3), QStringLiteral("3"));
    EXPECT_EQ(PlainNumberText(-0.0), QStringLiteral("0"));
    EXPECT_EQ(PlainNumberText(123456789012.25), QStringLiteral("123456789012.25"));
}

// The editor keeps every key a number can have, so that it shows what was typed; only a text
// the cell takes can be committed.
TEST(SpreadCellText, NumberEditorStatesKeepWhatWasTyped) {
    using S = SpreadInputState;
    // Three ranges with different traps: one without negative numbers, one with both signs, and
    // one whose minimum has two digits. In the last, "5" is below 10 but can still grow into "50",
    // so it must be Intermediate and not Invalid.
    const SpreadCellFormat money = numberFormat(2, false, true, 0, 999999);
    const SpreadCellFormat signedWhole = numberFormat(0, false, false, -100, 100);
    const SpreadCellFormat fromTen = numberFormat(0, false, false, 10, 99);
    // Intermediate covers both unfinished text and finished numbers the cell cannot take, such as
    // "100" with a maximum of 99. Invalid is left for keys that no number contains or a second
    // decimal point. Decimals are judged by value: with two allowed, "12.340" is Acceptable
    // because its last digit is zero, while "12.345" is not.
    const struct {
        const SpreadCellFormat *format;
        const char *text;
        S state;
    } cases[] = {
        {&money, "", S::Acceptable},          {&money, "12.34", S::Acceptable},      {&money, "12.", S::Acceptable},
        {&money, ".", S::Intermediate},       {&money, "12.345", S::Intermediate},   {&money, "12.340", S::Acceptable},
        {&money, "-1", S::Intermediate},      {&money, "1000000", S::Intermediate},  {&money, "1,000", S::Acceptable},
        {&money, "1a", S::Invalid},           {&money, "1.2.", S::Invalid},          {&money, "¥", S::Intermediate},
        {&signedWhole, "-", S::Intermediate}, {&signedWhole, "-100", S::Acceptable}, {&signedWhole, "-101", S::Intermediate},
        {&signedWhole, "3.", S::Acceptable},  {&signedWhole, "3.5", S::Intermediate}, {&signedWhole, "3.0", S::Acceptable},
        {&signedWhole, "+7", S::Acceptable},  {&fromTen, "5", S::Intermediate},      {&fromTen, "50", S::Acceptable},
        {&fromTen, "100", S::Intermediate},   {&fromTen, "１２", S::Acceptable},     {&fromTen, "e", S::Invalid},
    };
    // The format is held by pointer in the table, so the three formats above must outlive the
    // loop.
    for (const auto &c : cases) EXPECT_EQ(SpreadNumberInputState(QString::fromUtf8(c.text), *c.format), c.state) << c.text;
}

// A number cell takes the number as written or refuses it with a message that names the numbers
// it takes; it never rounds it to another one.
TEST(SpreadCellText, NumberCellsRefuseWhatTheyWouldChange) {
    // The whole-number cell accepts "3.0" and " 1e2 " because their values are whole, and refuses
    // "1e-1", which is 0.1. Empty text is accepted, as a cell may be left blank.
    const SpreadCellFormat whole = numberFormat(0, false, false, -999, 999);
    const SpreadCellFormat oneDecimal = numberFormat(1, false, false, -999.9, 999.9);
    const SpreadCellFormat amount = numberFormat(2, true, true, 0, 999999999999.99);
    // The maximum has more decimals than the cell allows, which would make a limit written in the
    // cell's own format read 0.3, the very number being refused.
    const SpreadCellFormat odd = numberFormat(1, false, false, 0, 0.25);
    // The second line of a refusal depends only on the format, so it is shared by the cases. The
    // first line quotes the text as typed and tells a number that does not suit the cell from text
    // that is no number at all.
    const QString wholeLimits = QStringLiteral("入力できるのは -999 から 999 までの整数です。");
    const QString oneLimits = QStringLiteral("入力できるのは -999.9 から 999.9 までの、小数点以下1桁までの数値です。");
    const struct {
        const SpreadCellFormat *format;
        const char *text;
        QString message;  // "" when the cell takes the text
    } cases[] = {
        {&whole, "3", ""},
        {&whole, "-999", ""},
        {&whole, "3.0", ""},
        {&whole, "", ""},
        {&whole, "3.5", QStringLiteral("「3.5」はこの欄に入力できません。\n") + wholeLimits},
        {&whole, "1000", QStringLiteral("「1000」はこの欄に入力できません。\n") + wholeLimits},
        {&whole, "-1000", QStringLiteral("「-1000」はこの欄に入力できません。\n") + wholeLimits},
        {&whole, "1e-1", QStringLiteral("「1e-1」はこの欄に入力できません。\n") + wholeLimits},
        {&whole, " 1e2 ", ""},
        {&whole, "abc", QStringLiteral("「abc」は数値ではありません。\n") + wholeLimits},
        {&whole, "-", QStringLiteral("「-」は数値ではありません。\n") + wholeLimits},
        {&oneDecimal, "3.5", ""},
        {&oneDecimal, "3.50", ""},
        {&oneDecimal, "３．５", ""},
        {&oneDecimal, "3.55", QStringLiteral("「3.55」はこの欄に入力できません。\n") + oneLimits},
        {&amount, "¥1,234.5", ""},
        {&amount, "-1", QStringLiteral("「-1」はこの欄に入力できません。\n入力できるのは 0 から 999,999,999,999.99 までの、"
                                        "小数点以下2桁までの数値です。")},
        // bounds are named exactly, even where the cell's decimals would round them
        {&odd, "0.3", QStringLiteral("「0.3」はこの欄に入力できません。\n入力できるのは 0 から 0.25 までの、"
                                     "小数点以下1桁までの数値です。")},
    };
    for (const auto &c : cases)
        EXPECT_EQ(SpreadNumberRefusal(QString::fromUtf8(c.text), *c.format), c.message) << c.text;
}

// A maximum length of 0 means no limit; otherwise bytes in CP932 are counted, not characters. 東京都
// takes 6 bytes and fails a limit of 4, while four half-width kana take 4 and pass. Text that is
// too long is refused, not shortened. The letter case is converted instead of being a reason to
// refuse.
TEST(SpreadCellText, TextCellsKeepTheirCharactersCaseAndLength) {
    const struct {
        int charSet, letterCase, maxLength;
        const char *text;
        bool ok;
        const char *fitted;
    } cases[] = {
        {SpreadCharSetAny, SpreadCaseAsTyped, 0, "東京都港区", true, "東京都港区"},
        {SpreadCharSetAny, SpreadCaseAsTyped, 4, "東京", true, "東京"},      // 4 bytes in CP932
        {SpreadCharSetAny, SpreadCaseAsTyped, 4, "東京都", false, ""},
        {SpreadCharSetAny, SpreadCaseAsTyped, 4, "ｱｲｳｴ", true, "ｱｲｳｴ"},   // half-width kana: 1 byte each
        {SpreadCharSetAscii, SpreadCaseAsTyped, 0, "ABC-1", true, "ABC-1"},
        {SpreadCharSetAscii, SpreadCaseAsTyped, 0, "ＡＢＣ", false, ""},
        {SpreadCharSetNumeric, SpreadCaseAsTyped, 0, "0123", true, "0123"},
        {SpreadCharSetNumeric, SpreadCaseAsTyped, 0, "12-3", false, ""},
        {SpreadCharSetAlpha, SpreadCaseUpper, 0, "abc", true, "ABC"},
        {SpreadCharSetAlphaNumeric, SpreadCaseLower, 0, "AB12", true, "ab12"},
        {SpreadCharSetAlphaNumeric, SpreadCaseAsTyped, 0, "AB 12", false, ""},
    };
    for (const auto &c : cases) {
        SpreadCellFormat format;
        format.charSet = c.charSet;
        format.letterCase = c.letterCase;
        format.maxLength = c.maxLength;
        // The function works on the text in place, so each case needs its own copy.
        QString text = QString::fromUtf8(c.text);
        EXPECT_EQ(FitSpreadText(&text, format), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(text, QString::fromUtf8(c.fitted));
        }
    }
}

// Typed or pasted text loses only the characters CP932 cannot hold; the rest must still suit the
// cell, and the first character taken out is named for the message.
TEST(SpreadCellText, TextCellsTakeOutWhatCp932CannotHold) {
    // Outside the basic plane, so in a QString it is a surrogate pair. It must be removed and
    // reported as a whole; taking out one half would leave a lone surrogate behind.
    const QString emoji = QStringLiteral("\U0001F600");
    // Built from a QChar so that the string really has length 1.
    const QString nul(QChar(0));
    // Half of a surrogate pair without its partner: not a character, yet possible in a QString.
    const QString lone(QChar(0xD800));
    // Removal comes before the other tests: 東京 with an emoji fits 4 bytes because the emoji no
    // longer counts, but 東京都 is still 6 bytes and fails. Text made up only of such characters
    // succeeds and becomes empty. When several are removed, the first one is reported, as with NUL
    // before the emoji.
    const struct {
        const char *name;
        int charSet, letterCase, maxLength;
        QString text;
        bool ok;
        QString fitted, refused;
    } cases[] = {
        {"emoji inside", SpreadCharSetAny, SpreadCaseAsTyped, 0, "倉庫" + emoji + "敷地", true, "倉庫敷地", emoji},
        {"emoji only", SpreadCharSetAny, SpreadCaseAsTyped, 0, emoji + emoji, true, "", emoji},
        {"NUL", SpreadCharSetAny, SpreadCaseAsTyped, 0, "山" + nul + "林", true, "山林", nul},
        {"lone surrogate", SpreadCharSetAny, SpreadCaseAsTyped, 0, lone + "原野", true, "原野", lone},
        {"first of several", SpreadCharSetAny, SpreadCaseAsTyped, 0, "a" + nul + "b" + emoji, true, "ab", nul},
        {"length counted without it", SpreadCharSetAny, SpreadCaseAsTyped, 4, "東京" + emoji, true, "東京", emoji},
        {"too long all the same", SpreadCharSetAny, SpreadCaseAsTyped, 4, "東京都" + emoji, false, "", ""},
        {"half-width set", SpreadCharSetAscii, SpreadCaseAsTyped, 0, "AB" + emoji + "-1", true, "AB-1", emoji},
        {"letter case", SpreadCharSetAlpha, SpreadCaseUpper, 0, "ab" + emoji + "c", true, "ABC", emoji},
        {"outside the set all the same", SpreadCharSetNumeric, SpreadCaseAsTyped, 0, "12" + emoji + "a", false, "", ""},
        {"characters CP932 holds", SpreadCharSetAny, SpreadCaseAsTyped, 0, "①髙ｶ～", true, "①髙ｶ～", ""},
    };
    for (const auto &c : cases) {
        SpreadCellFormat format;
        format.charSet = c.charSet;
        format.letterCase = c.letterCase;
        format.maxLength = c.maxLength;
        QString text = c.text;
        // The marker shows that the output is written in each case: it must become empty when
        // nothing was removed and also when the text is refused.
        QString refused = QStringLiteral("?");
        EXPECT_EQ(FitSpreadText(&text, format, &refused), c.ok) << c.name;
        EXPECT_EQ(refused, c.refused) << c.name;
        if (c.ok) {
            EXPECT_EQ(text, c.fitted) << c.name;
        }
    }
}

// Separators may be slashes, hyphens, dots or absent, and digits may be full-width. The order of
// the parts comes from the format, so "05.01.2024" is 5 January only in a day-first cell.
// Impossible dates and dates beyond the ends of the range are rejected, not moved to the nearest
// valid day.
TEST(SpreadCellText, DatesInTheCellsOrderWithinTheGridsRange) {
    const struct {
        int order;
        // Affects only how the year is shown, with four digits or two. Two-digit years are read
        // either way: "49" becomes 2049 even with the century on.
        bool century;
        const char *text;
        const char *shown;  // "" for no date
    } cases[] = {
        {SpreadDateYMD, true, "2024/01/05", "2024/01/05"},
        {SpreadDateYMD, true, "2024-1-5", "2024/01/05"},
        {SpreadDateYMD, true, "20240105", "2024/01/05"},
        {SpreadDateYMD, true, "２０２４／０１／０５", "2024/01/05"},
        {SpreadDateYMD, false, "24/01/05", "24/01/05"},
        {SpreadDateYMD, true, "49/01/05", "2049/01/05"},    // two-digit years: 1950 .. 2049
        {SpreadDateYMD, true, "50/01/05", "1950/01/05"},
        {SpreadDateMDY, true, "01/05/2024", "01/05/2024"},
        {SpreadDateDMY, true, "05.01.2024", "05/01/2024"},
        {SpreadDateYMD, true, "1912/07/29", "1912/07/29"},  // the range's ends
        {SpreadDateYMD, true, "2087/12/31", "2087/12/31"},
        {SpreadDateYMD, true, "1912/07/28", ""},
        {SpreadDateYMD, true, "2088/01/01", ""},
        {SpreadDateYMD, true, "2023/02/29", ""},
        {SpreadDateYMD, true, "2024/13/01", ""},
        {SpreadDateYMD, true, "2024/01", ""},
        {SpreadDateYMD, true, "", ""},
    };
    for (const auto &c : cases) {
        SpreadCellFormat format;
        format.type = SpreadCellType::Date;
        format.dateFormat = c.order;
        format.century = c.century;
        // Parsing and showing are checked as one round trip. A rejected text gives a date that
        // shows as empty, so the expected "" stands for a failed parse.
        EXPECT_EQ(SpreadDateText(ParseSpreadDate(QString::fromUtf8(c.text), format), format), QString::fromUtf8(c.shown))
            << c.text;
    }
}

// The split is at the first hyphen, and later ones belong to the label. An item starting with a
// hyphen therefore has an empty code part, read as 0: "-5-負" is code 0 with label "5-負". Without a
// hyphen there is no code and the whole item is the label. SpreadItemHasCode is what separates
// that case from a real code 0.
TEST(SpreadComboItems, CodesAreTheNumberBeforeTheFirstHyphen) {
    const struct {
        const char *item;
        bool hasCode;
        qint32 code;
        const char *text;
    } cases[] = {
        {"0-昇順", true, 0, "昇順"},
        {"12-所在", true, 12, "所在"},
        {"13-東京都-港区", true, 13, "東京都-港区"},
        {"2.5-半端", true, 2, "半端"},                  // rounded half to even
        {"3.5-半端", true, 4, "半端"},
        {"-5-負", true, 0, "5-負"},                     // nothing before the first "-"
        {"abc-def", true, 0, "def"},
        {"なし", false, 0, "なし"},
        {"99999999999-大", true, std::numeric_limits<qint32>::max(), "大"},
    };
    for (const auto &c : cases) {
        const QString item = QString::fromUtf8(c.item);
        EXPECT_EQ(SpreadItemHasCode(item), c.hasCode) << c.item;
        // Codes too large for 32 bits stop at the maximum instead of wrapping around to an
        // unrelated number.
        EXPECT_EQ(SpreadItemCode(item), c.code) << c.item;
        EXPECT_EQ(SpreadItemText(item), QString::fromUtf8(c.text)) << c.item;
    }
}

// An empty string is a list without items, not a list with one empty item, but an empty item
// between two tabs is kept so that the positions of later items do not shift.
TEST(SpreadComboItems, ListsAreTabSeparated) {
    EXPECT_TRUE(SplitSpreadItems(QString()).isEmpty());
    EXPECT_EQ(SplitSpreadItems(QStringLiteral("0-昇順\t1-降順")), (QStringList{"0-昇順", "1-降順"}));
    EXPECT_EQ(SplitSpreadItems(QStringLiteral("a\t\tb")), (QStringList{"a", "", "b"}));
    EXPECT_EQ(JoinSpreadItems({"0-昇順", "1-降順"}), QStringLiteral("0-昇順\t1-降順"));
}

}  // namespace
