/*
 * Formats a number by a pattern of digit placeholders and literal text. parse turns the pattern
 * into tokens and counts, decimalDigits turns the value into rounded strings of digits, and
 * FormatNumber lays those digits over the tokens from left to right. Rounding works on decimal
 * digits instead of the binary value, so 1.005 with two decimals gives 1.01.
 */
#include "foundation/NumberFormat.h"

#include <QList>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

struct Token {
    enum Kind { AlwaysDigit, OptionalDigit, Point, Literal } kind;
    QString text;  // for literals
};

// For "#,##0.0#" this holds four integer placeholders, one forced integer digit, two decimals of
// which one is forced, and grouping.
struct Pattern {
    QList<Token> tokens;
    int integerPlaceholders = 0;
    int minIntegerDigits = 0;  // placeholders from the first "0" of the integer part on
    int decimals = 0;
    int minDecimals = 0;       // up to the last "0" of the decimal part
    bool grouping = false;
    bool percent = false;
};

Pattern parse(const QString &format) {
    Pattern pattern;
    bool afterPoint = false;
    bool seenIntegerZero = false;
    auto literal = [&](const QString &text) { pattern.tokens.append({Token::Literal, text}); };
    for (qsizetype i = 0; i < format.size(); ++i) {
        const QChar c = format.at(i);
        if (c == u'0' || c == u'#') {
            const bool always = c == u'0';
            pattern.tokens.append({always ? Token::AlwaysDigit : Token::OptionalDigit, QString()});
            if (afterPoint) {
                ++pattern.decimals;
                if (always) pattern.minDecimals = pattern.decimals;
            } else {
                ++pattern.integerPlaceholders;
                seenIntegerZero = seenIntegerZero || always;
                // Once a "0" has been seen, a later "#" counts as forced too: "0##" shows 5 as
                // 005.
                if (seenIntegerZero) ++pattern.minIntegerDigits;
            }
        } else if (c == u'.' && !afterPoint) {
            afterPoint = true;
            pattern.tokens.append({Token::Point, QString()});
        } else if (c == u',' && !afterPoint && pattern.integerPlaceholders > 0) {
            // The comma leaves no token: anywhere behind the first integer placeholder it switches
            // on grouping by threes. In front of that placeholder or behind the point it is a
            // literal.
            pattern.grouping = true;
        } else if (c == u'\\' && i + 1 < format.size()) {
            // Takes the next character as it stands, even a placeholder; a backslash at the very
            // end is shown itself.
            literal(format.at(++i));
        } else if (c == u'"') {
            const qsizetype end = format.indexOf(u'"', i + 1);
            // An unclosed quote takes in the rest of the format.
            const qsizetype stop = end < 0 ? format.size() : end;
            literal(format.mid(i + 1, stop - i - 1));
            // Lands on the closing quote, which the loop's own step then passes.
            i = stop;
        } else {
            // A bare percent sign both scales the value and is shown; a quoted or escaped one is
            // only shown.
            if (c == u'%') pattern.percent = true;
            literal(c);
        }
    }
    return pattern;
}

// Adds one to a string of decimal digits.
void increment(QString &digits) {
    for (qsizetype i = digits.size() - 1; i >= 0; --i) {
        if (digits[i] != u'9') {
            digits[i] = QChar(digits[i].unicode() + 1);
            return;
        }
        digits[i] = u'0';
    }
    // Reached when every digit was 9 or there was none: "99" gives "100" and "" gives "1".
    digits.prepend(u'1');
}

