/*
 * Checks how entered analysis conditions become an SQL clause with bound values, how code prefixes
 * are cut from chosen values, and which entry screen belongs to a kind of property. The clause
 * tests are table-driven: each case fills a fresh set of conditions, and the clause built from it
 * is compared with its values written in place. No database is opened; the eras come from a fixed
 * list.
 */
#include "analysis/AnalysisConditionClause.h"
#include "analysis/AnalysisScreenDefinition.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// Each era carries its first day as yyyymmdd, and its year 1 is the calendar year of that day: 令和3
// is 2019 + 3 - 1 = 2021.
const QList<EraRow> kEras{{QStringLiteral("昭和"), QStringLiteral("19261225")},
                          {QStringLiteral("平成"), QStringLiteral("19890108")},
                          {QStringLiteral("令和"), QStringLiteral("20190501")}};

// The condition with its values in place; the texts follow the page's rules with every value bound.
TEST(BuildConditionClause, EachFieldGivesItsConditionInTheOrderOfThePage) {
    // The expected text also fixes the order of the terms, so moving a field in the clause breaks
    // these cases even when the same rows would be selected.
    struct Case {
        const char *what;
        std::function<void(AnalysisConditions &)> fill;
        const char *expected;
    };
    const std::vector<Case> cases = {
        {"nothing entered", [](AnalysisConditions &) {}, ""},
        {"an era without a year", [](AnalysisConditions &c) { c.caseFrom.era = "令和"; }, ""},
        {"a year without an era", [](AnalysisConditions &c) { c.caseTo.year = 3; }, ""},
        {"only the 'to' case year", [](AnalysisConditions &c) { c.caseTo = {"令和", 3, "", ""}; },
         "T_JIKEN.F_JIKEN_YYYY <= 2021"},
        {"case years and symbols",
         [](AnalysisConditions &c) {
             // 平成30 is 1989 + 30 - 1 = 2018. The case number 100 gives no term in the expected
             // clause, while the symbols do.
             c.caseFrom = {"平成", 30, "（ケ）", "100"};
             c.caseTo = {"令和", 2, "（ヌ）", ""};
         },
         "T_JIKEN.F_JIKEN_YYYY >= 2018 AND T_JIKEN.F_JIKEN_YYYY <= 2020 AND T_JIKEN.F_JIKEN_KIGO >= '（ケ）' AND "
         "T_JIKEN.F_JIKEN_KIGO <= '（ヌ）'"},
        {"appraisal dates widened to the year and month",
         [](AnalysisConditions &c) {
             // A missing month and day become 01/01 in the lower bound, and a missing day becomes
             // 31 in the upper one. 2021/04/31 is no real date, but compared as text it sorts
             // after every day of April.
             c.appraisalFrom = {"令和", 3, 0, 0};
             c.appraisalTo = {"令和", 3, 4, 0};
         },
         "T_BAIKYAKU.F_HYOKA_YYYYMMDD >= '2021/01/01' AND T_BAIKYAKU.F_HYOKA_YYYYMMDD <= '2021/04/31'"},
        {"sale counts, sale dates and category",
         [](AnalysisConditions &c) {
             // A bound left empty gives no term, so the sale date has only its lower limit here.
             c.saleCountFrom = 2;
             c.saleCountTo = 3;
             c.saleFrom = {"平成", 31, 4, 30};
             c.saleCategory = "期間入札";
         },
         "T_BAIKYAKU.F_BAIKYAKU_KAISU >= 2 AND T_BAIKYAKU.F_BAIKYAKU_KAISU <= 3 AND T_BAIKYAKU.F_BAIKYAKU_YYYYMMDD >= "
         "'2019/04/30' AND T_BAIKYAKU.F_BAIKYAKU_KBN = '期間入札'"},
        {"an opening date without its day", [](AnalysisConditions &c) { c.opening = {"令和", 5, 6, 0}; }, ""},
        {"an opening date matches any of the three",
         [](AnalysisConditions &c) { c.opening = {"令和", 5, 6, 7}; },
         "(T_BAIKYAKU.F_KAISATU_YYYYMMDD1 = '2023/06/07' OR T_BAIKYAKU.F_KAISATU_YYYYMMDD2 = '2023/06/07' OR "
         "T_BAIKYAKU.F_KAISATU_YYYYMMDD3 = '2023/06/07')"},
        {"selection rows first, values ORed, municipalities without their prefecture",
         [](AnalysisConditions &c) {
             // Selections are addressed by row index. The empty entry between the two commas drops
             // out, and the branch comes last although it is set first.
             c.branch = "立川支部";
             c.selections[1] = {true, "東京都-港区,,新宿区"};
             c.selections[2] = {false, "山田"};  // not checked
             c.selections[3] = {true, ""};       // checked, nothing chosen
             c.selections[6] = {true, "新宿"};
         },
         "(T_BAIKYAKU.F_SIKU = '港区' OR T_BAIKYAKU.F_SIKU = '新宿区') AND (T_BAIKYAKU.F_EKI_NAME = '新宿') AND "
         "T_JIKEN.F_SIBU = '立川支部'"},
        {"a quote is a value like any other", [](AnalysisConditions &c) { c.branch = "x' OR '1'='1"; },
         "T_JIKEN.F_SIBU = 'x'' OR ''1''=''1'"},
    };
    const std::vector<AnalysisSelectionRow> rows = GeneralSelectionRows();
    for (const Case &c : cases) {
        AnalysisConditions conditions;
        // Must come before fill, which writes to selections by index and would otherwise reach
        // past the end.
        conditions.selections.resize(rows.size());
        c.fill(conditions);
        const SqlCondition condition = BuildConditionClause(conditions, rows, &kEras);
        EXPECT_EQ(condition.inlined(), QString::fromUtf8(c.expected)) << c.what;
        // The quoted texts above are only the readable form; these two checks make sure that the
        // clause itself holds one placeholder for each value and no quoted literal.
        EXPECT_EQ(condition.values.size(), condition.text.count(u'?')) << c.what;
        EXPECT_FALSE(condition.text.contains(u'\'')) << c.what << ": a value in the text";
    }
}

