/*
 * Converts column values between text, variants and numbers, choosing the rule by the column's
 * type name. Field text goes through fromText, which hands it to a parser for numbers, integers,
 * Booleans or dates and falls back to emptyValue when that fails. For writing, toNumber turns a
 * value into a double and formatNumber turns this into text. Dates pass through as serial day
 * numbers, with the two serial functions as each other's counterpart.
 */
#include "foundation/ColumnValue.h"

#include "foundation/ValueHelpers.h"

#include <QDateTime>

#include <charconv>
#include <cmath>
#include <limits>

namespace {

const QDate kSerialEpoch(1899, 12, 30);

// Full-width digits, signs and points read as their half-width forms, as the Japanese locale's
// conversion reads them; grouping commas are dropped.
QString normalisedNumberText(const QString &text) {
    QString result;
    result.reserve(text.size());
    for (QChar c : text) {
        char16_t u = c.unicode();
        if (u >= 0xFF10 && u <= 0xFF19) result.append(QChar(u - 0xFF10 + '0'));
        else if (u == 0xFF0D || u == 0x2212) result.append(u'-');
        else if (u == 0xFF0B) result.append(u'+');
        else if (u == 0xFF0E) result.append(u'.');
        else if (u == u',' || u == 0xFF0C) continue;
        else result.append(c);
    }
    return result.trimmed();
}

bool parseNumber(const QString &text, double *out) {
    QString normal = normalisedNumberText(text);
    // An empty text is no number, so an empty numeric field counts as a failed conversion and not
    // as a zero.
    if (normal.isEmpty()) return false;
    bool ok = false;
    double value = normal.toDouble(&ok);  // C locale: "." decimal point, exponent allowed
    if (!ok || !std::isfinite(value)) return false;
    *out = value;
    return true;
}

bool parseInteger(const QString &text, double low, double high, double *out) {
    double value = 0;
    if (!parseNumber(text, &value)) return false;
    // Rounding comes before the range test: for a Byte, 255.4 becomes 255 and is accepted, while
    // 255.6 becomes 256 and is refused.
    value = RoundHalfEven(value);
    if (value < low || value > high) return false;
    *out = value;
    return true;
}

// Takes the two words in either case, then any number, where all but zero is true; the -1 that
// toNumber gives for true therefore reads back as true.
bool parseBoolean(const QString &text, bool *out) {
    QString t = text.trimmed();
    if (t.compare(QStringLiteral("True"), Qt::CaseInsensitive) == 0) { *out = true; return true; }
    if (t.compare(QStringLiteral("False"), Qt::CaseInsensitive) == 0) { *out = false; return true; }
    double value = 0;
    if (!parseNumber(t, &value)) return false;
    *out = value != 0;
    return true;
}

bool parseDate(const QString &text, double *out) {
    QString t = text.trimmed();
    double serial = 0;
    // A plain number is taken as a serial day before the formats are tried, so 2024 alone means
    // day 2024 and not a year. The text 2024/1/1 is no number and gives 45292.
    if (parseNumber(t, &serial)) { *out = serial; return true; }
    static const QStringList formats = {
        QStringLiteral("yyyy/M/d H:m:s"), QStringLiteral("yyyy/M/d H:m"), QStringLiteral("yyyy/M/d"),
        QStringLiteral("yyyy-M-d H:m:s"), QStringLiteral("yyyy-M-dTH:m:s"), QStringLiteral("yyyy-M-d"),
    };
    for (const QString &format : formats) {
        QDateTime dt = QDateTime::fromString(t, format);
        if (dt.isValid()) {
            // Relabels the parsed date and time as UTC without shifting them, so the local time
            // zone does not enter the serial number.
            dt.setTimeSpec(Qt::UTC);
            *out = ColumnValue::serialFromDateTime(dt);
            return true;
        }
    }
    return false;
}

}  // namespace

