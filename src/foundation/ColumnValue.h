#pragma once

#include <QString>
#include <QVariant>

// Values of table columns by their type name: "Byte", "Boolean", "Integer", "Long", "Single",
// "Double", "Currency", "Date", "String", "Memo". Dates are held as serial day numbers (days
// since 1899-12-30, time of day as the fraction), as they are stored.
namespace ColumnValue {

bool isTextType(const QString &typeName);

// What a cleared column holds: false, 0 or "".
QVariant emptyValue(const QString &typeName);

// Converts a field's text to the column's type. A text that does not convert gives the empty
// value and sets *failed.
QVariant fromText(const QString &typeName, const QString &text, bool *failed = nullptr);

// The number a non-text value is written as: Boolean -1 or 0, a date its serial day.
double toNumber(const QVariant &value);

// Shortest text that reads back as the same number: "." as decimal point, no grouping.
QString formatNumber(double value, bool singlePrecision = false);

// Serial day numbers of the stored date form.
double serialFromDateTime(const QDateTime &dateTime);
QDateTime dateTimeFromSerial(double serial);

}  // namespace ColumnValue