// The same conditions give an empty clause without the last argument and one term with it. The
// apostrophe stays single in the bound value; doubling belongs to the inlined form only.
TEST(BuildConditionClause, ThePersonInChargeCountsOnlyWhereTheScreenHasTheField) {
    AnalysisConditions conditions;
    conditions.person = QStringLiteral("O'Hara");
    EXPECT_TRUE(BuildConditionClause(conditions, {}, &kEras).isEmpty());
    const SqlCondition person = BuildConditionClause(conditions, {}, &kEras, true);
    EXPECT_EQ(person.text, "T_BAIKYAKU.F_TANTO_NAME = ?");
    EXPECT_EQ(person.values, QVariantList{QStringLiteral("O'Hara")});
}

// Only the first dash splits, so a-b-c becomes b-c. A value with no dash, or with nothing after
// it, is kept whole rather than emptied.
TEST(TrimCodePrefixes, KeepsThePartAfterTheFirstDash) {
    QStringList values{"東京都-港区", "港区", "a-b-c", "末尾-", ""};
    TrimCodePrefixes(values);
    EXPECT_EQ(values, (QStringList{"港区", "港区", "b-c", "末尾-", ""}));
}

}  // namespace

// Several kinds share one entry screen; 0 and 6 both lead to frmH10.
TEST(AnalysisScreenDefinition, TheJumpButtonOpensTheEntryScreenOfTheRowsKind) {
    const AnalysisScreenDefinition list = StandardLotListDefinition();
    const std::vector<std::pair<int, const char *>> cases = {{2, "frmH30"}, {10, "frmH30"}, {12, "frmH30"}, {3, "frmH40"},
                                                             {4, "frmH40"}, {5, "frmH60"},  {6, "frmH10"},  {0, "frmH10"}};
    for (const auto &[kind, screen] : cases) EXPECT_EQ(list.EntryScreenOf(kind), QString::fromLatin1(screen)) << kind;
}
