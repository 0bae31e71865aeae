/*
 * Runs the routines that find, count, label and delete the records of a case against a small
 * database filled afresh for each test. The fixture writes its rows with plain SQL and reads them
 * back the same way, so the routines are not checked by themselves. Most tests are tables of
 * parameters over that one data set, and their expected codes follow from the rows inserted in
 * SetUp. The delete tests compare a snapshot of all child tables before and after, look for
 * orphans, and use triggers that refuse a statement to show that a failed delete changes nothing.
 */
#include "entry/EntryRoutines.h"

#include "data/MduDBCom.h"
#include "data/SqliteDatabase.h"
#include "support/TestAppFolder.h"

#include <QDir>
#include <QVariantList>

#include <gtest/gtest.h>

#include <map>

namespace {

using Codes = QList<qint32>;
// Codes of every table below a case, keyed by table.
using Snapshot = std::map<QString, Codes>;

// A table that a delete can touch has to be listed here, because snapshot() looks nowhere else and
// lost rows would pass unnoticed.
const QStringList kTables{"T_BAIKYAKU", "T_BUKKEN", "T_HYOJUN", "T_SHUEKI", "T_KOBETU", "T_KENTIKU", "T_SIKITI"};

// A case database with two cases. Case 1 has sale groups 1 ("A") and 2 ("B"); case 2 has group 3.
// Property and group codes overlap on purpose, as they do in real files: each table numbers on
// its own, and a standard lot's F_BUKKEN_CODE holds a group code.
class EntryRoutines : public ::testing::Test {
protected:
    void SetUp() override {
        folder = app.file(QStringLiteral("0001/"));
        ASSERT_TRUE(QDir().mkpath(folder));
        ASSERT_TRUE(CreateCaseDatabase(folder));
        ASSERT_TRUE(OpenDatabaseByKind(db, folder, QStringLiteral("H"), false));

        // Case 1 has every heading column filled. Case 2 below has a NULL year and no valuation
        // date, for the headings that must leave those parts out.
        exec("INSERT INTO T_JIKEN (F_CODE, F_SIBU, F_JIKEN_NENGO, F_JIKEN_NEN, F_JIKEN_KIGO, F_JIKEN_NO, F_HYOKA_NENGO, "
             "F_HYOKA_NEN, F_HYOKA_TUKI, F_HYOKA_HI) VALUES (?,?,?,?,?,?,?,?,?,?)",
             {1, "東京地方裁判所", "令和", 5, "ヌ", "123", "令和", 6, 3, 15});
        exec("INSERT INTO T_JIKEN (F_CODE, F_SIBU, F_JIKEN_NENGO, F_JIKEN_NEN, F_JIKEN_KIGO, F_JIKEN_NO) VALUES (?,?,?,?,?,?)",
             {2, "横浜地方裁判所", "平成", QVariant(), "ケ", "7"});

        // The line break inside this address and the NULL in the next one are there for the
        // heading test, which expects both to vanish from the joined text.
        group(1, 1, "A", {"東京都", "新宿区", "西新宿\r\n二丁目", "8番1"});
        group(2, 1, "B", {"東京都", QVariant(), "港区", "1番"});
        group(3, 2, "C", {"神奈川県", "横浜市", "中区", "2番"});

        // code, case, group, number, branch, kind, F_ROW, F_SORT_NO, standard lot
        property(1, 1, 1, "1", 0, 2, 2, 1, 501);
        // In group 1 the order by F_ROW, then F_SORT_NO, is 4, 2, 1, 3, 5, 6: properties 2 and 4
        // share row 1 and the sort number decides. In group 2 row and sort number are equal
        // throughout, so the number and then the branch decide, which gives 8, 9, 7.
        property(2, 1, 1, "2", 0, 10, 1, 2, 501);
        property(3, 1, 1, "3", 1, 3, 3, 1);
        property(4, 1, 1, "3", 2, 4, 1, 1);
        property(5, 1, 1, "", 0, 5, 5, 1);
        property(6, 1, 1, "甲", 0, 12, 6, 1);
        property(7, 1, 2, "7", 3, 2, 1, 1);
        property(8, 1, 2, "0", 5, 3, 1, 1);
        property(9, 1, 2, "7", 1, 2, 1, 1);
        property(10, 2, 3, "1", 0, 2, 1, 1);

        // code, case, group, F_ROW
        for (const QVariantList &row : {QVariantList{401, 1, 1, 2}, {402, 1, 1, 1}, {403, 1, 2, 1}, {404, 2, 3, 1}})
            exec("INSERT INTO T_SHUEKI (F_CODE, F_LINK_CODE, F_GROUP_CODE, F_ROW, F_BUKKEN_TYPE, F_BUKKEN_NO) VALUES (?,?,?,?,6,'S')",
                 row);
        // A standard lot entered on the coefficient screen carries its group's code as F_BUKKEN_CODE.
        // Lands 1 and 2 are priced from lot 501.
        for (const QVariantList &row : {QVariantList{501, 1, 1, 1, "1,2"}, {502, 1, 2, 2, ""}, {503, 2, 3, 3, ""}})
            exec("INSERT INTO T_HYOJUN (F_CODE, F_LINK_CODE, F_GROUP_CODE, F_BUKKEN_CODE, F_BUKKEN_TYPE, F_TOTI_BUKKEN_CODES) "
                 "VALUES (?,?,?,?,9,?)",
                 row);
        // Each entry is code, case, property. Land 1 has two rows, 601 and 605, so a delete that
        // stopped after the first would leave an orphan.
        detail("T_KOBETU", {{601, 1, 1}, {602, 1, 3}, {603, 1, 7}, {604, 2, 10}, {605, 1, 1}});
        detail("T_KENTIKU", {{701, 1, 3}, {702, 1, 4}, {703, 1, 8}});
        detail("T_SIKITI", {{801, 1, 5}, {802, 1, 9}, {803, 2, 10}});
    }
    void TearDown() override { CloseDatabase(db, false); }

