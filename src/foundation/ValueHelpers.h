#pragma once

#include <QString>
#include <QVariant>

// Conversions of database and control values that every screen shares. A null QVariant stands
// for a database Null.

// The numeric value of the leading numeric part of a text, as the old Val() read it: blanks are
// skipped, an optional sign, digits, a decimal point and an exponent; no number gives 0.
double LeadingNumber(const QString &text);

// Null and "" give 0; texts lose every "," and are read by their leading numeric part.
double ToNumber(const QVariant &value);

// Null becomes ""; anything else is returned unchanged.
QVariant NullToEmpty(const QVariant &value);

// Null and values whose leading numeric part is 0 give ""; others the number of ToNumber.
QVariant NumberOrEmpty(const QVariant &value);

QString AppendWithSeparator(const QString &text, const QString &separator);
QString PrefixWithSeparator(const QString &text, const QString &separator);

// Length in bytes of the system code page (CP932): a full-width character counts 2.
int ByteLength(const QString &text);

// The upper bound of a zero-based list, -1 when it is empty.
template <typename List>
long UpperBound(const List &list) {
    return static_cast<long>(list.size()) - 1;
}

// Round half to even, as the old CLng/CInt did.
double RoundHalfEven(double value);
