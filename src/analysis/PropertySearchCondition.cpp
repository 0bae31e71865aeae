/*
 * Turns the filled fields of a property search into one SQL condition whose typed values are bound
 * to placeholders. The main function passes each field to a small builder, which skips an empty
 * one and otherwise joins a clause and its values to the condition kept so far with AND.
 * Placeholders are matched by position, so a clause and its values have to be added together and
 * in the same order. A separate helper reads the code at the front of a master's list entry.
 */
#include "analysis/PropertySearchCondition.h"

#include "cases/CaseCondition.h"
#include "foundation/ValueHelpers.h"

#include <QStringList>

#include <cmath>

namespace {

// The clauses in order; each column name comes from here, never from what was typed.
class ConditionBuilder {
public:
    explicit ConditionBuilder(const QList<EraRow> *eras) : eras_(eras) {}

    void contains(const char *column, const QString &text) {
        if (text.isEmpty()) return;
        const SqlCondition test = ContainsCondition(QLatin1String(column), text);
        add(test.text, test.values);
    }
    // Only an empty text is skipped: a field holding just a blank still adds its clause.
    void compareText(const char *column, const char *comparison, const QString &text) {
        if (text.isEmpty()) return;
        add(clause(column, comparison), {text});
    }
    // 0 means an empty field, so a bound of exactly 0 cannot be asked for.
    void compareNumber(const char *column, const char *comparison, double number) {
        if (number == 0) return;
        add(clause(column, comparison), {numberValue(number)});
    }
    void caseYear(const char *comparison, const QString &era, int year) {
        if (era.isEmpty() || year == 0) return;
        add(clause("F_JIKEN_YYYY", comparison), {qlonglong(EraToWesternYear(eras_, era, year))});
    }
    // A "from" bound starts on the 1st of January or of its month, a "to" bound ends on the 31st
    // of December or of its month: a text comparison makes a 31st that does not exist harmless.
    void dateBound(const char *column, const char *comparison, const EraDateBound &bound, bool upper) {
        // A day typed without a month is kept: 15 alone becomes 15 January in a "from" bound and
        // 15 December in a "to" bound.
        const int month = bound.tuki != 0 ? bound.tuki : (upper ? 12 : 1);
        const int day = bound.hi != 0 ? bound.hi : (upper ? 31 : 1);
        const QString date = EraToWesternDate(eras_, bound.nengo, bound.nen, month, day);
        // Without a converted date this bound is dropped, while the other end of the range still
        // applies.
        if (date.isEmpty()) return;
        add(clause(column, comparison), {date});
    }
    void anyOf(const char *column, const std::array<QString, 3> &texts) {
        QStringList tests;
        QVariantList values;
        for (const QString &text : texts) {
            if (text.isEmpty()) continue;
            tests.append(clause(column, "="));
            values.append(text);
        }
        // AND binds tighter than OR, so the parentheses keep the alternatives together. Two filled
        // texts out of three give "(column = ? OR column = ?)" with two values.
        if (!tests.isEmpty()) add(u'(' + tests.join(QStringLiteral(" OR ")) + u')', values);
    }
    void fixed(const QString &text) { add(text, {}); }

    SqlCondition result() const { return condition_; }

private:
    static QString clause(const char *column, const char *comparison) {
        return QStringLiteral("%1 %2 ?").arg(QLatin1String(column), QLatin1String(comparison));
    }
    // Whole numbers bind as integers, so that they compare with integer columns as they are.
    static QVariant numberValue(double number) {
        // Below 9.0e15 a double holds every whole number exactly, so the cast loses nothing:
        // 1500000.0 binds as 1500000, while 0.5 stays a double.
        if (std::trunc(number) == number && std::fabs(number) < 9.0e15) return qlonglong(number);
        return number;
    }
    void add(const QString &text, const QVariantList &values) { condition_.andWith({text, values}); }

    // Borrowed, may be null, and must outlive the builder.
    const QList<EraRow> *eras_;
    SqlCondition condition_;
};

bool isOneOf(const QString &text, std::initializer_list<const char16_t *> spellings) {
    for (const char16_t *spelling : spellings)
        if (text == QStringView(spelling)) return true;
    return false;
}

}  // namespace

SqlCondition BuildPropertySearchCondition(const PropertySearchFields &fields, const QList<EraRow> *eras) {
    ConditionBuilder c(eras);
    c.contains("F_SAIBAN", fields.saiban);
    c.contains("F_SIBU", fields.sibu);
    // Year and symbol are separate clauses, so a symbol range applies within every selected year,
    // not just the first and last.
    c.caseYear(">=", fields.jikenNengoFrom, fields.jikenNenFrom);
    c.caseYear("<=", fields.jikenNengoTo, fields.jikenNenTo);
    c.compareText("F_JIKEN_KIGO", ">=", fields.jikenKigoFrom);
    c.compareText("F_JIKEN_KIGO", "<=", fields.jikenKigoTo);
    c.anyOf("F_BAIKYAKU_KBN", fields.baikyakuKbn);
    c.compareNumber("F_BAIKYAKU_KAISU", ">=", double(fields.kaisuFrom));
    c.compareNumber("F_BAIKYAKU_KAISU", "<=", double(fields.kaisuTo));
    c.dateBound("F_BAIKYAKU_YYYYMMDD", ">=", fields.baikyakuFrom, false);
    c.dateBound("F_BAIKYAKU_YYYYMMDD", "<=", fields.baikyakuTo, true);
    c.compareNumber("F_BAIKYAKU_KAKAKU", ">=", fields.kakakuFrom);
    c.compareNumber("F_BAIKYAKU_KAKAKU", "<=", fields.kakakuTo);
    c.compareText("F_KEN", "=", fields.ken);
    c.compareText("F_SIKU", "=", fields.siku);
    c.contains("F_OAZA", fields.oaza);
    c.compareText("F_TANTO_NAME", "=", fields.tantoName);
    c.compareText("F_BKN_SHURUI", "=", fields.bknShurui);
    c.compareText("F_BKN_RUIKEI", "=", fields.bknRuikei);
    c.compareText("F_TOTI_SHUBETU", "=", fields.totiShubetu);
    if (isOneOf(fields.shuekiUmu, {u"有", u"有り", u"あり"})) c.fixed(QStringLiteral("F_SHUEKI_COUNT > 0"));
    else if (isOneOf(fields.shuekiUmu, {u"無", u"無し", u"なし"})) c.fixed(QStringLiteral("F_SHUEKI_COUNT = 0"));
    // The case table has an appraisal date of its own.
    c.dateBound("T_BAIKYAKU.F_HYOKA_YYYYMMDD", ">=", fields.hyokaFrom, false);
    c.dateBound("T_BAIKYAKU.F_HYOKA_YYYYMMDD", "<=", fields.hyokaTo, true);
    return c.result();
}

qint32 CodeOfMasterEntry(const QString &entry) {
    // The search skips a leading minus sign: "-5-x" is cut at its second dash and gives -5.
    const qsizetype dash = entry.indexOf(u'-', entry.startsWith(u'-') ? 1 : 0);
    if (dash < 0) return -1;
    return qint32(LeadingNumber(entry.left(dash)));
}
