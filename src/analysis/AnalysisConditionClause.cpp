/*
 * Turns the state of a condition page into SQL text with "?" placeholders and the values for them,
 * in matching order. BuildConditionClause gathers its tests in one ClauseParts, and a field left
 * blank adds no test, so a blank page gives an empty condition. Era dates pass through
 * EraToWesternDate before they are compared, and one that converts to an empty text drops out like
 * a blank field.
 */
#include "analysis/AnalysisConditionClause.h"

#include "analysis/AnalysisScreenDefinition.h"

namespace {

// Collects the parts of a condition, each with its bound values, joined with AND.
class ClauseParts {
public:
    void add(const QString &text, const QVariantList &values = {}) {
        condition_.andWith({text, values});
    }
    SqlCondition take() { return condition_; }

private:
    SqlCondition condition_;
};

enum class Bound { From, To };

// The Western date of a bound: a missing month or day widens it to the start or end of the year
// or month. "" without era or year.
QString DateBound(const QList<EraRow> *eras, const AnalysisEraDate &date, Bound bound) {
    // With only era year 5 entered, From asks for 1/1 and To for 12/31 of that year; with month 3
    // and no day they ask for 3/1 and 3/31.
    const bool from = bound == Bound::From;
    const int month = date.month != 0 ? date.month : (from ? 1 : 12);
    const int day = date.day != 0 ? date.day : (from ? 1 : 31);
    return EraToWesternDate(eras, date.era, date.year, month, day);
}

}  // namespace

void TrimCodePrefixes(QStringList &values) {
    for (QString &value : values) {
        const qsizetype dash = value.indexOf(u'-');
        // Only the first dash counts: "a-b-c" becomes "b-c". Cutting "a-" would leave an empty
        // value, which BuildConditionClause skips, and its test would be lost.
        if (dash >= 0 && dash + 1 < value.size()) value = value.mid(dash + 1);
    }
}

SqlCondition BuildConditionClause(const AnalysisConditions &conditions, const std::vector<AnalysisSelectionRow> &rows,
                                  const QList<EraRow> *eras, bool withPerson) {
    ClauseParts parts;
    // Rows and selections pair up by index; the shorter of the two ends the loop.
    for (size_t index = 0; index < rows.size() && index < conditions.selections.size(); ++index) {
        const AnalysisSelection &selection = conditions.selections[index];
        if (!selection.checked || selection.values.isEmpty()) continue;
        QStringList values = selection.values.split(u',');
        if (rows[index].column.endsWith(QLatin1String("F_SIKU"))) TrimCodePrefixes(values);
        QStringList tests;
        QVariantList bound;
        for (const QString &value : values) {
            // A doubled or trailing comma leaves an empty piece, which would otherwise match
            // records whose column is empty.
            if (value.isEmpty()) continue;
            tests.append(rows[index].column + QStringLiteral(" = ?"));
            bound.append(value);
        }
        // AND binds tighter than OR, so the parentheses keep the row's values together: "A,B"
        // gives (column = ? OR column = ?) with A and B bound. A row holding nothing but commas
        // adds no test.
        if (!tests.isEmpty()) parts.add(u'(' + tests.join(QStringLiteral(" OR ")) + u')', bound);
    }
    if (!conditions.branch.isEmpty()) parts.add(QStringLiteral("T_JIKEN.F_SIBU = ?"), {conditions.branch});
    if (withPerson && !conditions.person.isEmpty()) parts.add(QStringLiteral("T_BAIKYAKU.F_TANTO_NAME = ?"), {conditions.person});

    // Only the year is tested, as a number taken from the first four characters of the converted
    // date. Month and day merely complete the date for the conversion.
    auto caseYear = [&](const AnalysisCaseNumber &bound, int month, int day, const char *comparison) {
        const QString date = EraToWesternDate(eras, bound.era, bound.year, month, day);
        if (date.isEmpty()) return;
        parts.add(QStringLiteral("T_JIKEN.F_JIKEN_YYYY %1 ?").arg(QLatin1String(comparison)), {date.left(4).toLongLong()});
    };
    caseYear(conditions.caseFrom, 1, 1, ">=");
    caseYear(conditions.caseTo, 12, 31, "<=");
    if (!conditions.caseFrom.symbol.isEmpty())
        parts.add(QStringLiteral("T_JIKEN.F_JIKEN_KIGO >= ?"), {conditions.caseFrom.symbol});
    if (!conditions.caseTo.symbol.isEmpty()) parts.add(QStringLiteral("T_JIKEN.F_JIKEN_KIGO <= ?"), {conditions.caseTo.symbol});

    // Each end stands alone, so a range with one end entered stays open at the other.
    auto dateRange = [&](const QString &column, const AnalysisEraDate &from, const AnalysisEraDate &to) {
        const QString low = DateBound(eras, from, Bound::From);
        if (!low.isEmpty()) parts.add(column + QStringLiteral(" >= ?"), {low});
        const QString high = DateBound(eras, to, Bound::To);
        if (!high.isEmpty()) parts.add(column + QStringLiteral(" <= ?"), {high});
    };
    dateRange(QStringLiteral("T_BAIKYAKU.F_HYOKA_YYYYMMDD"), conditions.appraisalFrom, conditions.appraisalTo);
    // 0 means not entered, for both ends, so a count of 0 cannot be asked for.
    if (conditions.saleCountFrom != 0)
        parts.add(QStringLiteral("T_BAIKYAKU.F_BAIKYAKU_KAISU >= ?"), {qlonglong(conditions.saleCountFrom)});
    if (conditions.saleCountTo != 0)
        parts.add(QStringLiteral("T_BAIKYAKU.F_BAIKYAKU_KAISU <= ?"), {qlonglong(conditions.saleCountTo)});
    dateRange(QStringLiteral("T_BAIKYAKU.F_BAIKYAKU_YYYYMMDD"), conditions.saleFrom, conditions.saleTo);
    if (!conditions.saleCategory.isEmpty()) parts.add(QStringLiteral("T_BAIKYAKU.F_BAIKYAKU_KBN = ?"), {conditions.saleCategory});
    // The opening date matches any of the sale group's three opening dates; all four parts needed.
    const AnalysisEraDate &opening = conditions.opening;
    // DateBound is not used here: the test is for equality, so a missing month or day is handed on
    // as 0 instead of being widened.
    const QString openingDate = EraToWesternDate(eras, opening.era, opening.year, opening.month, opening.day);
    if (!openingDate.isEmpty())
        parts.add(QStringLiteral("(T_BAIKYAKU.F_KAISATU_YYYYMMDD1 = ? OR T_BAIKYAKU.F_KAISATU_YYYYMMDD2 = ? OR "
                                 "T_BAIKYAKU.F_KAISATU_YYYYMMDD3 = ?)"),
                  {openingDate, openingDate, openingDate});
    return parts.take();
}
