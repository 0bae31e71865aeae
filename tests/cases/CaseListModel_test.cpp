/*
 * Checks the case list from the search panel to the database and back. Search fields become a
 * condition with bound values, ReadCaseList turns it into ordered rows, and CaseListModel shows
 * those rows, sorts them by hidden text keys and writes the input-complete mark. The plain tests
 * need no database; the CaseListTest ones insert T_JIKEN rows through the fixture's connection and
 * hand that same connection to the code under test. Lists of codes are compared in list order, so
 * most expectations check the sorting as well.
 */
#include "CaseFolder.h"

#include "cases/CaseCondition.h"
#include "cases/CaseListModel.h"


namespace {

// Era name and first day as yyyymmdd. Year 1 is the year the era starts in, so 平成30 is 1989 + 29 =
// 2018 and 令和2 is 2020.
const QList<EraRow> kEras = {{QStringLiteral("平成"), QStringLiteral("19890108")}, {QStringLiteral("令和"), QStringLiteral("20190501")}};

// A case row with the columns the list reads.
struct Case {
    qint32 code;
    // The texts are read as UTF-8 by add().
    const char *saiban;
    const char *sibu;
    const char *nengo;
    qint32 nen;
    const char *kigo;
    const char *no;
    const char *hyoka;  // valuation date "yyyy/mm/dd"; the era columns follow from it (令和)
    // Goes to F_INPUT_CHK; 1 is read back as a complete case.
    int inputChk;
};

class CaseListTest : public CaseFolder {
protected:
    void add(const Case &c) {
        const QString hyoka = QString::fromUtf8(c.hyoka);
        // The parts are cut at fixed positions, so month and day need two digits. "2023/04/01"
        // gives 令和5 (2023 - 2018), month 4, day 1. A date before 2019 would give a year below 1.
        const int year = hyoka.left(4).toInt();
        exec(QStringLiteral("INSERT INTO T_JIKEN (F_CODE, F_SAIBAN, F_SIBU, F_JIKEN_NENGO, F_JIKEN_NEN, F_JIKEN_KIGO, F_JIKEN_NO, "
                            "F_JIKEN_YYYY, F_HYOKA_NENGO, F_HYOKA_NEN, F_HYOKA_TUKI, F_HYOKA_HI, F_HYOKA_YYYYMMDD, F_INPUT_CHK) "
                            "VALUES (?,?,?,?,?,?,?,?,'令和',?,?,?,?,?)"),
             {c.code, QString::fromUtf8(c.saiban), QString::fromUtf8(c.sibu), QString::fromUtf8(c.nengo), c.nen,
              QString::fromUtf8(c.kigo), QString::fromUtf8(c.no), qlonglong(EraToWesternYear(&kEras, QString::fromUtf8(c.nengo), c.nen)),
              year - 2018, hyoka.mid(5, 2).toInt(), hyoka.mid(8, 2).toInt(), hyoka, c.inputChk});
    }
    // Returns the codes in the order read. A failed read is recorded as a test failure, and the
    // test goes on with whatever rows were filled in.
    QList<qint32> listed(const CaseListQuery &query) {
        std::vector<CaseListRow> rows;
        ErrorInfo error;
        EXPECT_TRUE(ReadCaseList(*db, query, rows, &error)) << error.description.toStdString();
        QList<qint32> codes;
        for (const CaseListRow &row : rows) codes.append(row.code);
        return codes;
    }
    // The panel's condition names T_JIKEN columns only, so the flag that goes with a T_BUKKEN
    // condition stays false, and the number range is left open.
    QList<qint32> search(const CaseSearchFields &fields) { return listed({BuildCaseCondition(fields, &kEras), false, {}, {}}); }
};

// --- The condition built from the panel -------------------------------------------------------

struct ConditionCase {
    const char *name;
    CaseSearchFields fields;
    // Expected SQL with one ? per bound value; values must stand in the same order.
    QString text;
    QVariantList values;
};

TEST(BuildCaseCondition, BindsEveryFilledFieldInPanelOrder) {
    // The doubled backslash is C++ escaping; the SQL names a single backslash as the escape
    // character.
    const QString like = QStringLiteral(" LIKE ? ESCAPE '\\'");
    const ConditionCase cases[] = {
        {"nothing filled", {}, QString(), {}},
        {"court", {.saiban = QStringLiteral("東京")}, QStringLiteral("T_JIKEN.F_SAIBAN") + like, {QStringLiteral("%東京%")}},
        {"all texts",
         {.saiban = QStringLiteral("a"), .sibu = QStringLiteral("b"), .kigo = QStringLiteral("c"), .no = QStringLiteral("d")},
         QStringLiteral("T_JIKEN.F_SAIBAN%1 AND T_JIKEN.F_SIBU%1 AND T_JIKEN.F_JIKEN_KIGO%1 AND T_JIKEN.F_JIKEN_NO%1").arg(like),
         {QStringLiteral("%a%"), QStringLiteral("%b%"), QStringLiteral("%c%"), QStringLiteral("%d%")}},
        {"both years",
         {.nengoFrom = QStringLiteral("平成"), .nenFrom = 30, .nengoTo = QStringLiteral("令和"), .nenTo = 2},
         QStringLiteral("T_JIKEN.F_JIKEN_YYYY >= ? AND T_JIKEN.F_JIKEN_YYYY <= ?"), {qlonglong(2018), qlonglong(2020)}},
        {"era without year, year without era", {.nengoFrom = QStringLiteral("平成"), .nenTo = 3}, QString(), {}},
        {"wildcards and quote are escaped, not spliced",
         {.saiban = QStringLiteral("O'Neil_100%\\")},
         QStringLiteral("T_JIKEN.F_SAIBAN") + like, {QStringLiteral("%O'Neil\\_100\\%\\\\%")}},
    };
    for (const ConditionCase &c : cases) {
        // Puts the row's name into each failure message, since all rows share the same two checks.
        SCOPED_TRACE(c.name);
        const SqlCondition condition = BuildCaseCondition(c.fields, &kEras);
        EXPECT_EQ(condition.text, c.text);
        EXPECT_EQ(condition.values, c.values);
    }
}

struct RangeCase {
    const char *from, *to, *value;
    bool in;
};

TEST(IsInNumberRange, ReadsHalfWidthNumbersAndTreatsZeroAsOpen) {
    // An empty or zero bound is open, so 0..0 lets even "abc" through, but an empty value fails
    // 10..20. The upper bound is inclusive: 50 passes and 51 does not. "15号" counts as 15. "1,000"
    // must be read as 1000, because reading it as 1 would let 999 in.
    const RangeCase cases[] = {
        {"", "", "123", true},       {"0", "0", "abc", true},     {"100", "", "99", false},  {"100", "", "100000", true},
        {"", "50", "51", false},     {"", "50", "50", true},      {"１０", "２０", "１５", true}, {" 10 ", "20", "21", false},
        {"10", "20", "", false},     {"10", "20", "15号", true},  {"1,000", "", "999", false},
    };
    for (const RangeCase &c : cases)
        EXPECT_EQ(IsInNumberRange(QString::fromUtf8(c.from), QString::fromUtf8(c.to), QString::fromUtf8(c.value)), c.in)
            << c.from << ".." << c.to << " " << c.value;
}

// --- Searching ---------------------------------------------------------------------------------

TEST_F(CaseListTest, ACourtWithQuotePercentOrUnderscoreFindsExactlyWhatItSays) {
    // Cases 1 to 6 form pairs that differ in one special character. If % or _ worked as a
    // wildcard, a search for "0%" would also find case 4, and "A_B" would also find case 6.
    add({1, "O'Hara地方裁判所", "本庁", "令和", 5, "（ケ）", "1", "2023/04/01", 0});
    add({2, "OHara地方裁判所", "本庁", "令和", 5, "（ケ）", "2", "2023/04/01", 0});
    add({3, "100%裁判所", "本庁", "令和", 5, "（ケ）", "3", "2023/04/01", 0});
    add({4, "1000裁判所", "本庁", "令和", 5, "（ケ）", "4", "2023/04/01", 0});
    add({5, "A_B裁判所", "本庁", "令和", 5, "（ケ）", "5", "2023/04/01", 0});
    add({6, "AxB裁判所", "本庁", "令和", 5, "（ケ）", "6", "2023/04/01", 0});
    add({7, "C\\D裁判所", "本庁", "令和", 5, "（ケ）", "7", "2023/04/01", 0});
    const struct {
        const char *typed;
        QList<qint32> found;
    } searches[] = {{"O'Hara", {1}}, {"'", {1}},   {"0%", {3}},   {"%", {3}}, {"A_B", {5}},
                    {"_", {5}},      {"C\\D", {7}}, {"\\", {7}}, {"Hara", {1, 2}}, {"'; DROP TABLE T_JIKEN; --", {}}};
    for (const auto &s : searches) {
        CaseSearchFields fields;
        fields.saiban = QString::fromUtf8(s.typed);
        QList<qint32> found = search(fields);
        // The list has its own order, which is not the subject here, so the codes are sorted
        // before comparing.
        std::sort(found.begin(), found.end());
        EXPECT_EQ(found, s.found) << s.typed;
    }
    // All seven rows remain, so the DROP TABLE text was searched for and not executed.
    EXPECT_EQ(count(QStringLiteral("T_JIKEN")), 7);
}

TEST_F(CaseListTest, YearBoundsCompareTheWesternYearAndAFromEraWithoutYearIsIgnored) {
    // The years stored are 2017, 2019, 2020 and 2023. Valuation dates rise with the code, so the
    // newest-first list shows the codes in descending order.
    add({1, "東京", "本庁", "平成", 29, "（ケ）", "1", "2023/04/01", 0});
    add({2, "東京", "本庁", "平成", 31, "（ケ）", "2", "2023/04/02", 0});
    add({3, "東京", "本庁", "令和", 2, "（ケ）", "3", "2023/04/03", 0});
    add({4, "東京", "本庁", "令和", 5, "（ヌ）", "14", "2023/04/04", 0});
    EXPECT_EQ(search({.nengoFrom = QStringLiteral("令和"), .nenFrom = 1}), (QList<qint32>{4, 3, 2}));  // 平成31 = 令和1 = 2019
    EXPECT_EQ(search({.nengoTo = QStringLiteral("令和"), .nenTo = 2}), (QList<qint32>{3, 2, 1}));
    // The lower bound has an era but year 0 and drops out. Only "up to 平成31", that is 2019, is
    // left, which cases 1 and 2 meet.
    EXPECT_EQ(search({.nengoFrom = QStringLiteral("令和"), .nenFrom = 0, .nengoTo = QStringLiteral("平成"), .nenTo = 31}),
              (QList<qint32>{2, 1}));
    // Texts match anywhere in the column, so "4" finds the number "14".
    EXPECT_EQ(search({.kigo = QStringLiteral("ヌ"), .no = QStringLiteral("4")}), (QList<qint32>{4}));
}

TEST_F(CaseListTest, ACaseWithManyGroupsAndPropertiesIsListedOnceAlsoByAPropertyCondition) {
    add({1, "東京", "本庁", "令和", 5, "（ケ）", "1", "2023/04/01", 0});
    add({2, "東京", "本庁", "令和", 5, "（ケ）", "2", "2023/04/01", 0});
    // Case 1 gets three groups and five properties spread over them: 101 goes to group 13 (101 % 3
    // is 2), 102 to 11, 103 to 12. Case 2 gets none.
    for (qint32 group : {11, 12, 13}) addSaleGroup(group, 1, QString::number(group));
    for (qint32 property = 101; property <= 105; ++property)
        exec(QStringLiteral("INSERT INTO T_BUKKEN (F_CODE, F_LINK_CODE, F_GROUP_CODE, F_BUKKEN_TYPE) VALUES (?,1,?,2)"),
             {property, 11 + property % 3});
    // Joining the tables below a case without removing duplicates would repeat case 1.
    EXPECT_EQ(listed({}), (QList<qint32>{1, 2}));
    // The flag is set because the condition names a T_BUKKEN column. Case 2 has no property and
    // drops out.
    EXPECT_EQ(listed({{QStringLiteral("T_BUKKEN.F_BUKKEN_TYPE = ?"), {2}}, true, {}, {}}), (QList<qint32>{1}));
    // A full-width ２ as lower bound with an open upper bound keeps number 2 and leaves out number
    // 1.
    EXPECT_EQ(listed({{}, false, QStringLiteral("２"), QString()}), (QList<qint32>{2}));
}

// --- Order and hidden sort keys ---------------------------------------------------------------

TEST_F(CaseListTest, ListsNewestValuationFirstAndBuildsBothSortKeys) {
    add({1, "東京", "本庁", "令和", 10, "（ケ）", "９", "2023/04/01", 0});
    add({2, "東京", "立川支部", "令和", 9, "（ケ）", "12", "2024/05/01", 0});
    add({3, "東京", "本庁", "令和", 9, "（ヌ）", "3", "2024/05/01", 1});
    std::vector<CaseListRow> rows;
    ASSERT_TRUE(ReadCaseList(*db, {}, rows));
    // ReadCaseList supplies the order and this call the keys. The second key starts with a number
    // that rows of the same date share, so it is built from the list as a whole.
    BuildCaseSortKeys(rows);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].code, 3);  // same date: court, branch ("本庁" < "立川支部")
    EXPECT_EQ(rows[1].code, 2);
    EXPECT_EQ(rows[2].code, 1);
    EXPECT_TRUE(rows[0].complete);
    EXPECT_EQ(rows[0].hyokaDate, FormatEraDate(QStringLiteral("令和"), 6, 5, 1));
    const QString pad = QString(50 - 4, u' ');  // "本庁" is four bytes
    // The first key is the branch filled up to 50 bytes, the year without padding, the sign, and
    // the number as ten digits.
    EXPECT_EQ(rows[0].sortKey1, QStringLiteral("本庁") + pad + QStringLiteral("9（ヌ）0000000003"));
    EXPECT_EQ(rows[2].sortKey1, QStringLiteral("本庁") + pad + QStringLiteral("10（ケ）0000000009"));
    // The second key is a ten-digit date group, then year, sign and number. The two cases of
    // 2024/05/01 share group 1, and the older date is group 2, followed by year 10.
    EXPECT_EQ(rows[0].sortKey2, QStringLiteral("00000000019（ヌ）0000000003"));
    EXPECT_EQ(rows[1].sortKey2, QStringLiteral("00000000019（ケ）0000000012"));
    EXPECT_EQ(rows[2].sortKey2, QStringLiteral("000000000210（ケ）0000000009"));

    CaseListModel model;
    ASSERT_TRUE(model.Fill(*db, {}));
    // Fill must build the same keys. Rows are looked up by code, so the comparison does not depend
    // on their position.
    for (const CaseListRow &row : rows) {
        const int at = model.RowOfCode(row.code);
        EXPECT_EQ(model.data(model.index(at, CaseListModel::kSortKey1)).toString(), row.sortKey1);
        EXPECT_EQ(model.data(model.index(at, CaseListModel::kSortKey2)).toString(), row.sortKey2);
    }
    // A renamed case keeps the keys of the fill.
    CaseListRow renamed = rows[2];
    renamed.no = QStringLiteral("1");
    // Emptied so that a refresh which copied the passed key would show up below.
    renamed.sortKey1.clear();
    model.RefreshCase(renamed);
    EXPECT_EQ(model.data(model.index(model.RowOfCode(1), CaseListModel::kNo)).toString(), QStringLiteral("1"));
    EXPECT_EQ(model.data(model.index(model.RowOfCode(1), CaseListModel::kSortKey1)).toString(), rows[2].sortKey1);
    // Cases 2 and 3 share the date group and year 9, so the signs decide, and ケ sorts before ヌ.
    model.sort(CaseListModel::kSortKey2);  // same date together, newest first; within it year as text
    EXPECT_EQ((QList<qint32>{model.CodeAt(0), model.CodeAt(1), model.CodeAt(2)}), (QList<qint32>{2, 3, 1}));
    // Cases 1 and 3 have the same padded branch, so the year decides; 立川支部 sorts after 本庁 and puts
    // case 2 last.
    model.sort(CaseListModel::kSortKey1);  // "10" sorts before "9" as text
    EXPECT_EQ((QList<qint32>{model.CodeAt(0), model.CodeAt(1), model.CodeAt(2)}), (QList<qint32>{1, 3, 2}));
}

