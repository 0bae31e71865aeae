/*
 * Checks how filled search fields become an SQL condition, first as text and then against a
 * database. The first tests compare the clauses, the bound values behind them and the code read
 * from a master entry. The fixture then inserts cases, sale groups and properties, runs the case
 * list's query through found() and compares the case codes that come back. Case numbers leave no
 * clause in the condition: they take effect only because found() hands them to ReadCaseList beside
 * it.
 */
#include "analysis/PropertySearchCondition.h"
#include "cases/CaseFolder.h"
#include "cases/CaseListModel.h"

#include <algorithm>

namespace {

// Each era with its first day as yyyymmdd. Year 1 is the calendar year of that day, so 平成30 gives
// 1989 + 30 - 1 = 2018 and 令和3 gives 2019 + 3 - 1 = 2021, the years expected below.
const QList<EraRow> kEras = {{QStringLiteral("平成"), QStringLiteral("19890108")}, {QStringLiteral("令和"), QStringLiteral("20190501")}};

QString u8(const char *text) { return QString::fromUtf8(text); }

// The condition read with its values in place, blanks squeezed: the clauses' own padding is no
// part of what they test.
QString shown(const SqlCondition &condition) {
    return condition.inlined().simplified().replace(QStringLiteral("( "), QStringLiteral("(")).replace(QStringLiteral(" )"),
                                                                                                       QStringLiteral(")"));
}
// Puts expected text through the same squeezing as shown(), so " ( A  OR  B ) " and "(A OR B)"
// compare equal. The two functions must change together.
QString squeezed(const char *text) {
    return u8(text).simplified().replace(QStringLiteral("( "), QStringLiteral("(")).replace(QStringLiteral(" )"), QStringLiteral(")"));
}

// A case names just the fields a user filled; the rest keep their defaults, which must count as
// empty.
struct ConditionCase {
    const char *name;
    PropertySearchFields fields;
    const char *expected;  // the clauses with their values in place
};

// Where a clause differs from the classic text it replaces, the case says why: contains-tests
// use "%" with an escape character so that % _ \ typed match only themselves, and numbers are
// bound, which reads back with a blank after the operator.
TEST(BuildPropertySearchCondition, BuildsTheClausesOfTheFilledFieldsInPanelOrder) {
    PropertySearchFields everything;
    everything.saiban = u8("京都");
    everything.sibu = u8("本庁");
    everything.jikenNengoFrom = u8("平成");
    everything.jikenNenFrom = 30;
    everything.jikenKigoFrom = u8("（ケ）");
    everything.jikenNoFrom = u8("100");
    everything.jikenNengoTo = u8("令和");
    everything.jikenNenTo = 3;
    everything.jikenKigoTo = u8("（ヌ）");
    everything.jikenNoTo = u8("200");
    // The blank in the middle stands for an unticked category. It must drop out of the OR group
    // without leaving an empty term.
    everything.baikyakuKbn = {u8("売却"), QString(), u8("不売")};
    everything.kaisuFrom = 1;
    everything.kaisuTo = 3;
    // Zero month or day means not given. A from date then starts at 01 and a to date ends at 12 or
    // 31, so 令和3 month 4 ends at 2021/04/31. That is no real day, but as text it sorts after every
    // day of April.
    everything.baikyakuFrom = {u8("令和"), 3, 0, 0};
    everything.baikyakuTo = {u8("令和"), 3, 4, 0};
    everything.kakakuFrom = 1000000;
    everything.kakakuTo = 25000000;
    // The codes are set beside the names to show that the clauses test the names: 13 and 13101
    // appear nowhere in the expected text.
    everything.kenCode = 13;
    everything.ken = u8("東京都");
    everything.sikuCode = 13101;
    everything.siku = u8("千代田区");
    everything.oaza = u8("丸の内");
    everything.tantoName = u8("佐藤");
    everything.bknShurui = u8("土地");
    everything.bknRuikei = u8("更地");
    everything.totiShubetu = u8("住宅地");
    everything.shuekiUmu = u8("無し");
    everything.hyokaFrom = {u8("令和"), 5, 6, 15};
    everything.hyokaTo = {u8("令和"), 6, 0, 0};

    // Designated initialisers must follow the order in which PropertySearchFields declares its
    // members, so a new case has to list its fields in that order too.
    const ConditionCase cases[] = {
        {"every field empty: no condition", {}, ""},
        // Adapted: contains-test with % and an escape character in place of '*京都*'.
        {"court contained", {.saiban = u8("京都")}, "F_SAIBAN LIKE '%京都%' ESCAPE '\\'"},
        {"only the to year with its era", {.jikenNengoTo = u8("令和"), .jikenNenTo = 3}, " F_JIKEN_YYYY <= 2021 "},
        {"a year without an era, an era without a year", {.jikenNengoFrom = u8("令和"), .jikenNenTo = 3}, ""},
        {"case numbers add no clause", {.jikenNoFrom = u8("10"), .jikenNoTo = u8("20")}, ""},
        {"sale date from a year, to a month",
         {.baikyakuFrom = {u8("令和"), 3, 0, 0}, .baikyakuTo = {u8("令和"), 3, 4, 0}},
         " F_BAIKYAKU_YYYYMMDD >= '2021/01/01'  AND  F_BAIKYAKU_YYYYMMDD <= '2021/04/31' "},
        {"a date without its era adds nothing", {.baikyakuFrom = {QString(), 3, 4, 5}}, ""},
        {"sale categories first and third", {.baikyakuKbn = {u8("売却"), QString(), u8("不売")}},
         " ( F_BAIKYAKU_KBN = '売却'  OR  F_BAIKYAKU_KBN = '不売' ) "},
        // Adapted: the bound count reads back as ">= 2", not ">=2".
        {"sale count from", {.kaisuFrom = 2}, "F_BAIKYAKU_KAISU >= 2"},
        {"income flag 有り", {.shuekiUmu = u8("有り")}, " F_SHUEKI_COUNT > 0 "},
        {"income flag なし", {.shuekiUmu = u8("なし")}, " F_SHUEKI_COUNT = 0 "},
        {"income flag あり with a blank", {.shuekiUmu = u8("あり ")}, ""},
        {"prefecture and municipality by name, not by code", {.kenCode = 13, .ken = u8("東京都"), .sikuCode = 13101},
         " F_KEN = '東京都' "},
        {"appraisal date named with its table", {.hyokaTo = {u8("令和"), 6, 2, 0}},
         " T_BAIKYAKU.F_HYOKA_YYYYMMDD <= '2024/02/31' "},
        {"every field, in panel order", everything,
         "F_SAIBAN LIKE '%京都%' ESCAPE '\\' AND F_SIBU LIKE '%本庁%' ESCAPE '\\' AND F_JIKEN_YYYY >= 2018 AND "
         "F_JIKEN_YYYY <= 2021 AND F_JIKEN_KIGO >= '（ケ）' AND F_JIKEN_KIGO <= '（ヌ）' AND "
         "(F_BAIKYAKU_KBN = '売却' OR F_BAIKYAKU_KBN = '不売') AND F_BAIKYAKU_KAISU >= 1 AND F_BAIKYAKU_KAISU <= 3 AND "
         "F_BAIKYAKU_YYYYMMDD >= '2021/01/01' AND F_BAIKYAKU_YYYYMMDD <= '2021/04/31' AND F_BAIKYAKU_KAKAKU >= 1000000 AND "
         "F_BAIKYAKU_KAKAKU <= 25000000 AND F_KEN = '東京都' AND F_SIKU = '千代田区' AND F_OAZA LIKE '%丸の内%' ESCAPE '\\' AND "
         "F_TANTO_NAME = '佐藤' AND F_BKN_SHURUI = '土地' AND F_BKN_RUIKEI = '更地' AND F_TOTI_SHUBETU = '住宅地' AND "
         "F_SHUEKI_COUNT = 0 AND T_BAIKYAKU.F_HYOKA_YYYYMMDD >= '2023/06/15' AND T_BAIKYAKU.F_HYOKA_YYYYMMDD <= '2024/12/31'"},
    };
    for (const ConditionCase &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(shown(BuildPropertySearchCondition(c.fields, &kEras)), squeezed(c.expected));
    }
}

TEST(BuildPropertySearchCondition, KeepsEveryTypedValueOutOfTheSqlText) {
    // An apostrophe, a quoted OR and a question mark would each change the statement if they were
    // pasted into it. The question mark also must not be taken for a placeholder.
    PropertySearchFields fields;
    fields.ken = u8("O'Hara");
    fields.oaza = u8("x' OR '1'='1");
    fields.tantoName = u8("a?b");
    const SqlCondition condition = BuildPropertySearchCondition(fields, &kEras);
    EXPECT_EQ(condition.text, u8("F_KEN = ? AND F_OAZA LIKE ? ESCAPE '\\' AND F_TANTO_NAME = ?"));
    // Values stand in the order of their placeholders. The contains-test wraps its value in %
    // here, in the bound value, while the equality tests bind the text as typed.
    EXPECT_EQ(condition.values, (QVariantList{u8("O'Hara"), u8("%x' OR '1'='1%"), u8("a?b")}));
}

// A dash at the very start is a sign and not the separator, so "-5-調整" gives -5. Without a
// separating dash the result is -1, and a part before the dash that is no number gives 0.
TEST(CodeOfMasterEntry, ReadsTheNumberBeforeTheFirstDash) {
    const struct {
        const char *entry;
        qint32 code;
    } cases[] = {{"13-東京都", 13}, {"13101-千代田区-1", 13101}, {"-5-調整", -5}, {"東京都", -1}, {"-", -1}, {"x-y", 0}};
    for (const auto &c : cases) EXPECT_EQ(CodeOfMasterEntry(u8(c.entry)), c.code) << c.entry;
}

// Over the case list's own query: the case table joined to its sale groups and properties,
// where every bare column must name one column only.
class PropertySearchTest : public CaseFolder {
protected:
    // The case gets an appraisal date of its own, 2023/01/ plus its code in two digits, so that a
    // search reading the wrong table's date gives a different result.
    void addCase(qint32 code, const char *saiban, const char *no) {
        exec(QStringLiteral("INSERT INTO T_JIKEN (F_CODE, F_SAIBAN, F_SIBU, F_JIKEN_NENGO, F_JIKEN_NEN, F_JIKEN_KIGO, "
                            "F_JIKEN_NO, F_JIKEN_YYYY, F_HYOKA_YYYYMMDD, F_INPUT_CHK) VALUES (?,?,'本庁','令和',5,'（ケ）',?,2023,?,0)"),
             {code, u8(saiban), u8(no), QStringLiteral("2023/01/%1").arg(code, 2, 10, QLatin1Char('0'))});
    }
    void addGroup(qint32 code, qint32 caseCode, const char *oaza, const char *hyoka, int shueki = 0) {
        exec(QStringLiteral("INSERT INTO T_BAIKYAKU (F_CODE, F_LINK_CODE, F_GROUP, F_OAZA, F_HYOKA_YYYYMMDD, F_SHUEKI_COUNT, "
                            "F_KEN, F_BAIKYAKU_KAISU) VALUES (?,?,?,?,?,?,'東京都',2)"),
             {code, caseCode, QString::number(code), u8(oaza), u8(hyoka), shueki});
    }
    void addProperty(qint32 code, qint32 caseCode, qint32 groupCode) {
        exec(QStringLiteral("INSERT INTO T_BUKKEN (F_CODE, F_LINK_CODE, F_GROUP_CODE, F_BUKKEN_NO, F_EDA_NO, F_BUKKEN_TYPE, F_ROW) "
                             "VALUES (?,?,?,'1','0',2,1)"),
             {code, caseCode, groupCode});
    }
    // Runs the condition through the case list and returns the case codes sorted, so the tests
    // don't depend on the list's order. EXPECT_TRUE is used because an ASSERT cannot stand in a
    // function that returns a value.
    QList<qint32> found(const PropertySearchFields &fields) {
        std::vector<CaseListRow> rows;
        ErrorInfo error;
        EXPECT_TRUE(ReadCaseList(*db, {BuildPropertySearchCondition(fields, &kEras), true, fields.jikenNoFrom, fields.jikenNoTo},
                                 rows, &error))
            << error.description.toStdString();
        QList<qint32> codes;
        for (const CaseListRow &row : rows) codes.append(row.code);
        std::sort(codes.begin(), codes.end());
        return codes;
    }
};

TEST_F(PropertySearchTest, TypedTextsMatchLiterallyAndOnlyAsValues) {
    addCase(1, "東京地方裁判所", "1");
    addCase(2, "京都地方裁判所", "2");
    addCase(3, "京都地方裁判所", "3");
    addGroup(11, 1, "O'Hara", "2023/05/01");
    addGroup(12, 2, "100%町", "2023/05/01");
    addGroup(13, 2, "1000町", "2023/05/01");
    addGroup(14, 3, "A_B", "2023/05/01");
    addGroup(15, 3, "AxB", "2023/05/01");
    addGroup(16, 1, "C\\D", "2023/05/01");
    for (const auto &[group, caseCode] : {std::pair{11, 1}, {12, 2}, {13, 2}, {14, 3}, {15, 3}, {16, 1}})
        addProperty(100 + group, caseCode, group);
    addProperty(200, 1, 11);  // a second property of the same group: the case is listed once
    // Taken as wildcards, "%" and "_" would match all six groups and return cases 1, 2 and 3. "町"
    // matches two groups of case 2, which is still listed once.
    const struct {
        const char *oaza;
        QList<qint32> cases;
    } searches[] = {{"O'Hara", {1}}, {"x' OR '1'='1", {}}, {"%", {2}}, {"0%", {2}}, {"_", {3}}, {"\\", {1}}, {"町", {2}}};
    for (const auto &s : searches) EXPECT_EQ(found({.oaza = u8(s.oaza)}), s.cases) << s.oaza;
    EXPECT_EQ(found({.ken = u8("O'Hara")}), QList<qint32>());
    EXPECT_EQ(found({.saiban = u8("京都")}), (QList<qint32>{2, 3}));
    // All six groups are still there after the searches with quotes in them.
    EXPECT_EQ(count(QStringLiteral("T_BAIKYAKU")), 6);
}

TEST_F(PropertySearchTest, JoinedColumnsAndTheCaseNumberRangeNarrowTheCaseList) {
    addCase(1, "東京地方裁判所", "15");
    addCase(2, "東京地方裁判所", "150");
    addCase(3, "横浜地方裁判所", "1500");
    addGroup(11, 1, "丸の内", "2023/06/15", 2);
    addGroup(12, 2, "丸の内", "2024/02/01");
    addGroup(13, 3, "元町", "2024/03/01", 1);
    // Only case 1 gets a property. Cases 2 and 3 must still be found below, so the join has to
    // keep sale groups that have no property.
    addProperty(21, 1, 11);
    // The appraisal date of the sale group, not the case's own (2023/01/0x).
    EXPECT_EQ(found({.hyokaFrom = {u8("令和"), 6, 0, 0}}), (QList<qint32>{2, 3}));
    EXPECT_EQ(found({.hyokaTo = {u8("令和"), 5, 6, 0}}), (QList<qint32>{1}));
    EXPECT_EQ(found({.shuekiUmu = u8("有")}), (QList<qint32>{1, 3}));
    EXPECT_EQ(found({.kaisuFrom = 2, .kaisuTo = 2}), (QList<qint32>{1, 2, 3}));
    EXPECT_EQ(found({.kaisuFrom = 3}), QList<qint32>());
    // The numbers are compared as numbers: 15 lies below 100 and drops out, though as text "15"
    // would sort between "100" and "999".
    EXPECT_EQ(found({.jikenNoFrom = u8("100"), .jikenNoTo = u8("999"), .oaza = u8("丸の内")}), (QList<qint32>{2}));
    // Full-width digits count as 100, which keeps 150 and 1500 and leaves out 15.
    EXPECT_EQ(found({.jikenNoFrom = u8("１００")}), (QList<qint32>{2, 3}));
}

}  // namespace