// The integer digits (without leading zeros, "" for 0) and exactly `decimals` decimal digits of
// |value|, read to 15 significant digits and rounded half away from zero.
void decimalDigits(double value, int decimals, QString &integerDigits, QString &decimalDigitsOut) {
    char buffer[64];
    // Gives one digit, a point, 14 digits and the exponent: 1234.5 becomes 1.23450000000000e+03.
    // The next line joins the digits around the point.
    std::snprintf(buffer, sizeof buffer, "%.14e", std::fabs(value));
    QString significant = QString::fromLatin1(buffer, 1) + QString::fromLatin1(buffer + 2, 14);
    // Counts the digits in front of the decimal point: exponent 3 gives 4, while 0.05 with
    // exponent -2 gives -1, meaning one zero between the point and the first digit.
    const int pointPosition = std::atoi(std::strchr(buffer, 'e') + 1) + 1;

    QString whole, fraction;
    if (pointPosition <= 0) {
        fraction = QString(-pointPosition, u'0') + significant;
    } else if (pointPosition >= significant.size()) {
        whole = significant + QString(pointPosition - significant.size(), u'0');
    } else {
        whole = significant.left(pointPosition);
        fraction = significant.mid(pointPosition);
    }
    // One digit more than asked for must exist, because the rounding below reads it.
    if (fraction.size() <= decimals) fraction += QString(decimals + 1 - fraction.size(), u'0');

    // Rounding whole and decimals as one string lets a carry cross the point: 9.96 with one
    // decimal keeps "99", becomes "100" and splits into "10" and "0".
    QString kept = whole + fraction.left(decimals);
    if (fraction.at(decimals) >= u'5') increment(kept);
    integerDigits = kept.left(kept.size() - decimals);
    decimalDigitsOut = kept.right(decimals);
    qsizetype leadingZeros = 0;
    while (leadingZeros < integerDigits.size() && integerDigits.at(leadingZeros) == u'0') ++leadingZeros;
    integerDigits.remove(0, leadingZeros);
}

}  // namespace

QString FormatNumber(double value, const QString &format) {
    if (!std::isfinite(value)) return QString::number(value);
    // The comparison also holds for negative zero, which thus loses its sign.
    if (format.isEmpty()) return value == 0.0 ? QStringLiteral("0") : QString::number(value, 'g', 15);

    const Pattern pattern = parse(format);
    if (pattern.percent) value *= 100.0;

    QString integerDigits, decimals;
    decimalDigits(value, pattern.decimals, integerDigits, decimals);
    // Judged after rounding, so -0.001 with "0.00" shows 0.00 without a sign.
    const bool negative = value < 0.0 && (!integerDigits.isEmpty() || decimals.count(u'0') != decimals.size());
    if (integerDigits.size() < pattern.minIntegerDigits)
        integerDigits.prepend(QString(pattern.minIntegerDigits - integerDigits.size(), u'0'));
    // Drops trailing zeros, but not below the forced decimals: 1.5 with "0.0##" shows 1.5, and 2
    // shows 2.0.
    qsizetype shownDecimals = decimals.size();
    while (shownDecimals > pattern.minDecimals && decimals.at(shownDecimals - 1) == u'0') --shownDecimals;

    const qsizetype length = integerDigits.size();
    auto appendIntegerDigits = [&](QString &out, qsizetype from, qsizetype to) {
        for (qsizetype i = qMax<qsizetype>(from, 0); i <= to; ++i) {
            out += integerDigits.at(i);
            // A comma follows a digit when the count of digits to its right is a multiple of
            // three, but not the last digit.
            if (pattern.grouping && i < length - 1 && (length - 1 - i) % 3 == 0) out += u',';
        }
    };

    // Integer digits are laid right-aligned on the integer placeholders; the first placeholder
    // takes every digit beyond them.
    const qsizetype offset = length - pattern.integerPlaceholders;
    QString out = negative ? QStringLiteral("-") : QString();
    int integerIndex = 0, decimalIndex = 0;
    for (const Token &token : pattern.tokens) {
        switch (token.kind) {
        case Token::AlwaysDigit:
        case Token::OptionalDigit:
            if (integerIndex < pattern.integerPlaceholders) {
                // 12345 on "#,##0" has offset 1, so the first placeholder takes two digits and the
                // result is 12,345. For 5 the offset is -3, and the first three placeholders get
                // negative positions and print nothing.
                const qsizetype at = integerIndex + offset;
                appendIntegerDigits(out, integerIndex == 0 ? 0 : at, at);
                ++integerIndex;
            } else {
                if (decimalIndex < shownDecimals) out += decimals.at(decimalIndex);
                ++decimalIndex;
            }
            break;
        case Token::Point:
            // A format such as ".00" has no place for integer digits, so they go in front of the
            // point: 12.5 gives 12.50.
            if (pattern.integerPlaceholders == 0) appendIntegerDigits(out, 0, length - 1);
            // The point goes when no decimal is left to show, so 3 with "0.##" gives 3.
            if (shownDecimals > 0) out += u'.';
            break;
        case Token::Literal:
            out += token.text;
            break;
        }
    }
    return out;
}