TEST_F(CaseListTest, ShowsTheValuationDateAsTheEraDateFormShowsIt) {
    // Besides ordinary dates these cover an empty era, an era with spaces around it, a zero year
    // or day, and a three-digit year.
    const struct {
        const char *era;
        int year, month, day;
    } dates[] = {{"令和", 1, 5, 1}, {"平成", 31, 12, 31}, {"令和", 10, 1, 9}, {"", 0, 0, 0}, {" 昭和 ", 64, 1, 7},
                 {"令和", 0, 4, 0}, {"令和", 123, 4, 5}, {"", 3, 0, 0}};
    qint32 code = 0;
    // Only the four era columns are filled, not F_HYOKA_YYYYMMDD, so the text shown has to come
    // from them.
    for (const auto &d : dates)
        exec(QStringLiteral("INSERT INTO T_JIKEN (F_CODE, F_HYOKA_NENGO, F_HYOKA_NEN, F_HYOKA_TUKI, F_HYOKA_HI) VALUES (?,?,?,?,?)"),
             {++code, QString::fromUtf8(d.era), d.year, d.month, d.day});
    CaseListModel model;
    ASSERT_TRUE(model.Fill(*db, {}));
    code = 0;
    for (const auto &d : dates) {
        const int row = model.RowOfCode(++code);
        // Stops here if the case is not listed, since -1 is no valid row for the index below.
        ASSERT_GE(row, 0);
        EXPECT_EQ(model.data(model.index(row, CaseListModel::kHyokaDate)).toString(),
                  FormatEraDate(QString::fromUtf8(d.era), d.year, d.month, d.day))
            << d.era << d.year << "/" << d.month << "/" << d.day;
    }
}