    // Binds the values in the order of the question marks. A failed assertion leaves just this
    // helper, not the calling test, which is marked as failed and runs on.
    void exec(const char *sql, const QVariantList &values = {}) {
        SqliteStatement statement = db->prepare(QString::fromUtf8(sql));
        for (const QVariant &value : values) statement.bind(value);
        ASSERT_TRUE(statement.exec()) << sql << ": " << db->takeError(statement).description.toStdString();
    }
    // The stored income count starts at 9, which matches no group's real number of rows, so a
    // recount is visible and so is a group left untouched.
    void group(qint32 code, qint32 caseCode, const char *name, const QVariantList &address) {
        exec("INSERT INTO T_BAIKYAKU (F_CODE, F_LINK_CODE, F_GROUP, F_KEN, F_SIKU, F_OAZA, F_TIBAN, F_SHUEKI_COUNT) "
             "VALUES (?,?,?,?,?,?,?,9)",
             QVariantList{code, caseCode, QString::fromUtf8(name)} + address);
    }
    // A hyojun of 0 means that the property is not priced from a standard lot.
    void property(qint32 code, qint32 caseCode, qint32 groupCode, const char *number, int branch, int kind, int row, int sort,
                  qint32 hyojun = 0) {
        exec("INSERT INTO T_BUKKEN (F_CODE, F_LINK_CODE, F_GROUP_CODE, F_BUKKEN_NO, F_EDA_NO, F_BUKKEN_TYPE, F_ROW, F_SORT_NO, "
             "F_HYOJUN_CODE) VALUES (?,?,?,?,?,?,?,?,?)",
             {code, caseCode, groupCode, QString::fromUtf8(number), branch, kind, row, sort, hyojun});
    }
    void detail(const char *table, const QList<QVariantList> &rows) {
        for (const QVariantList &row : rows) {
            // A table name cannot be bound and is joined into the text. The array is kept in a
            // variable because exec() receives a pointer into it.
            const QByteArray sql = QByteArray("INSERT INTO ") + table + " (F_CODE, F_LINK_CODE, F_BUKKEN_CODE, F_ROW) VALUES (?,?,?,1)";
            exec(sql.constData(), row);
        }
    }
    Codes codes(const QString &sql, const QVariantList &values = {}) {
        Codes result;
        SqliteStatement query = db->prepare(sql);
        for (const QVariant &value : values) query.bind(value);
        while (query.step()) result.append(qint32(query.integer(0)));
        // step() returns false at the end of the rows as well as on an error, so without this
        // check a broken query would look like an empty result.
        EXPECT_TRUE(query.isValid() && !query.failed()) << sql.toStdString();
        return result;
    }
    Snapshot snapshot() {
        Snapshot result;
        // Sorted by code, so that two snapshots are equal whenever the same rows exist, whatever
        // order the file holds them in.
        for (const QString &table : kTables) result[table] = codes(QStringLiteral("SELECT F_CODE FROM %1 ORDER BY F_CODE").arg(table));
        return result;
    }
    // Rows whose sale group or property no longer exists.
    Codes orphans() {
        // Two links are followed: the first three tables point to a sale group, the other three to
        // a property. A correct delete leaves this list empty.
        Codes result;
        for (const char *table : {"T_BUKKEN", "T_HYOJUN", "T_SHUEKI"})
            result += codes(QStringLiteral("SELECT F_CODE FROM %1 WHERE F_GROUP_CODE NOT IN (SELECT F_CODE FROM T_BAIKYAKU)")
                                .arg(QLatin1String(table)));
        for (const char *table : {"T_KOBETU", "T_KENTIKU", "T_SIKITI"})
            result += codes(QStringLiteral("SELECT F_CODE FROM %1 WHERE F_BUKKEN_CODE NOT IN (SELECT F_CODE FROM T_BUKKEN)")
                                .arg(QLatin1String(table)));
        return result;
    }
    qlonglong shuekiCount(qint32 group) {
        SqliteStatement query = db->prepare(QStringLiteral("SELECT F_SHUEKI_COUNT FROM T_BAIKYAKU WHERE F_CODE=?"));
        query.bind(group);
        // -1 means that the group does not exist, as distinct from a group with a stored count of
        // 0.
        return query.step() ? query.integer(0) : -1;
    }

