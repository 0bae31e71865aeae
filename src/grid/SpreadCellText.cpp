/*
 * Converts between what a grid cell holds and what the user sees or types, for number, text and
 * date cells. Typed numbers and dates first pass through one normaliser, so full-width input and
 * yen signs meet the same patterns as plain input. The editor state check rests on the refusal
 * check, which in turn rests on the parser and on a count of the decimals as written. No state is
 * kept between calls: the cell's format comes in as an argument, and failure is reported through
 * the result.
 */
#include "grid/SpreadCellText.h"

#include "foundation/Cp932.h"
#include "foundation/NumberFormat.h"

#include <QLocale>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>

namespace {

// Full-width digits and signs as their half-width forms; blanks, yen signs and separators out.
QString normalisedNumber(const QString &text) {
    QString out;
    out.reserve(text.size());
    for (QChar c : text) {
        // Any character not named below is copied unchanged, so the callers' patterns still see a
        // letter or a second sign and can reject the text.
        const char16_t u = c.unicode();
        if (u >= u'０' && u <= u'９') out += QChar(u'0' + (u - u'０'));
        else if (u == u'－' || u == u'−') out += u'-';
        else if (u == u'＋') out += u'+';
        else if (u == u'．') out += u'.';
        else if (u == u',' || u == u'，' || u == u'¥' || u == u'￥' || u == u'\\' || c.isSpace()) continue;
        else out += c;
    }
    return out;
}

bool inCharSet(QChar c, int charSet) {
    const char16_t u = c.unicode();
    const bool digit = u >= u'0' && u <= u'9';
    const bool alpha = (u >= u'A' && u <= u'Z') || (u >= u'a' && u <= u'z');
    // A character set code without a case of its own places no limit on the text.
    switch (charSet) {
    case SpreadCharSetAscii: return u >= 0x20 && u < 0x7f;
    case SpreadCharSetAlpha: return alpha;
    case SpreadCharSetAlphaNumeric: return alpha || digit;
    case SpreadCharSetNumeric: return digit;
    default: return true;
    }
}

// The decimals a written number needs, trailing zeros aside: "3.50" needs 1, "1e-3" needs 3.
int writtenDecimals(const QString &text, double value) {
    // The decimals are counted in the text, not in the parsed double, which may have rounded
    // digits away: "0.10000000000000000001" reads as 0.1 but counts as 20 decimals.
    static const QRegularExpression plainDecimal(QStringLiteral("^[-+]?\\d*\\.?(\\d*)$"));
    const QRegularExpressionMatch m = plainDecimal.match(normalisedNumber(text));
    QString fraction;
    if (m.hasMatch()) {
        fraction = m.captured(1);
    } else {
        // an exponent: the shortest exact form of the number says
        const QString shortest = PlainNumberText(value);
        const qsizetype point = shortest.indexOf(u'.');
        if (point >= 0) fraction = shortest.mid(point + 1);
    }
    while (fraction.endsWith(u'0')) fraction.chop(1);
    return int(fraction.size());
}

// A bound exactly, with the thousands separators the cell shows: "-999", "999,999.99".
QString boundText(double bound, const SpreadCellFormat &format) {
    QString text = PlainNumberText(bound);
    if (!format.separator) return text;
    const qsizetype first = text.startsWith(u'-') ? 1 : 0;
    qsizetype point = text.indexOf(u'.');
    if (point < 0) point = text.size();
    // Works from the decimal point to the left, so an inserted comma does not shift the places
    // still to come. "999999.99" gets one comma at 3; "-999" gets none, because at equals first
    // there and a comma would follow the sign directly.
    for (qsizetype at = point - 3; at > first; at -= 3) text.insert(at, u',');
    return text;
}

// The number of digits typed decides, not the value: "49" gives 2049 and "50" gives 1950, while
// "0049" stays the year 49 and then fails the range check in ParseSpreadDate.
int expandYear(int year, int digits) {
    if (digits > 2) return year;
    return year < 50 ? 2000 + year : 1900 + year;
}

}  // namespace

// Money, separator and two decimals together give "¥#,##0.00"; zero or negative decimals leave out
// the point as well.
QString SpreadNumberFormat(const SpreadCellFormat &format) {
    QString pattern = format.separator ? QStringLiteral("#,##0") : QStringLiteral("0");
    if (format.decimals > 0) pattern += u'.' + QString(format.decimals, u'0');
    if (format.money) pattern.prepend(u'¥');
    return pattern;
}