TEST(CaseSortKeys, ALongBranchIsNotPaddedAndTheNumberIsReadHalfWidth) {
    std::vector<CaseListRow> rows(1);
    // Already longer than the 50 bytes the branch is filled up to, so it must appear neither
    // padded nor cut.
    rows[0].sibu = QString(30, u'支');  // 60 bytes
    rows[0].nen = 5;
    rows[0].no = QStringLiteral(" １２３ ");
    BuildCaseSortKeys(rows);
    // Branch, then year 5, then an empty sign, then １２３ without its spaces as 0000000123.
    EXPECT_EQ(rows[0].sortKey1, QString(30, u'支') + QStringLiteral("50000000123"));
    // A number without digits counts as 0.
    EXPECT_EQ(CaseNumberKey(QStringLiteral("abc")), QStringLiteral("0000000000"));
}

// --- Writing: input-complete, new case, delete ------------------------------------------------

TEST_F(CaseListTest, TickingTheCheckBoxWritesInputCompleteAtOnce) {
    add({1, "東京", "本庁", "令和", 5, "（ケ）", "1", "2023/04/01", 0});
    add({2, "東京", "本庁", "令和", 5, "（ケ）", "2", "2023/04/01", 0});
    CaseListModel model;
    // Fill is handed the database, but setData has no such parameter, so the model must know its
    // connection before a box is ticked.
    model.SetDatabase(db.get());
    ASSERT_TRUE(model.Fill(*db, {IncompleteCasesCondition(), false, {}, {}}));
    ASSERT_EQ(model.rowCount(), 2);
    QList<qint32> changed;
    QObject::connect(&model, &CaseListModel::CompleteChanged, [&](qint32 code, bool) { changed.append(code); });
    const int row = model.RowOfCode(2);
    // Case 2 no longer meets the filter after this, yet it stays in the model, and the same row
    // number is used again to clear it.
    ASSERT_TRUE(model.setData(model.index(row, 0), Qt::Checked, Qt::CheckStateRole));
    // Read from the table with no save step in between; case 1 must be untouched.
    EXPECT_EQ(scalar(QStringLiteral("SELECT F_INPUT_CHK FROM T_JIKEN WHERE F_CODE=2")), QStringLiteral("1"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT F_INPUT_CHK FROM T_JIKEN WHERE F_CODE=1")), QStringLiteral("0"));
    EXPECT_EQ(model.data(model.index(row, 0), Qt::CheckStateRole).toInt(), Qt::Checked);
    EXPECT_EQ(changed, QList<qint32>{2});
    ASSERT_TRUE(model.setData(model.index(row, 0), Qt::Unchecked, Qt::CheckStateRole));
    EXPECT_EQ(scalar(QStringLiteral("SELECT F_INPUT_CHK FROM T_JIKEN WHERE F_CODE=2")), QStringLiteral("0"));
    // Cleared again, it is listed when the screen opens anew.
    std::vector<CaseListRow> rows;
    ASSERT_TRUE(ReadCaseList(*db, {IncompleteCasesCondition(), false, {}, {}}, rows));
    EXPECT_EQ(rows.size(), 2u);
}

TEST_F(CaseListTest, ACaseThatReplacedAnotherOfTheSameKeyGivesTheItemItsNewCode) {
    add({1, "東京", "本庁", "令和", 5, "（ケ）", "1", "2023/04/01", 0});
    add({2, "東京", "本庁", "令和", 5, "（ケ）", "2", "2023/04/01", 0});
    CaseListModel model;
    // The model now holds code 1 and is not filled again, so it learns of the replacement only
    // through PlaceCase.
    ASSERT_TRUE(model.Fill(*db, {}));
    // The dialog deleted case 1 and wrote the same key under code 9.
    ASSERT_TRUE(DeleteJiken(*db, 1));
    add({9, "東京", "本庁", "令和", 5, "（ケ）", "1", "2023/04/01", 0});
    CaseListRow created;
    ASSERT_TRUE(ReadCaseListRow(*db, 9, created));
    // Code 9 is unknown to the model, so the item is found by court, branch, year, sign and
    // number. It is reused, and the row count stays at 2.
    const int row = model.PlaceCase(created);
    EXPECT_EQ(model.rowCount(), 2);
    EXPECT_EQ(model.CodeAt(row), 9);
    EXPECT_EQ(model.RowOfCode(1), -1);
    // A key not listed yet is appended.
    add({10, "大阪", "本庁", "令和", 5, "（ケ）", "1", "2023/04/01", 0});
    ASSERT_TRUE(ReadCaseListRow(*db, 10, created));
    // Rows 0 and 1 are taken, so the appended case lands in row 2.
    EXPECT_EQ(model.PlaceCase(created), 2);
    EXPECT_EQ(model.data(model.index(2, CaseListModel::kSaiban)).toString(), QStringLiteral("大阪"));
}

TEST_F(CaseListTest, DeletingTwoCasesRemovesEveryRowUnderThemInOneTransaction) {
    // The three cases differ only in their code, so the deletion has to go by code.
    for (qint32 code : {1, 2, 3}) {
        add({code, "東京", "本庁", "令和", 5, "（ケ）", "1", "2023/04/01", 0});
        addChildren(code);
    }
    const QList<QStringList> before = everything();
    // A failure on the second case keeps the first one too.
    exec(QStringLiteral("CREATE TEMP TRIGGER refuse BEFORE DELETE ON T_SIKITI WHEN OLD.F_LINK_CODE=3 "
                        "BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    ErrorInfo error;
    // The trigger refuses only the T_SIKITI row of case 3, and case 1 comes first in the list.
    // Being TEMP, it exists on this connection alone, so DeleteCases must use the same one.
    EXPECT_FALSE(DeleteCases(*db, {1, 3}, &error));
    EXPECT_TRUE(error.isError());
    // Compares every row of every case table, so any part of case 1 left deleted would show.
    EXPECT_EQ(everything(), before);
    exec(QStringLiteral("DROP TRIGGER refuse"));

    ASSERT_TRUE(DeleteCases(*db, {1, 3}, &error)) << error.description.toStdString();
    for (const QString &table : QStringList{QStringLiteral("T_JIKEN")} + CaseChildTables()) {
        // The case row is found by its own code, the rows below it by their link to the case.
        const QString column = table == QStringLiteral("T_JIKEN") ? QStringLiteral("F_CODE") : QStringLiteral("F_LINK_CODE");
        EXPECT_EQ(count(table, column + QStringLiteral(" IN (1,3)")), 0) << table.toStdString();
        // Case 2 started with one row in each table and must still have it.
        EXPECT_EQ(count(table, column + QStringLiteral("=2")), 1) << table.toStdString();
    }
}

}  // namespace