    TestAppFolder app;
    QString folder;
    DatabasePtr db;
};

// An expected code of 0 means that nothing is found.
struct FindCase {
    qint32 caseCode, group;
    int kind;
    qint32 expected;
};

class FindFirstBukkenTest : public EntryRoutines, public ::testing::WithParamInterface<FindCase> {};

TEST_P(FindFirstBukkenTest, TakesTheFirstRowOfTheKindsFamilyInListOrder) {
    const FindCase &c = GetParam();
    ErrorInfo error;
    EXPECT_EQ(FindFirstBukken(*db, c.caseCode, c.group, c.kind, &error), c.expected);
    // Finding nothing is an ordinary result, so the cases that expect 0 must leave the error unset
    // too.
    EXPECT_FALSE(error.isError()) << error.description.toStdString();
}

// For kind 2 in group 1 the candidates are properties 1, 2 and 6 on rows 2, 1 and 6, so 2 wins
// although its own kind is 10. Income rows appear for kind 6 alone: a search for any kind returns
// 4 and never 402. Any negative kind tried here, -1 or -2, means no restriction.
INSTANTIATE_TEST_SUITE_P(
    Cases, FindFirstBukkenTest,
    ::testing::Values(FindCase{1, 1, 2, 2},     // land family 2, 10, 12: the site outside the case is on row 1
                      FindCase{1, 1, 10, 2}, FindCase{1, 1, 12, 2},
                      FindCase{1, 1, 3, 4},     // building family 3, 4: the annex comes first
                      FindCase{1, 1, 4, 4}, FindCase{1, 1, 5, 5},
                      FindCase{1, 1, 6, 402},   // income rows live in T_SHUEKI
                      FindCase{1, 1, -1, 4},    // any kind: row 1, then the lower sort number
                      FindCase{1, 1, 14, 0},    // no common-use property
                      FindCase{1, 2, 2, 9},     // same row, sort and number: the lower branch number
                      FindCase{1, 2, 3, 8}, FindCase{1, 2, -1, 8},  // "0" before "7"
                      FindCase{1, 2, 5, 0}, FindCase{1, 9, 2, 0},
                      FindCase{2, 1, 2, 0},     // group 1 is not of case 2
                      FindCase{2, 3, -2, 10}));

// Here group 0 means the whole case, and -1 as the kind means any kind.
struct CountCase {
    qint32 caseCode, group;
    int kind;
    qint32 expected;
};

class CountBukkenTest : public EntryRoutines, public ::testing::WithParamInterface<CountCase> {};

TEST_P(CountBukkenTest, CountsExactlyTheKindInTheGroupOrTheWholeCase) {
    const CountCase &c = GetParam();
    EXPECT_EQ(CountBukken(*db, c.caseCode, c.group, c.kind), c.expected);
}

// Any kind covers T_BUKKEN alone: case 1 has 9 properties, and its 3 income rows are counted just
// when kind 6 is asked for. Kind 2 in group 1 gives 1, because property 2 of kind 10 is not
// counted with it as the search above would do.
INSTANTIATE_TEST_SUITE_P(Cases, CountBukkenTest,
                         ::testing::Values(CountCase{1, 1, -1, 6}, CountCase{1, 0, -1, 9},  // group 0: the whole case
                                           CountCase{1, 1, 2, 1},                          // exactly kind 2, no family
                                           CountCase{1, 0, 2, 3}, CountCase{1, 1, 10, 1}, CountCase{1, 1, 6, 2},
                                           CountCase{1, 0, 6, 3}, CountCase{1, 2, 6, 1}, CountCase{2, 0, -1, 1},
                                           CountCase{1, 9, -1, 0}, CountCase{1, 2, 5, 0}));

// A hyojun of 0 applies no filter; another value keeps just the properties priced from that
// standard lot.
struct NoListCase {
    qint32 caseCode, group;
    int kind;
    qint32 hyojun;
    const char *expected;
};

class BukkenNoListTest : public EntryRoutines, public ::testing::WithParamInterface<NoListCase> {};

TEST_P(BukkenNoListTest, JoinsTheNumbersInListOrderSkippingEmptyOnes) {
    const NoListCase &c = GetParam();
    EXPECT_EQ(BukkenNoList(*db, c.caseCode, c.group, c.kind, c.hyojun), QString::fromUtf8(c.expected));
}

// Group 1 in list order is 4, 2, 1, 3, 5, 6, with the numbers 3, 2, 1, 3, none and 甲. The empty
// number of property 5 brings no extra comma, and equal numbers are kept, since 3 stands for two
// branches. The list shows bare numbers without the branch.
INSTANTIATE_TEST_SUITE_P(Cases, BukkenNoListTest,
                         ::testing::Values(NoListCase{1, 1, -1, 0, "3,2,1,3,甲"}, NoListCase{1, 1, 2, 0, "1"},
                                           NoListCase{1, 1, -1, 501, "2,1"},  // the lots priced from standard lot 501
                                           NoListCase{1, 2, -1, 0, "0,7,7"}, NoListCase{1, 2, 2, 0, "7,7"},
                                           NoListCase{1, 1, 5, 0, ""},  // the condominium has no number
                                           NoListCase{1, 9, -1, 0, ""}, NoListCase{2, 1, -1, 0, ""}));

struct LabelCase {
    qint32 code;
    const char *expected;
};

class BukkenLabelTest : public EntryRoutines, public ::testing::WithParamInterface<LabelCase> {};

TEST_P(BukkenLabelTest, AddsTheBranchToNumericNumbersOtherThanZero) {
    EXPECT_EQ(BukkenLabel(*db, GetParam().code), QString::fromUtf8(GetParam().expected));
}

// Branch 0 is still written, as "1-0" shows. Property 8 has branch 5, but its number is "0" and
// stays alone, and 甲 is not numeric. A code without a property gives an empty text.
INSTANTIATE_TEST_SUITE_P(Cases, BukkenLabelTest,
                         ::testing::Values(LabelCase{1, "1-0"}, LabelCase{3, "3-1"}, LabelCase{4, "3-2"}, LabelCase{5, ""},
                                           LabelCase{6, "甲"}, LabelCase{8, "0"}, LabelCase{99, ""}));

TEST_F(EntryRoutines, GroupNameIsTheGroupsNameOrEmpty) {
    // Codes 4 and 0 belong to no group and give an empty name rather than an error.
    for (const auto &[code, name] : std::map<qint32, QString>{{1, "A"}, {2, "B"}, {3, "C"}, {4, ""}, {0, ""}})
        EXPECT_EQ(GroupName(*db, code), name) << code;
}

struct RecountCase {
    qint32 caseCode, group;
    qlonglong group1, group2, group3;  // F_SHUEKI_COUNT afterwards; 9 is the stale value
};

class RecountShuekiTest : public EntryRoutines, public ::testing::WithParamInterface<RecountCase> {};

// The routine has to report success even when the group does not exist. The counts of all three
// groups are read each time, so a write to a wrong group would replace its 9.
TEST_P(RecountShuekiTest, StoresTheIncomeRowsOfTheCaseAndGroupInThatGroupOnly) {
    const RecountCase &c = GetParam();
    EXPECT_TRUE(RecountShueki(*db, c.caseCode, c.group));
    EXPECT_EQ(shuekiCount(1), c.group1);
    EXPECT_EQ(shuekiCount(2), c.group2);
    EXPECT_EQ(shuekiCount(3), c.group3);
}

// Case 2 with group 1 stores 0, because the rows of that group belong to case 1: both codes must
// match for a row to count.
INSTANTIATE_TEST_SUITE_P(Cases, RecountShuekiTest,
                         ::testing::Values(RecountCase{1, 1, 2, 9, 9}, RecountCase{1, 2, 9, 1, 9}, RecountCase{2, 3, 9, 9, 1},
                                           RecountCase{2, 1, 0, 9, 9},    // no row of case 2 in group 1
                                           RecountCase{1, 7, 9, 9, 9}));  // no such group: nothing written

TEST_F(EntryRoutines, RecountShuekiCountsIncomeRowsWhateverKindTheyCarry) {
    // Row 401 loses its kind but stays in the group, so the count remains 2; a filter on kind 6
    // would give 1.
    exec("UPDATE T_SHUEKI SET F_BUKKEN_TYPE=NULL WHERE F_CODE=401");
    EXPECT_TRUE(RecountShueki(*db, 1, 1));
    EXPECT_EQ(shuekiCount(1), 2);
}

// The exists flag is about the case. A missing group just leaves the address empty, as the third
// set of values shows.
struct HeadingCase {
    qint32 caseCode, group;
    bool exists;
    const char *caseKey, *address, *hyokaDate;
};

class HeadingTest : public EntryRoutines, public ::testing::WithParamInterface<HeadingCase> {};

TEST_P(HeadingTest, BuildsTheCaseKeyAddressAndDate) {
    const HeadingCase &c = GetParam();
    const std::optional<EntryHeading> heading = SetCaseHeading(*db, c.caseCode, c.group);
    ASSERT_EQ(heading.has_value(), c.exists);
    // For a case that does not exist the empty result is all there is to check, and reading
    // through it would be undefined.
    if (!heading) return;
    EXPECT_EQ(heading->caseKey, QString::fromUtf8(c.caseKey));
    EXPECT_EQ(heading->address, QString::fromUtf8(c.address));
    EXPECT_EQ(heading->hyokaDate, QString::fromUtf8(c.hyokaDate));
}

// The address joins its parts without separators: the line break inside 西新宿 and 二丁目 disappears,
// and so does the NULL part of group 2. Month and year numbers of one digit are padded with a
// space to two places.
INSTANTIATE_TEST_SUITE_P(
    Cases, HeadingTest,
    ::testing::Values(HeadingCase{1, 1, true, "東京地方裁判所 令和5ヌ第123号", "東京都新宿区西新宿二丁目8番1", "令和 6年 3月15日"},
                      HeadingCase{1, 2, true, "東京地方裁判所 令和5ヌ第123号", "東京都港区1番", "令和 6年 3月15日"},
                      HeadingCase{1, 9, true, "東京地方裁判所 令和5ヌ第123号", "", "令和 6年 3月15日"},
                      // A Null year and an empty valuation date add nothing.
                      HeadingCase{2, 3, true, "横浜地方裁判所 平成ケ第7号", "神奈川県横浜市中区2番", ""},
                      HeadingCase{3, 1, false, "", "", ""}));

// Lets one table of parameters drive all four delete routines, both for the successful deletes and
// for the ones that are refused.
enum class Deleting { SaleGroups, Properties, ShuekiRows, StandardLots };

bool Delete(SqliteDatabase &db, Deleting what, qint32 caseCode, const Codes &codes, ErrorInfo *error) {
    switch (what) {
    case Deleting::SaleGroups: return DeleteSaleGroups(db, caseCode, codes, error);
    case Deleting::Properties: return DeleteProperties(db, caseCode, codes, error);
    case Deleting::ShuekiRows: return DeleteShuekiRows(db, caseCode, codes, error);
    case Deleting::StandardLots: return DeleteStandardLots(db, caseCode, codes, error);
    }
    // Each of the four enumerators returns inside the switch, so this is reached just by a value
    // outside the enumeration.
    return false;
}

struct DeleteCase {
    const char *name;
    Deleting what;
    qint32 caseCode;
    Codes codes;
    Snapshot remaining;  // tables not named keep every row
};

class DeleteTest : public EntryRoutines, public ::testing::WithParamInterface<DeleteCase> {};

TEST_P(DeleteTest, TakesTheRowsThatHangOnTheRecordAndNothingElse) {
    const DeleteCase &c = GetParam();
    // The expectation starts from the untouched tables and replaces those the case names, so rows
    // lost from an unnamed table make the comparison fail.
    Snapshot expected = snapshot();
    for (const auto &[table, rows] : c.remaining) expected[table] = rows;
    ErrorInfo error;
    EXPECT_TRUE(Delete(*db, c.what, c.caseCode, c.codes, &error)) << error.description.toStdString();
    EXPECT_EQ(snapshot(), expected);
    // Checks the links apart from the listed codes, which would catch an expectation that itself
    // left a child row behind.
    EXPECT_EQ(orphans(), Codes());
}

// Deleting group 1 takes properties 1 to 6, and through them 601, 602, 605, 701, 702 and 801,
// besides lot 501 and income rows 401 and 402. Codes of another case, or codes that do not exist,
// change nothing, and the call still succeeds.
INSTANTIATE_TEST_SUITE_P(
    Cases, DeleteTest,
    ::testing::Values(
        DeleteCase{"OneGroup", Deleting::SaleGroups, 1, {1},
                   {{"T_BAIKYAKU", {2, 3}}, {"T_BUKKEN", {7, 8, 9, 10}}, {"T_HYOJUN", {502, 503}}, {"T_SHUEKI", {403, 404}},
                    {"T_KOBETU", {603, 604}}, {"T_KENTIKU", {703}}, {"T_SIKITI", {802, 803}}}},
        DeleteCase{"BothGroupsOfTheCase", Deleting::SaleGroups, 1, {1, 2},
                   {{"T_BAIKYAKU", {3}}, {"T_BUKKEN", {10}}, {"T_HYOJUN", {503}}, {"T_SHUEKI", {404}}, {"T_KOBETU", {604}},
                    {"T_KENTIKU", {}}, {"T_SIKITI", {803}}}},
        DeleteCase{"GroupOfAnotherCase", Deleting::SaleGroups, 2, {1}, {}},
        // Standard lot 501 carries F_BUKKEN_CODE 1 too: it belongs to group 1 and stays.
        DeleteCase{"LandProperty", Deleting::Properties, 1, {1}, {{"T_BUKKEN", {2, 3, 4, 5, 6, 7, 8, 9, 10}}, {"T_KOBETU", {602, 603, 604}}}},
        DeleteCase{"SeveralProperties", Deleting::Properties, 1, {3, 4, 5},
                   {{"T_BUKKEN", {1, 2, 6, 7, 8, 9, 10}}, {"T_KOBETU", {601, 603, 604, 605}}, {"T_KENTIKU", {703}},
                    {"T_SIKITI", {802, 803}}}},
        DeleteCase{"PropertyOfAnotherCase", Deleting::Properties, 1, {10}, {}},
        DeleteCase{"IncomeRows", Deleting::ShuekiRows, 1, {402, 403}, {{"T_SHUEKI", {401, 404}}}},
        DeleteCase{"StandardLot", Deleting::StandardLots, 1, {501}, {{"T_HYOJUN", {502, 503}}}},
        DeleteCase{"StandardLotOfAnotherCase", Deleting::StandardLots, 1, {503}, {}},
        DeleteCase{"MissingRecord", Deleting::Properties, 1, {99}, {}}),
    [](const ::testing::TestParamInfo<DeleteCase> &info) { return std::string(info.param.name); });

// A site line naming a deleted land as its reference lets go of it; lines of other cases, whose
// codes mean other properties, keep theirs.
TEST_F(EntryRoutines, SiteLinesLetGoOfADeletedLand) {
    for (const QVariantList &row : {QVariantList{7, 801}, {1, 802}, {7, 803}})
        exec("UPDATE T_SIKITI SET F_SANSHO_BUKKEN_CODE=? WHERE F_CODE=?", row);
    ASSERT_TRUE(DeleteProperties(*db, 1, {7}));
    EXPECT_EQ(codes(QStringLiteral("SELECT F_SANSHO_BUKKEN_CODE FROM T_SIKITI ORDER BY F_CODE")), (Codes{0, 1, 7}));
    ASSERT_TRUE(DeleteSaleGroups(*db, 1, {1}));  // land 1, and unit 5 with its line 801
    EXPECT_EQ(codes(QStringLiteral("SELECT F_SANSHO_BUKKEN_CODE FROM T_SIKITI ORDER BY F_CODE")), (Codes{0, 7}));
}

// Lands 1 and 2 are priced from lot 501. A deleted land leaves the lists of the case's lots (lot
// 503 of case 2 lists a code of its own file); a deleted lot leaves its lands unpriced.
TEST_F(EntryRoutines, StandardLotsAndTheirLandsLetGoOfEachOther) {
    // Returns code, land codes and land numbers of each lot as text, so that the two lists can be
    // checked together.
    auto lists = [&] {
        QList<QStringList> result;
        SqliteStatement query = db->prepare(QStringLiteral("SELECT F_CODE, F_TOTI_BUKKEN_CODES, F_TOTI_BUKKEN_NOS FROM T_HYOJUN ORDER BY F_CODE"));
        while (query.step()) result.append({query.text(0), query.text(1), query.text(2)});
        return result;
    };
    // The entry x is no code. After land 1 is deleted it is gone as well, and the list of numbers
    // is written anew from the remaining land: 2 becomes "2-0", its label with the branch, and not
    // the "2" stored before.
    exec("UPDATE T_HYOJUN SET F_TOTI_BUKKEN_CODES='1,x,2', F_TOTI_BUKKEN_NOS='1,2' WHERE F_CODE=501");
    exec("UPDATE T_HYOJUN SET F_TOTI_BUKKEN_CODES='1', F_TOTI_BUKKEN_NOS='1' WHERE F_CODE=503");
    exec("UPDATE T_BUKKEN SET F_HYOJUN_KAKAKU=150000 WHERE F_HYOJUN_CODE=501");
    ASSERT_TRUE(DeleteProperties(*db, 1, {1}));
    EXPECT_EQ(lists(), (QList<QStringList>{{"501", "2", "2-0"}, {"502", "", ""}, {"503", "1", "1"}}));

    const QString priced = QStringLiteral("SELECT F_HYOJUN_CODE FROM T_BUKKEN WHERE F_CODE=2");
    // Both in one transaction: a lot that cannot be deleted keeps its lands.
    exec("CREATE TRIGGER refuse BEFORE DELETE ON T_HYOJUN BEGIN SELECT RAISE(ABORT, 'refused'); END");
    // The trigger refuses the delete of the lot. Land 2 must then still have both its reference to
    // 501 and the price of 150000, so whatever was cleared has to be rolled back.
    EXPECT_FALSE(DeleteStandardLots(*db, 1, {501}));
    EXPECT_EQ(codes(priced), Codes{501});
    EXPECT_EQ(codes(QStringLiteral("SELECT F_HYOJUN_KAKAKU FROM T_BUKKEN WHERE F_CODE=2")), Codes{150000});
    exec("DROP TRIGGER refuse");
    ASSERT_TRUE(DeleteStandardLots(*db, 1, {501}));
    EXPECT_EQ(codes(priced), Codes{0});
    EXPECT_EQ(codes(QStringLiteral("SELECT F_HYOJUN_KAKAKU FROM T_BUKKEN WHERE F_CODE=2")), Codes{0});
}

TEST_F(EntryRoutines, DeletingIncomeRowsRecountsTheirGroups) {
    // Row 402 is in group 1 and row 403 in group 2, so one call has to recount two groups. Group 3
    // had no row deleted and keeps its 9.
    EXPECT_TRUE(DeleteShuekiRows(*db, 1, {402, 403}));
    EXPECT_EQ(shuekiCount(1), 1);
    EXPECT_EQ(shuekiCount(2), 0);
    EXPECT_EQ(shuekiCount(3), 9);
}

// A record created later under a freed code finds nothing of the deleted one.
TEST_F(EntryRoutines, ARecordWithAReusedCodeInheritsNothing) {
    // Removes group 2 with its properties 7, 8 and 9. The codes 2 and 8 are then used again, and
    // building row 703, lot 502 or income row 403 would attach to the new records if they had been
    // left behind.
    ASSERT_TRUE(DeleteSaleGroups(*db, 1, {2}));
    group(2, 1, "B2", {"", "", "", ""});
    property(8, 1, 2, "1", 0, 2, 1, 1);
    EXPECT_EQ(CountBukken(*db, 1, 2, -1), 1);
    EXPECT_EQ(FindFirstBukken(*db, 1, 2, 3), 0);
    EXPECT_EQ(FindFirstBukken(*db, 1, 2, 6), 0);
    EXPECT_EQ(codes(QStringLiteral("SELECT F_CODE FROM T_KENTIKU WHERE F_BUKKEN_CODE=8")), Codes());
    EXPECT_EQ(codes(QStringLiteral("SELECT F_CODE FROM T_HYOJUN WHERE F_GROUP_CODE=2")), Codes());
    // The new group starts with the count of 9 that the helper writes; the recount to 0 shows that
    // no income row survived.
    EXPECT_TRUE(RecountShueki(*db, 1, 2));
    EXPECT_EQ(shuekiCount(2), 0);
}

struct RollbackCase {
    Deleting what;
    Codes codes;
    // Names the event and table after BEFORE in the trigger, for example DELETE ON T_BUKKEN.
    const char *trigger;  // a statement on the table that refuses
};

class RollbackTest : public EntryRoutines, public ::testing::WithParamInterface<RollbackCase> {};

TEST_P(RollbackTest, AFailureOnAnyTableLeavesEverythingAsItWas) {
    const RollbackCase &c = GetParam();
    // RAISE(ABORT) undoes just the statement that fired the trigger and leaves an open transaction
    // as it is. Earlier deletes of the same call therefore come back just when the routine itself
    // rolls back.
    exec((QByteArray("CREATE TRIGGER refuse BEFORE ") + c.trigger + " BEGIN SELECT RAISE(ABORT, 'refused'); END").constData());
    const Snapshot before = snapshot();
    // The snapshot holds codes alone, so the stored count has to be compared separately to notice
    // a recount that was not undone.
    const qlonglong countBefore = shuekiCount(1);
    ErrorInfo error;
    EXPECT_FALSE(Delete(*db, c.what, 1, c.codes, &error));
    EXPECT_TRUE(error.isError());
    // The trigger's own message must reach the caller, which shows that the rollback did not
    // overwrite the first error.
    EXPECT_TRUE(error.description.contains(QStringLiteral("refused"))) << error.description.toStdString();
    EXPECT_EQ(snapshot(), before);
    EXPECT_EQ(shuekiCount(1), countBefore);
    // The connection is usable afterwards: the same delete succeeds once the trigger is gone.
    exec("DROP TRIGGER refuse");
    EXPECT_TRUE(Delete(*db, c.what, 1, c.codes, &error)) << error.description.toStdString();
}

// A row trigger fires just when a row is affected, so the records are chosen to have rows in the
// table that refuses. Properties 3, 4 and 5 bring 602, 701, 702 and 801, one or more in each
// detail table; with land 1 alone the triggers on T_KENTIKU and T_SIKITI would never fire.
INSTANTIATE_TEST_SUITE_P(
    Cases, RollbackTest,
    ::testing::Values(RollbackCase{Deleting::SaleGroups, {1, 2}, "DELETE ON T_BAIKYAKU"},
                      RollbackCase{Deleting::SaleGroups, {1, 2}, "DELETE ON T_BUKKEN"},
                      RollbackCase{Deleting::SaleGroups, {1, 2}, "DELETE ON T_HYOJUN"},
                      RollbackCase{Deleting::SaleGroups, {1, 2}, "DELETE ON T_SHUEKI"},
                      RollbackCase{Deleting::SaleGroups, {1, 2}, "DELETE ON T_KOBETU"},
                      RollbackCase{Deleting::SaleGroups, {1, 2}, "DELETE ON T_KENTIKU"},
                      RollbackCase{Deleting::SaleGroups, {1, 2}, "DELETE ON T_SIKITI"},
                      RollbackCase{Deleting::Properties, {3, 4, 5}, "DELETE ON T_BUKKEN"},
                      RollbackCase{Deleting::Properties, {3, 4, 5}, "DELETE ON T_KOBETU"},
                      RollbackCase{Deleting::Properties, {3, 4, 5}, "DELETE ON T_KENTIKU"},
                      RollbackCase{Deleting::Properties, {3, 4, 5}, "DELETE ON T_SIKITI"},
                      // Land 1 leaves the list of lot 501.
                      RollbackCase{Deleting::Properties, {1, 3}, "UPDATE ON T_HYOJUN"},
                      RollbackCase{Deleting::ShuekiRows, {401, 402}, "DELETE ON T_SHUEKI"},
                      // The recount after the delete fails: the deleted rows come back.
                      RollbackCase{Deleting::ShuekiRows, {401, 402}, "UPDATE ON T_BAIKYAKU"}));

}  // namespace
