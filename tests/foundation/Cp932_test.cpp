#include "foundation/Cp932.h"

#include <gtest/gtest.h>

namespace {

struct RoundTrip {
    const char16_t *text;
    const char *bytes;
};

// Characters that read and write as Windows does; ～ and － are the forms Windows reads.
TEST(Cp932, RoundTripsAsWindowsDoes) {
    const RoundTrip cases[] = {
        {u"\uFF5E", "\x81\x60"},          // ～ full-width tilde
        {u"\uFF0D", "\x81\x7C"},          // － full-width minus
        {u"\u2460", "\x87\x40"},          // ①
        {u"\u3231", "\x87\x8A"},          // ㈱
        {u"\uFF71\uFF9E", "\xB1\xDE"},    // ｱﾞ half-width katakana, one byte each
        {u"\u6F22\u5B57abc", "\x8A\xBF\x8E\x9A" "abc"},
        {u"\\~", "\x5C\x7E"},             // backslash and tilde stay ASCII
    };
    for (const RoundTrip &c : cases) {
        const QString text = QString::fromUtf16(c.text);
        Cp932::Encoded encoded = Cp932::encode(text);
        ASSERT_TRUE(encoded.ok) << text.toStdString();
        EXPECT_EQ(encoded.bytes, QByteArray(c.bytes)) << text.toStdString();
        EXPECT_EQ(Cp932::decode(encoded.bytes), text) << text.toStdString();
    }
}

TEST(Cp932, WritesLookalikesAndDoubleCodedCharactersAsWindows) {
    const RoundTrip oneWay[] = {
        {u"\u301C", "\x81\x60"},  // 〜 wave dash → ～
        {u"\u2212", "\x81\x7C"},  // − minus sign → －
        {u"\u2170", "\xFA\x40"},  // ⅰ with its IBM code
        {u"\u9AD9", "\xFB\xFC"},  // 髙
        {u"\uFA11", "\xFA\xB1"},  // 﨑
        {u"\u2235", "\x81\xE6"},  // ∵ with its JIS code
    };
    for (const RoundTrip &c : oneWay)
        EXPECT_EQ(Cp932::encode(QString::fromUtf16(c.text)).bytes, QByteArray(c.bytes));
    // The NEC-selected code of ⅰ is still read.
    EXPECT_EQ(Cp932::decode(QByteArray("\xEE\xEF")), QStringLiteral("\u2170"));
}

TEST(Cp932, RefusesWhatItCannotHoldAndNamesTheCharacter) {
    Cp932::Encoded encoded = Cp932::encode(QStringLiteral("東京\U0001F600都"));
    EXPECT_FALSE(encoded.ok);
    EXPECT_EQ(encoded.refusedCharacter, QStringLiteral("\U0001F600"));
    EXPECT_FALSE(Cp932::encode(QStringLiteral("한")).ok);
    EXPECT_TRUE(Cp932::refusalMessage(QStringLiteral("한")).contains(QStringLiteral("「한」")));
}

// NUL and surrogates without their partner are no text a CP932 file can carry: refused and
// named, never written as 0x00 or "?".
TEST(Cp932, RefusesNulAndLoneSurrogates) {
    const QChar nul(0);
    const QChar high(0xD83D);
    const QChar low(0xDE00);
    const struct {
        const char *name;
        QString text;
        QChar refused;
        const char *shownAs;
    } cases[] = {
        {"lone high surrogate", QString(QChar(0xD800)), QChar(0xD800), "U+D800"},
        {"lone low surrogate among kanji", QStringLiteral("漢") + low + QStringLiteral("字"), low, "U+DE00"},
        {"high surrogate before ASCII", QString(high) + QStringLiteral("a"), high, "U+D83D"},
        {"high surrogate at the end", QStringLiteral("東京") + high, high, "U+D83D"},
        {"NUL in ASCII", QStringLiteral("a") + nul + QStringLiteral("b"), nul, "U+0000"},
        {"NUL after kanji", QStringLiteral("東") + nul, nul, "U+0000"},
        {"NUL alone", QString(nul), nul, "U+0000"},
    };
    for (const auto &c : cases) {
        const Cp932::Encoded encoded = Cp932::encode(c.text);
        EXPECT_FALSE(encoded.ok) << c.name;
        EXPECT_TRUE(encoded.bytes.isEmpty()) << c.name;
        EXPECT_EQ(encoded.refusedCharacter, QString(c.refused)) << c.name;
        EXPECT_TRUE(Cp932::refusalMessage(encoded.refusedCharacter).contains(QStringLiteral("「%1」").arg(QLatin1String(c.shownAs))))
            << c.name << ": " << Cp932::refusalMessage(encoded.refusedCharacter).toStdString();
    }
    // A whole pair is one character, refused as CP932 lacks it.
    EXPECT_EQ(Cp932::encode(QString(high) + low).refusedCharacter, QString(high) + low);
}

// What an input field keeps of typed or pasted text: every character CP932 can hold, with the
// cursor where it was in that text.
TEST(Cp932, RemovingRefusedCharactersKeepsTheRestAndTheCursor) {
    const QString emoji = QStringLiteral("\U0001F600");
    const struct {
        QString text;
        int cursor;
        QString kept;
        int keptCursor;
        QString first;
    } cases[] = {
        {QStringLiteral("東京") + emoji + QStringLiteral("都"), 5, QStringLiteral("東京都"), 3, emoji},
        {QStringLiteral("a") + emoji + QStringLiteral("b") + emoji, 3, QStringLiteral("ab"), 1, emoji},
        {QStringLiteral("a") + emoji, 2, QStringLiteral("a"), 1, emoji},  // cursor inside the pair
        {QStringLiteral("x") + QChar(0) + QStringLiteral("y"), 3, QStringLiteral("xy"), 2, QString(QChar(0))},
        {QString(QChar(0xD800)) + QStringLiteral("漢"), 0, QStringLiteral("漢"), 0, QString(QChar(0xD800))},
        {QStringLiteral("한국"), 1, QString(), 0, QStringLiteral("한")},
        {QStringLiteral("①ｶ～"), 2, QStringLiteral("①ｶ～"), 2, QString()},
    };
    for (const auto &c : cases) {
        QString text = c.text;
        int cursor = c.cursor;
        EXPECT_EQ(Cp932::removeRefused(text, &cursor), c.first) << c.text.toStdString();
        EXPECT_EQ(text, c.kept) << c.text.toStdString();
        EXPECT_EQ(cursor, c.keptCursor) << c.text.toStdString();
    }
}

TEST(Cp932, DecodingBadBytesNeverFails) {
    EXPECT_EQ(Cp932::decode(QByteArray("a\x81")), QStringLiteral("a\uFFFD"));
    EXPECT_EQ(Cp932::decode(QByteArray("\xA0z", 2)).right(1), QStringLiteral("z"));
}

TEST(Cp932, ByteLengthCountsFullWidthAsTwo) {
    EXPECT_EQ(Cp932::byteLength(QStringLiteral("ｱ漢")), 3);
    EXPECT_EQ(Cp932::byteLength(QStringLiteral("abc")), 3);
    EXPECT_EQ(Cp932::byteLength(QStringLiteral("①ｶ")), 3);
    EXPECT_EQ(Cp932::byteLength(QStringLiteral("a한")), 3);
}

TEST(Cp932, TruncationNeverSplitsADoubleByteCharacter) {
    const QByteArray text = Cp932::encode(QStringLiteral("aあい")).bytes;  // 1 + 2 + 2 bytes
    EXPECT_EQ(Cp932::truncateAtCharBoundary(text, 5), text);
    EXPECT_EQ(Cp932::truncateAtCharBoundary(text, 4), text.left(3));
    EXPECT_EQ(Cp932::truncateAtCharBoundary(text, 3), text.left(3));
    EXPECT_EQ(Cp932::truncateAtCharBoundary(QByteArray("\xB1\xB2\xB3"), 2), QByteArray("\xB1\xB2"));
}

TEST(Cp932, SelfCheckPasses) { EXPECT_TRUE(Cp932::selfCheck()); }

}  // namespace
