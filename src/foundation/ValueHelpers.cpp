/*
 * Turns loosely typed values into numbers and texts, with 0 for what cannot be read as a number.
 * LeadingNumber is the parser. ToNumber converts numeric types directly and hands it the rest as
 * text without commas, while NumberOrEmpty uses LeadingNumber to test for zero and ToNumber for
 * the result.
 */
#include "foundation/ValueHelpers.h"

#include "foundation/Cp932.h"

#include <cmath>
#include <cstdlib>
#include <string>

namespace {

bool isBlank(QChar c) { return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r'; }

// A Bool reads as -1 or 0, so true counts as -1 in ToNumber, whose list of numeric types leaves
// Bool out.
QString valueText(const QVariant &value) {
    if (value.typeId() == QMetaType::Bool) return value.toBool() ? QStringLiteral("-1") : QStringLiteral("0");
    return value.toString();
}

}  // namespace

double LeadingNumber(const QString &text) {
    std::string number;
    qsizetype i = 0;
    const qsizetype n = text.size();
    auto skipBlanks = [&] { while (i < n && isBlank(text.at(i))) ++i; };
    auto isDigit = [&](qsizetype k) { return k < n && text.at(k) >= u'0' && text.at(k) <= u'9'; };

    skipBlanks();
    if (i < n && (text.at(i) == u'-' || text.at(i) == u'+')) {
        if (text.at(i) == u'-') number += '-';
        ++i;
    }
    bool anyDigit = false;
    // Blanks are skipped between digits too, so " - 1 2.5x" gives -12.5: the x ends the number.
    for (skipBlanks(); isDigit(i); ++i, skipBlanks()) { number += char(text.at(i).unicode()); anyDigit = true; }
    if (i < n && text.at(i) == u'.') {
        number += '.';
        ++i;
        for (skipBlanks(); isDigit(i); ++i, skipBlanks()) { number += char(text.at(i).unicode()); anyDigit = true; }
    }
    if (!anyDigit) return 0.0;
    if (i < n && (text.at(i) == u'e' || text.at(i) == u'E' || text.at(i) == u'd' || text.at(i) == u'D')) {
        qsizetype k = i + 1;
        // strtod does not take "d" as an exponent mark, so "e" is written for either letter.
        // Without digits after it the mark is ignored: "3e+" gives 3.
        std::string exponent = "e";
        if (k < n && (text.at(k) == u'-' || text.at(k) == u'+')) { exponent += char(text.at(k).unicode()); ++k; }
        if (isDigit(k)) {
            for (; isDigit(k); ++k) exponent += char(text.at(k).unicode());
            number += exponent;
        }
    }
    double result = std::strtod(number.c_str(), nullptr);
    // A number too large for a double, such as "1e999", becomes infinite and gives 0.
    return std::isfinite(result) ? result : 0.0;
}

double ToNumber(const QVariant &value) {
    if (value.isNull() || !value.isValid()) return 0.0;
    switch (value.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::UChar:
    case QMetaType::Long:
        return value.toDouble();
    default:
        break;
    }
    QString text = valueText(value);
    text.remove(u',');
    return LeadingNumber(text);
}

QVariant NullToEmpty(const QVariant &value) {
    if (value.isNull() || !value.isValid()) return QString();
    return value;
}

// "0,500" gives "" because the test stops at the comma, though ToNumber would read 500.
QVariant NumberOrEmpty(const QVariant &value) {
    if (value.isNull() || !value.isValid()) return QString();
    // The zero test reads the value as it stands, commas included.
    if (LeadingNumber(valueText(value)) == 0.0) return QString();
    return ToNumber(value);
}

QString AppendWithSeparator(const QString &text, const QString &separator) {
    return text.isEmpty() ? QString() : text + separator;
}

QString PrefixWithSeparator(const QString &text, const QString &separator) {
    return text.isEmpty() ? QString() : separator + text;
}

int ByteLength(const QString &text) { return Cp932::byteLength(text); }

double RoundHalfEven(double value) { return std::nearbyint(value); }