QString SpreadNumberText(double value, const SpreadCellFormat &format) {
    return FormatNumber(value, SpreadNumberFormat(format));
}

bool ParseSpreadNumber(const QString &text, double *value) {
    static const QRegularExpression number(QStringLiteral("^[-+]?(\\d+\\.?\\d*|\\.\\d+)([eE][-+]?\\d+)?$"));
    const QString plain = normalisedNumber(text);
    if (!number.match(plain).hasMatch()) return false;
    bool ok = false;
    const double read = plain.toDouble(&ok);
    // A number too large for a double, such as "1e999", is refused here. *value is written only on
    // success, so a caller's preset survives a failure.
    if (!ok || !std::isfinite(read)) return false;
    *value = read == 0.0 ? 0.0 : read;  // no negative zero
    return true;
}

QString PlainNumberText(double value) {
    // Negative zero also compares equal to 0.0, so it gives "0" and not "-0".
    if (value == 0.0) return QStringLiteral("0");
    return QString::number(value, 'f', QLocale::FloatingPointShortest);
}

SpreadInputState SpreadNumberInputState(const QString &text, const SpreadCellFormat &format) {
    const QString plain = normalisedNumber(text);
    // a yen sign or a separator alone starts a number, but is none yet
    if (plain.isEmpty()) return text.trimmed().isEmpty() ? SpreadInputState::Acceptable : SpreadInputState::Intermediate;
    // Stricter than ParseSpreadNumber about exponents: "1e3" is Invalid while typing, although the
    // parser reads it as 1000.
    static const QRegularExpression partial(QStringLiteral("^[-+]?\\d*\\.?\\d*$"));
    if (!partial.match(plain).hasMatch()) return SpreadInputState::Invalid;
    // A number outside the range has to stay Intermediate, since more keys may bring it inside:
    // with a minimum of 10, "5" is on the way to "50".
    return SpreadNumberRefusal(text, format).isEmpty() ? SpreadInputState::Acceptable : SpreadInputState::Intermediate;
}

QString SpreadNumberLimits(const SpreadCellFormat &format) {
    const QString low = boundText(format.minimum, format);
    const QString high = boundText(format.maximum, format);
    if (format.decimals <= 0) return QStringLiteral("入力できるのは %1 から %2 までの整数です。").arg(low, high);
    return QStringLiteral("入力できるのは %1 から %2 までの、小数点以下%3桁までの数値です。")
        .arg(low, high)
        .arg(format.decimals);
}

QString SpreadNumberRefusal(const QString &text, const SpreadCellFormat &format) {
    // A blank text clears the cell, so it passes before the parser would call it no number.
    if (text.trimmed().isEmpty()) return QString();
    double value = 0;
    const bool number = ParseSpreadNumber(text, &value);
    // The range includes both bounds. The decimals are looked at only once the text has parsed,
    // because writtenDecimals needs the value for exponent forms. With two decimals "12.340" is
    // taken and "12.345" is refused.
    if (number && value >= format.minimum && value <= format.maximum &&
        writtenDecimals(text, value) <= std::max(format.decimals, 0))
        return QString();
    QString written = text.trimmed();
    // Shortens only the quotation in the message, so a long pasted text cannot swell it; the
    // checks above saw the whole text.
    if (written.size() > 40) written = written.left(40) + u'…';
    const QString head = number ? QStringLiteral("「%1」はこの欄に入力できません。").arg(written)
                                : QStringLiteral("「%1」は数値ではありません。").arg(written);
    return head + u'\n' + SpreadNumberLimits(format);
}

// The order matters: characters are removed first, then the case is changed, and the set and
// length are tested on the result. *text is changed in place even when the answer is false, so a
// caller who needs the original must keep a copy.
bool FitSpreadText(QString *text, const SpreadCellFormat &format, QString *refused) {
    if (refused) refused->clear();
    // Every file the grid's text is written to is CP932: what it cannot hold never gets in, while
    // the rest of what was typed or pasted stays.
    const QString first = Cp932::removeRefused(*text);
    if (format.letterCase == SpreadCaseLower) *text = text->toLower();
    else if (format.letterCase == SpreadCaseUpper) *text = text->toUpper();
    for (QChar c : *text)
        if (!inCharSet(c, format.charSet)) return false;
    // Counts CP932 bytes, not characters: a kanji takes two, so a maximum of 10 holds five of
    // them. A maximum of 0 means no limit.
    if (format.maxLength > 0 && Cp932::byteLength(*text) > format.maxLength) return false;
    if (refused) *refused = first;
    return true;
}

