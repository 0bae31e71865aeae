/*
 * Turns era dates into display text and into Western dates. The Western conversion takes the era's
 * first year from the list, counts on from it, and either builds the ten characters directly or
 * uses FormatNumber for values outside the fixed widths. The Western year is cut from that same
 * date text, so both give up on the same missing input.
 */
#include "foundation/EraDate.h"

#include "foundation/NumberFormat.h"
#include "foundation/ValueHelpers.h"

#include <cmath>

namespace {

// Padded on the left with spaces, only the last two characters kept.
QString rightAlignedInTwo(const QString &text) { return (QStringLiteral("  ") + text).right(2); }

}  // namespace

QString FormatEraYear(int year, const QString &format) {
    // Tested ahead of the format, so year 1 ignores any format given.
    if (year == 1) return QStringLiteral("元");
    if (!format.isEmpty()) return FormatNumber(year, format);
    return QString::number(year);
}

QString FormatEraDate(const QString &eraName, int year, int month, int day) {
    if (eraName.isEmpty() && year == 0 && month == 0 && day == 0) return QString();
    const QString number = QStringLiteral("#");
    // The "#" format gives "" for 0, so a month of 0 shows as two spaces, while 5 shows as a space
    // and "5".
    return eraName.trimmed() + rightAlignedInTwo(FormatEraYear(year, number)) + QStringLiteral("年")
           + rightAlignedInTwo(FormatNumber(month, number)) + QStringLiteral("月")
           + rightAlignedInTwo(FormatNumber(day, number)) + QStringLiteral("日");
}

QString EraToWesternDate(const QList<EraRow> *eras, const QString &eraName, int year, int month, int day) {
    if (!eras || eraName.isEmpty() || year == 0 || month == 0 || day == 0) return QString();
    double firstYear = 0;
    for (const EraRow &row : *eras) {
        // Names must match exactly, and the first row of that name decides.
        if (row.name == eraName) {
            firstYear = LeadingNumber(row.firstDay.left(4));
            break;
        }
    }
    // Year 1 is the era's first year itself, hence the minus one: an era starting in 2019 puts its
    // year 2 in 2020.
    const double westernYear = firstYear + year - 1;
    // Negative parts, or parts too wide for the digit array, take the general path below.
    if (westernYear >= 0 && westernYear <= 9999 && month > 0 && month <= 99 && day > 0 && day <= 99) {
        // Lists convert thousands of dates: plain digits without the general number format.
        const int y = int(westernYear);
        const char16_t digits[] = {char16_t(u'0' + y / 1000),      char16_t(u'0' + y / 100 % 10), char16_t(u'0' + y / 10 % 10),
                                   char16_t(u'0' + y % 10),        u'/',
                                   char16_t(u'0' + month / 10),    char16_t(u'0' + month % 10),   u'/',
                                   char16_t(u'0' + day / 10),      char16_t(u'0' + day % 10)};
        // The array has no terminator, so its length of 10 is passed along; QString copies the
        // characters out of it.
        return QString(reinterpret_cast<const QChar *>(digits), 10);
    }
    return FormatNumber(westernYear, QStringLiteral("0000")) + u'/' + FormatNumber(month, QStringLiteral("00"))
           + u'/' + FormatNumber(day, QStringLiteral("00"));
}

long EraToWesternYear(const QList<EraRow> *eras, const QString &eraName, int year) {
    // Month and day 1 merely get past the zero checks; they have no influence on the year.
    const QString date = EraToWesternDate(eras, eraName, year, 1, 1);
    if (date.isEmpty()) return 0;
    return std::lround(LeadingNumber(date.left(4)));
}