namespace ColumnValue {

bool isTextType(const QString &typeName) {
    return typeName == QLatin1String("String") || typeName == QLatin1String("Memo");
}

QVariant emptyValue(const QString &typeName) {
    if (isTextType(typeName)) return QString();
    if (typeName == QLatin1String("Boolean")) return false;
    if (typeName == QLatin1String("Byte") || typeName == QLatin1String("Integer") || typeName == QLatin1String("Long"))
        return 0;
    // Remaining type names, Date among them, get a double zero; for a date that is the epoch day
    // itself.
    return 0.0;
}

// Byte, Integer and Long come back as int, and Single, Double, Currency and Date as double. A text
// type takes the text unchanged and cannot fail; a type name not listed here fails.
QVariant fromText(const QString &typeName, const QString &text, bool *failed) {
    if (failed) *failed = false;
    if (isTextType(typeName)) return text;
    bool ok = false;
    QVariant value;
    double number = 0;
    if (typeName == QLatin1String("Boolean")) {
        bool flag = false;
        ok = parseBoolean(text, &flag);
        value = flag;
    } else if (typeName == QLatin1String("Byte")) {
        ok = parseInteger(text, 0, 255, &number);
        value = int(number);
    } else if (typeName == QLatin1String("Integer")) {
        ok = parseInteger(text, -32768, 32767, &number);
        value = int(number);
    } else if (typeName == QLatin1String("Long")) {
        ok = parseInteger(text, std::numeric_limits<qint32>::min(), std::numeric_limits<qint32>::max(), &number);
        value = int(number);
    } else if (typeName == QLatin1String("Single")) {
        // The range is tested first because converting a double beyond float's range is undefined.
        // The value is then cut to float precision but held as a double.
        ok = parseNumber(text, &number) && std::abs(number) <= std::numeric_limits<float>::max();
        value = double(float(number));
    } else if (typeName == QLatin1String("Double")) {
        ok = parseNumber(text, &number);
        value = number;
    } else if (typeName == QLatin1String("Currency")) {
        // Currency keeps four decimals, so 1.23456 becomes 1.2346. The bound is 2 to the 63rd
        // divided by 10000, without its decimals.
        ok = parseNumber(text, &number) && std::abs(number) < 922337203685477.0;
        value = std::round(number * 10000.0) / 10000.0;
    } else if (typeName == QLatin1String("Date")) {
        ok = parseDate(text, &number);
        value = number;
    }
    if (!ok) {
        if (failed) *failed = true;
        return emptyValue(typeName);
    }
    return value;
}

double toNumber(const QVariant &value) {
    switch (value.typeId()) {
    case QMetaType::Bool: return value.toBool() ? -1.0 : 0.0;
    case QMetaType::QDateTime: return serialFromDateTime(value.toDateTime());
    case QMetaType::QDate: return serialFromDateTime(QDateTime(value.toDate(), QTime(0, 0), Qt::UTC));
    default: return ToNumber(value);
    }
}

// The cast to float matters: a Single 0.1 held as a double would otherwise be written with the
// extra digits of its double form, not as 0.1.
QString formatNumber(double value, bool singlePrecision) {
    char buffer[64];
    std::to_chars_result result = singlePrecision
        ? std::to_chars(buffer, buffer + sizeof buffer, static_cast<float>(value))
        : std::to_chars(buffer, buffer + sizeof buffer, value);
    return QString::fromLatin1(buffer, result.ptr - buffer);
}

double serialFromDateTime(const QDateTime &dateTime) {
    // A time in another zone keeps its clock reading and is only relabelled as UTC; nothing is
    // converted.
    QDateTime utc = dateTime.timeSpec() == Qt::UTC ? dateTime
                                                   : QDateTime(dateTime.date(), dateTime.time(), Qt::UTC);
    double days = double(kSerialEpoch.daysTo(utc.date()));
    double fraction = utc.time().msecsSinceStartOfDay() / 86400000.0;
    // Before the epoch the fraction counts away from zero, as the stored form does.
    return days < 0 ? days - fraction : days + fraction;
}

QDateTime dateTimeFromSerial(double serial) {
    double whole = std::trunc(serial);
    // The fraction is taken without its sign, matching serialFromDateTime: -1.25 is 1899-12-29 at
    // 06:00, and 45292.75 is 2024-01-01 at 18:00.
    double fraction = std::abs(serial - whole);
    QDate date = kSerialEpoch.addDays(static_cast<qint64>(whole));
    QTime time = QTime::fromMSecsSinceStartOfDay(static_cast<int>(std::llround(fraction * 86400000.0)) % 86400000);
    return QDateTime(date, time, Qt::UTC);
}

}  // namespace ColumnValue