// Both end days are themselves accepted. Years before 1950 or after 2049 can only be reached by
// typing four digits, because expandYear maps two digits into that span.
QDate SpreadDateMinimum() { return QDate(1912, 7, 29); }
QDate SpreadDateMaximum() { return QDate(2087, 12, 31); }

QDate ParseSpreadDate(const QString &text, const SpreadCellFormat &format) {
    const QString plain = normalisedNumber(text);
    QStringList parts;
    QString digits;
    // Collects runs of digits; whatever remains between them after normalising ends a run, so
    // "2024/1/5" and "2024年1月5日" both give three parts.
    for (QChar c : plain) {
        if (c.isDigit()) {
            digits += c;
        } else if (!digits.isEmpty()) {
            parts.append(digits);
            digits.clear();
        }
    }
    if (!digits.isEmpty()) parts.append(digits);
    if (parts.size() == 1 && (parts[0].size() == 8 || parts[0].size() == 6)) {
        // digits only: the year takes 4 (or 2) of them at its place in the order
        const QString all = parts[0];
        // Month and day take four digits and the year gets the rest: 8 digits leave 4, 6 leave 2.
        // In year-first order "240105" splits into 24, 01 and 05; otherwise "01052024" splits into
        // 01, 05 and 2024.
        const int yearDigits = all.size() - 4;
        if (format.dateFormat == SpreadDateYMD) parts = {all.left(yearDigits), all.mid(yearDigits, 2), all.right(2)};
        else parts = {all.left(2), all.mid(2, 2), all.mid(4)};
    }
    if (parts.size() != 3) return {};
    int yearAt = 0, monthAt = 1, dayAt = 2;
    if (format.dateFormat == SpreadDateMDY) yearAt = 2, monthAt = 0, dayAt = 1;
    else if (format.dateFormat == SpreadDateDMY) yearAt = 2, monthAt = 1, dayAt = 0;
    // Overlong parts are rejected before toInt, so a long run of digits cannot overflow into a
    // plausible date.
    if (parts[yearAt].size() > 4 || parts[monthAt].size() > 2 || parts[dayAt].size() > 2) return {};
    const QDate date(expandYear(parts[yearAt].toInt(), int(parts[yearAt].size())), parts[monthAt].toInt(),
                     parts[dayAt].toInt());
    // isValid catches days the calendar lacks, such as 30 February.
    if (!date.isValid() || date < SpreadDateMinimum() || date > SpreadDateMaximum()) return {};
    return date;
}

QString SpreadDateText(const QDate &date, const SpreadCellFormat &format) {
    // A null date, which is also what ParseSpreadDate returns on failure, shows as an empty cell.
    if (!date.isValid()) return QString();
    const QString year = format.century ? QStringLiteral("%1").arg(date.year(), 4, 10, QLatin1Char('0'))
                                        : QStringLiteral("%1").arg(date.year() % 100, 2, 10, QLatin1Char('0'));
    // Months and days are padded to two digits so that the text fills the fixed places of
    // SpreadDateInputMask.
    const QString month = QStringLiteral("%1").arg(date.month(), 2, 10, QLatin1Char('0'));
    const QString day = QStringLiteral("%1").arg(date.day(), 2, 10, QLatin1Char('0'));
    const QChar sep = format.dateSeparator;
    switch (format.dateFormat) {
    case SpreadDateMDY: return month + sep + day + sep + year;
    case SpreadDateDMY: return day + sep + month + sep + year;
    default: return year + sep + month + sep + day;
    }
}

QString SpreadDateInputMask(const SpreadCellFormat &format) {
    const QString year = format.century ? QStringLiteral("9999") : QStringLiteral("99");
    // The separator is escaped: it may be a character with a meaning in masks.
    const QString sep = QStringLiteral("\\") + format.dateSeparator;
    const QString twoDigits = QStringLiteral("99");
    if (format.dateFormat == SpreadDateYMD) return year + sep + twoDigits + sep + twoDigits;
    return twoDigits + sep + twoDigits + sep + year;
}
