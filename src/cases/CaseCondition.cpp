/*
 * Turns the typed search fields of the case list into an SQL condition with bound values, and
 * tests case numbers against a typed range. BuildCaseCondition collects text tests and year bounds
 * field by field, and its text stays empty when no field counts. The range test works outside SQL:
 * both bounds and the tested value go through rangeNumber, so they are read alike.
 */
#include "cases/CaseCondition.h"

#include "foundation/ValueHelpers.h"

#include <cmath>
#include <limits>

QString LikeContainsValue(const QString &text) {
    QString escaped;
    escaped.reserve(text.size() + 4);
    escaped += u'%';
    for (QChar c : text) {
        // The backslash is escaped too, being the escape character itself: a typed 5%_ becomes
        // %5\%\_%.
        if (c == u'\\' || c == u'%' || c == u'_') escaped += u'\\';
        escaped += c;
    }
    escaped += u'%';
    return escaped;
}

SqlCondition ContainsCondition(const QString &column, const QString &text) {
    if (text.contains(QChar(0))) return {QStringLiteral("instr(%1, ?) > 0").arg(column), {text}};
    return {QStringLiteral("%1 LIKE ? ESCAPE '\\'").arg(column), {LikeContainsValue(text)}};
}

SqlCondition BuildCaseCondition(const CaseSearchFields &fields, const QList<EraRow> *eras) {
    QStringList parts;
    SqlCondition condition;
    // The test and its values are appended in the same step, which keeps the values in the order
    // of the ? placeholders.
    auto contains = [&](const char *column, const QString &text) {
        if (text.isEmpty()) return;
        const SqlCondition test = ContainsCondition(QStringLiteral("T_JIKEN.") + QLatin1String(column), text);
        parts.append(test.text);
        condition.values += test.values;
    };
    auto yearBound = [&](const char *comparison, const QString &era, int year) {
        if (era.isEmpty() || year == 0) return;
        parts.append(QStringLiteral("T_JIKEN.F_JIKEN_YYYY %1 ?").arg(QLatin1String(comparison)));
        condition.values.append(qlonglong(EraToWesternYear(eras, era, year)));
    };
    contains("F_SAIBAN", fields.saiban);
    contains("F_SIBU", fields.sibu);
    yearBound(">=", fields.nengoFrom, fields.nenFrom);
    yearBound("<=", fields.nengoTo, fields.nenTo);
    contains("F_JIKEN_KIGO", fields.kigo);
    contains("F_JIKEN_NO", fields.no);
    condition.text = parts.join(QStringLiteral(" AND "));
    return condition;
}

namespace {

qint32 rangeNumber(const QString &text) {
    const double number = RoundHalfEven(ToNumber(text.trimmed().normalized(QString::NormalizationForm_KC)));
    // Beyond a 32-bit integer the old conversion failed, which counted as 0.
    if (!std::isfinite(number) || number > std::numeric_limits<qint32>::max() || number < std::numeric_limits<qint32>::min())
        return 0;
    // The check above has to come first, since casting a double that a qint32 cannot hold is
    // undefined.
    return static_cast<qint32>(number);
}

}  // namespace

CaseNumberRange::CaseNumberRange(const QString &from, const QString &to) : low_(rangeNumber(from)), high_(rangeNumber(to)) {
    // Decided before high_ is replaced, or two zero bounds would no longer be recognised. From "5"
    // to "" gives 5 to 999999999, so an unreadable case number, read as 0, falls outside.
    everything_ = low_ == 0 && high_ == 0;
    if (high_ == 0) high_ = 999999999;
}

bool CaseNumberRange::Contains(const QString &value) const {
    if (everything_) return true;
    const qint32 number = rangeNumber(value);
    return low_ <= number && number <= high_;
}

bool IsInNumberRange(const QString &from, const QString &to, const QString &value) {
    return CaseNumberRange(from, to).Contains(value);
}
