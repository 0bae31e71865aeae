/*
 * Checks a breakdown of percentage differences: a grid of twelve factor lines and a total line,
 * where chosen conditions split the lines into groups that are added or multiplied. The tests
 * without a fixture class and the parameterised ones fill a model in memory and compare its
 * totals, layout and editing with figures worked by hand. The KobetuStore tests save such a model
 * to T_KOBETU in a data folder set up for the test, then read the rows back with plain SQL or load
 * them into a second model. That fixture replaces the shared folder settings and message sink, so
 * its teardown has to restore them.
 */
#include "data/MduDBCom.h"
#include "entry/KobetuBreakdown.h"
#include "foundation/FolderSettings.h"
#include "foundation/MessageSink.h"
#include "foundation/clsOption.h"
#include "maintenance/DataFolders.h"
#include "masters/MstDatabase.h"
#include "support/TestAppFolder.h"

#include <QDir>
#include <QStringList>
#include <QVariantList>

#include <gtest/gtest.h>

#include <vector>

namespace {

// A factor line as the user types it: condition code (0 = none), mode, content, difference.
struct Typed {
    qint32 code;
    // Takes effect only when code is not 0, because type() leaves the mode of a line without a
    // condition alone. It is either S (和) or P (積).
    int waseki;
    const char *content;
    const char *difference;
};

// Indexed by condition code, so the order is fixed: code 4 must find 画地条件. Entry 0 stands for no
// condition, and a typed code has to stay within 0 to 4.
const QString kConditionNames[] = {QString(), QStringLiteral("街路条件"), QStringLiteral("交通・接近条件"),
                                   QStringLiteral("環境条件"), QStringLiteral("画地条件")};

void type(KobetuModel &model, const std::vector<Typed> &lines) {
    int n = 1;
    for (const Typed &line : lines) {
        if (line.code != 0) {
            // The condition has to come before the mode: choosing a condition presets 和, and a
            // line without a condition does not accept a mode. In the opposite order every 積 in
            // the tables would be lost.
            model.SetCondition(n, line.code, kConditionNames[line.code]);
            model.SetWaseki(n, line.waseki);
        }
        model.SetContent(n, 1, QString::fromUtf8(line.content));
        model.SetDifference(n, 1, QString::fromUtf8(line.difference));
        ++n;
    }
}

// Short names that keep the case tables readable. In a line they give the mode within a group, in
// the constructor the way the groups are combined.
constexpr int S = Kobetu::kSum;
constexpr int P = Kobetu::kProduct;

struct TotalCase {
    const char *name;
    int kakusaKbn;
    int totalWaseki;
    // Number of decimals in the total. It also sets the rounding of a 積 group's percentage: with 2
    // digits −5.5 stays as it is and leads to 0.95, whereas rounding it to whole percent first
    // would give −6 and 0.94.
    long keta;
    std::vector<Typed> lines;
    // Compared as text, so trailing zeros count: an empty breakdown with three digits must read
    // 1.000, not 1. Classes 1 and 2 are on a base of 100 and the others on a base of 1.
    const char *expected;
};

class KobetuTotals : public ::testing::TestWithParam<TotalCase> {};

TEST_P(KobetuTotals, TotalLineAndResult) {
    const TotalCase &c = GetParam();
    // The two 1s are the case code and the property code. They key the stored rows, and no rows
    // are stored here.
    KobetuModel model(c.kakusaKbn, 1, 1, c.totalWaseki, c.keta);
    type(model, c.lines);
    EXPECT_EQ(model.TotalText(1).toStdString(), c.expected);
    // With a single example the result is just that example's total. With several it becomes a
    // comma-separated list, so this equality holds only for the one-column model.
    EXPECT_EQ(model.Result().toStdString(), c.expected);
}

// Worked by hand: a 和 group adds its differences; a 積 group multiplies (1 + v/100) and turns the
// product back into a rounded percentage; the total adds the groups (和) or multiplies their
// rounded factors (積).
INSTANTIATE_TEST_SUITE_P(
    ByHand, KobetuTotals,
    ::testing::Values(
        TotalCase{"empty_individual", 0, S, 3, {}, "1.000"},
        TotalCase{"empty_individual_product", 0, P, 3, {}, "1.000"},
        TotalCase{"empty_regional", 1, S, 2, {}, "100.00"},
        TotalCase{"empty_standardisation_product", 2, P, 1, {}, "100.0"},
        TotalCase{"two_conditions_sum", 0, S, 3, {{1, S, "幅員", "-10"}, {4, S, "形状", "5"}}, "0.950"},
        TotalCase{"two_conditions_product", 0, P, 3, {{1, S, "幅員", "-10"}, {4, S, "形状", "+5"}}, "0.945"},
        // (0.9 × 1.05 − 1) × 100 = −5.5 → 0.945.
        TotalCase{"product_group", 0, S, 3, {{1, P, "幅員", "-10"}, {0, S, "系統", "5"}}, "0.945"},
        // No decimals: −5.5 rounds away from zero to −6, (100 − 6) / 100 = 0.94 → 1.
        TotalCase{"product_group_rounded", 0, S, 0, {{1, P, "幅員", "-10"}, {0, S, "系統", "5"}}, "1"},
        // Two decimals: (100 − 5.5) / 100 = 0.945 → 0.95.
        TotalCase{"product_group_two_digits", 0, S, 2, {{1, P, "幅員", "-10"}, {0, S, "系統", "5"}}, "0.95"},
        // A zero in a 積 group is skipped: (1.2 × 0.9 − 1) × 100 = 8 → 1.08.
        TotalCase{"product_zero_skipped", 0, S, 3,
                  {{1, P, "a", "20"}, {0, S, "b", "0"}, {0, S, "c", "-10"}}, "1.080"},
        // Lines above the first condition form a 和 group of their own: 3 + (−10) = −7.
        TotalCase{"lines_before_condition", 0, S, 3, {{0, S, "a", "3"}, {1, S, "b", "-10"}}, "0.930"},
        // The same condition chosen again continues its group: 2 + 3 then −10 in 画地 → 1.05 × 0.9.
        TotalCase{"repeated_condition_same_group", 0, P, 3,
                  {{1, S, "a", "2"}, {1, P, "b", "3"}, {4, S, "c", "-10"}}, "0.945"},
        // Regional class: 100 + sum, or product of factors × 100.
        TotalCase{"regional_sum", 1, S, 1, {{1, S, "a", "-10.5"}, {3, S, "b", "3.2"}}, "92.7"},
        TotalCase{"regional_product", 1, P, 1, {{1, S, "a", "-10"}, {3, S, "b", "20"}}, "108.0"},
        // Market correction ignores conditions: (100 − 20 − 30) / 100 under either setting.
        TotalCase{"market_sum", 3, S, 2, {{0, S, "a", "-20"}, {0, S, "b", "-30"}}, "0.50"},
        TotalCase{"market_product", 3, P, 2, {{0, S, "a", "-20"}, {0, S, "b", "-30"}}, "0.50"},
        TotalCase{"market5_product_with_stray_conditions", 5, P, 2, {{1, P, "a", "-20"}, {4, P, "b", "-30"}}, "0.50"},
        // Rounding half up at the third decimal: (100 − 0.05) / 100 = 0.9995 → 1.000.
        TotalCase{"rounds_half_up", 0, S, 3, {{1, S, "a", "-0.05"}}, "1.000"},
        TotalCase{"rounds_down", 0, S, 3, {{1, S, "a", "-0.06"}}, "0.999"},
        // A blank or non-numeric difference counts 0.
        TotalCase{"blank_difference", 0, S, 3, {{1, S, "a", ""}, {0, S, "b", "x"}}, "1.000"},
        TotalCase{"thousands_separator", 1, S, 0, {{1, S, "a", "1,000"}}, "1100"}),
    [](const ::testing::TestParamInfo<TotalCase> &info) { return std::string(info.param.name); });

// Twelve differences of 1e308 exceed the range of a double whether they are added or multiplied.
// Just two factors of about 1e306 already overflow, so the calculation has to catch this itself
// for the total to stay finite.
TEST(KobetuTotal, AbsurdInputGivesNoInfinity) {
    std::vector<KobetuLine> lines(Kobetu::kFactorLines);
    // The list has one entry per example, so a single entry makes a one-example breakdown.
    for (KobetuLine &line : lines) line.differences = QStringList{QStringLiteral("1e308")};
    // Only the first line has a condition, which puts all the lines into one 積 group and drives
    // the product to its extreme.
    lines[0].hasCondition = true;
    lines[0].conditionCode = 1;
    lines[0].waseki = P;
    // The group overflows before the groups are combined, so both ways of combining must cope with
    // what it hands on.
    for (int totalWaseki : {S, P}) {
        const double total = KobetuTotal(lines, 1, 0, totalWaseki, 3);
        EXPECT_TRUE(std::isfinite(total)) << totalWaseki;
    }
}

struct ClassCase {
    int kakusaKbn;
    const char *caption;
    bool showsConditions;
    const char *master;
    long keta;
    // Decimals of the differences, which are percentages. For a class with base 1 this is keta
    // less 2, but not below 0: a total such as 0.945 with 3 digits matches −5.5 with 1, and a keta
    // of 1 gives 0. Classes 1 and 2 already total in percent, so they use keta unchanged.
    long differenceDecimals;
};

class KobetuClasses : public ::testing::TestWithParam<ClassCase> {};

TEST_P(KobetuClasses, CaptionListsAndDecimals) {
    const ClassCase &c = GetParam();
    const KobetuClassInfo info = KobetuClass(c.kakusaKbn);
    EXPECT_EQ(info.caption.toStdString(), c.caption);
    EXPECT_EQ(info.showsConditions, c.showsConditions);
    EXPECT_EQ(info.contentMaster.toStdString(), c.master);
    EXPECT_EQ(KobetuModel(c.kakusaKbn, 1, 1, S, c.keta).DifferenceDecimals(), c.differenceDecimals);
}

INSTANTIATE_TEST_SUITE_P(ByClass, KobetuClasses,
                         ::testing::Values(ClassCase{0, "個別格差内訳", true, "要因項目", 3, 1},
                                           ClassCase{0, "個別格差内訳", true, "要因項目", 1, 0},
                                           ClassCase{1, "地域格差内訳", true, "要因項目", 1, 1},
                                           ClassCase{2, "標準化補正内訳", true, "要因項目", 2, 2},
                                           ClassCase{3, "市場性修正率内訳", false, "市場性修正内訳", 2, 0},
                                           ClassCase{4, "建物品等比較内訳", false, "建物品等内訳", 4, 2},
                                           ClassCase{5, "市場性修正率内訳", false, "市場性修正内訳", 2, 0}));

// Columns count from 1: condition, mode, then a content and difference pair for each example. That
// makes 2 + 2 × examples columns, so 4 for one example and 8 for three, and the content of example
// n is in column 2n + 1. A lone example has the plain header, several are numbered.
TEST(KobetuModel, GridLayoutByExamples) {
    EXPECT_EQ(KobetuModel(0, 1, 1, S, 2, 1).ColumnCount(), 4);
    EXPECT_EQ(KobetuModel(0, 1, 1, S, 2, 1).ContentHeader(1), QStringLiteral("内容"));
    const KobetuModel three(0, 1, 1, S, 2, 3);
    EXPECT_EQ(three.ColumnCount(), 8);
    EXPECT_EQ(three.ContentHeader(2), QStringLiteral("2事例"));
    EXPECT_EQ(KobetuModel::ContentColumn(1), 3);
    EXPECT_EQ(KobetuModel::ContentColumn(3), 7);
}

// Classes 3 and 5 read the same option entry, so one setting governs both. The total text is
// checked as well, to show that the digits reach the formatting and not only the getter.
TEST(KobetuModel, DigitsAndModeComeFromTheClassOption) {
    struct Case {
        int kakusaKbn;
        const char *item;
    };
    for (const Case c : {Case{0, "個別格差"}, Case{3, "市場性修正率"}, Case{5, "市場性修正率"}}) {
        clsOption options;
        options.SetKeta(c.item, 3);
        options.SetWaseki(c.item, P);
        const KobetuModel model = KobetuModel::FromOptions(options, c.kakusaKbn, 1, 1);
        EXPECT_EQ(model.Keta(), 3) << c.item;
        EXPECT_EQ(model.TotalWaseki(), P) << c.item;
        EXPECT_EQ(model.TotalText(1), QStringLiteral("1.000")) << c.item;
    }
}

TEST(KobetuModel, InsertAndDeleteLines) {
    KobetuModel model(0, 1, 1, S, 3);
    for (int n = 1; n <= Kobetu::kFactorLines; ++n) model.SetDifference(n, 1, QString::number(n));
    // Without this the lines would still add up, as lines with no condition form a 和 group. It is
    // set so that the deletion below has a condition to remove.
    model.SetCondition(1, 1, kConditionNames[1]);
    // 1 + … + 12 = 78 → 1.780; inserting at 3 drops line 12's 12 → 1.660.
    EXPECT_EQ(model.TotalText(1), QStringLiteral("1.780"));
    ASSERT_TRUE(model.InsertLine(3));
    // value(0) gives an empty string when the list has no entry, so the check holds whether a
    // cleared line keeps an empty entry or none at all.
    EXPECT_EQ(model.Line(3).differences.value(0), QString());
    EXPECT_EQ(model.Line(4).differences.value(0), QStringLiteral("3"));
    EXPECT_EQ(model.Line(12).differences.value(0), QStringLiteral("11"));
    EXPECT_EQ(model.TotalText(1), QStringLiteral("1.660"));
    // Deleting line 1 takes its condition with it and moves everything up; line 12 is cleared.
    ASSERT_TRUE(model.DeleteLine(1));
    EXPECT_FALSE(model.Line(1).hasCondition);
    EXPECT_EQ(model.Line(1).differences.value(0), QStringLiteral("2"));
    EXPECT_EQ(model.Line(12).differences.value(0), QString());
    // Of the 66 left after the insertion, the deleted line takes 1, leaving 65 → 1.650. The
    // remaining lines have lost their condition but still add up as a group of their own.
    EXPECT_EQ(model.TotalText(1), QStringLiteral("1.650"));
    // The total line is computed, not typed, so it can be neither pushed down nor removed, and
    // both calls must report that by returning false.
    EXPECT_FALSE(model.InsertLine(Kobetu::kTotalLine));
    EXPECT_FALSE(model.DeleteLine(Kobetu::kTotalLine));
}

TEST(KobetuModel, ModeCellOnlyOnConditionLines) {
    KobetuModel model(0, 1, 1, S, 3);
    model.SetWaseki(2, P);
    EXPECT_EQ(model.Line(2).waseki, S);
    model.SetCondition(2, 4, kConditionNames[4]);
    // The 積 refused above is not remembered: the line starts at 和 once it gets a condition, and
    // only a mode set after that sticks.
    EXPECT_EQ(model.Line(2).waseki, S);
    model.SetWaseki(2, P);
    EXPECT_EQ(model.Line(2).waseki, P);
    // Choosing a condition again presets 和.
    model.SetCondition(2, 1, kConditionNames[1]);
    EXPECT_EQ(model.Line(2).waseki, S);
}

// A data folder with its case database, opened on the test's own connection.
class KobetuStore : public ::testing::Test {
protected:
    void SetUp() override {
        // Folders() returns shared settings by reference. The copy must be taken before the first
        // change, or teardown would restore the test's own folders.
        saved_ = Folders();
        Folders().appFolder = app.path();
        // The lambda holds a pointer to this fixture, so the sink must not outlive it. Teardown
        // resets it for that reason.
        SetMessageSink([this](const UserMessage &m) { messages.append(m.text + m.error.description); });
        Folders().mstFolder = app.file(QStringLiteral("Mst/"));
        QDir().mkpath(Folders().mstFolder);
        ASSERT_TRUE(WriteDefaultMstIni(app.path()));
        ASSERT_TRUE(CreateMstDatabase(Folders().mstFolder));
        ASSERT_TRUE(DataFolders::Create(1));
        ASSERT_TRUE(OpenDatabaseByKind(db, DataFolders::FolderPath(1), DatabaseKind::kCase, false));
    }
    // Also runs after a failed assertion in SetUp, as GoogleTest skips only the test body then, so
    // the shared settings are restored in that case too.
    void TearDown() override {
        CloseDatabase(db, false);
        SetMessageSink(nullptr);
        Folders() = saved_;
    }
    // Returns each row as a list of texts, which lets a whole result be compared with literals.
    // The values are bound to the question marks in the order given.
    QList<QStringList> rows(const QString &sql, const QVariantList &values = {}) {
        QList<QStringList> result;
        SqliteStatement query = db->prepare(sql);
        for (const QVariant &value : values) query.bind(value);
        while (query.step()) {
            QStringList row;
            for (int i = 0; i < query.columnCount(); ++i) row.append(query.text(i));
            result.append(row);
        }
        // The loop ends both after the last row and on an error, so the state is checked
        // afterwards; otherwise a broken query could pass for a short result. It has to be EXPECT,
        // since ASSERT cannot be used in a function that returns a value.
        EXPECT_TRUE(query.isValid() && !query.failed()) << sql.toStdString();
        return result;
    }
    void exec(const QString &sql, const QVariantList &values = {}) {
        SqliteStatement statement = db->prepare(sql);
        for (const QVariant &value : values) statement.bind(value);
        // A failure here leaves only this helper: the calling test is marked as failed but goes on
        // running.
        ASSERT_TRUE(statement.exec()) << sql.toStdString();
    }
    // Rows come out example by example, 13 to each, because F_COL is sorted first. Index 12 is
    // therefore the total line of the first example and index 13 the first line of the second. In
    // each row, index 5 is the content and index 6 the difference, or the total on row 13.
    QList<QStringList> breakdown(int caseCode, int bukken, int kbn) {
        return rows(QStringLiteral("SELECT F_COL, F_ROW, F_YOIN_JOKEN_CODE, F_YOIN_JOKEN, F_WASEKI_KBN, F_JIREI_DATA, "
                                   "F_KAKUSA FROM T_KOBETU WHERE F_LINK_CODE=? AND F_BUKKEN_CODE=? AND "
                                   "F_KAKUSA_KBN=? ORDER BY F_COL, F_ROW"),
                    {caseCode, bukken, kbn});
    }

    // Declared before db so that it is destroyed after it: the folder object outlives the
    // connection to the database inside it.
    TestAppFolder app;
    DatabasePtr db;
    QStringList messages;

private:
    FolderSettings saved_;
};

TEST_F(KobetuStore, SavedRowsCarryTheConditionInEffect) {
    KobetuModel model(0, 7, 70, P, 3);
    type(model, {{0, S, "前置き", "1"}, {1, P, "幅員", "-10"}, {0, S, "系統", "5"}, {4, S, "形状", "-3"}});
    ASSERT_TRUE(model.Save(*db));

    // 1 (before any condition) → factor 1.01; 街路 積: (0.9 × 1.05 − 1) × 100 = −5.5 → 0.945;
    // 画地 −3 → 0.97. 1.01 × 0.945 × 0.97 = 0.9258165 → 0.926.
    QList<QStringList> expected = {
        {"3", "1", "0", "", "0", "前置き", "1"},
        {"3", "2", "1", "街路条件", "1", "幅員", "-10"},
        {"3", "3", "1", "街路条件", "1", "系統", "5"},
        {"3", "4", "4", "画地条件", "0", "形状", "-3"},
    };
    // Blank lines are stored too, and they still carry 画地条件 because no later line chooses another
    // condition. A saved example thus has 13 rows however few lines are filled in.
    for (int row = 5; row <= 12; ++row)
        expected.append({"3", QString::number(row), "4", "画地条件", "0", "", ""});
    // The total line has no condition. Its mode column holds the way the groups are combined, here
    // 1 for 積, and its difference column holds the formatted total.
    expected.append({"3", "13", "0", "", "1", "", "0.926"});
    EXPECT_EQ(breakdown(7, 70, 0), expected);
    // The row codes must be positive and all different, one for each of the 13 rows.
    EXPECT_EQ(rows(QStringLiteral("SELECT COUNT(DISTINCT F_CODE), MIN(F_CODE) > 0 FROM T_KOBETU")),
              (QList<QStringList>{{"13", "1"}}));
}

// The three breakdowns differ from one another in just the property (71 or 70) or the class (3 or
// 0), so a delete with too wide a filter would remove a neighbour's rows.
TEST_F(KobetuStore, SaveReplacesOnlyThatPropertyAndClass) {
    KobetuModel other(0, 7, 71, S, 2);
    type(other, {{1, S, "a", "4"}});
    ASSERT_TRUE(other.Save(*db));
    KobetuModel market(3, 7, 70, S, 2);
    type(market, {{0, S, "b", "-20"}});
    ASSERT_TRUE(market.Save(*db));

    KobetuModel model(0, 7, 70, S, 2);
    type(model, {{1, S, "a", "-10"}, {0, S, "b", "-10"}});
    ASSERT_TRUE(model.Save(*db));
    // Takes the condition and one −10 away, so the second save must differ from the first: row 1
    // has code 0 and the total goes from 0.80 to 0.90.
    model.DeleteLine(1);
    ASSERT_TRUE(model.Save(*db));

    EXPECT_EQ(breakdown(7, 70, 0).size(), 13);
    EXPECT_EQ(breakdown(7, 70, 0).value(0), (QStringList{"3", "1", "0", "", "0", "b", "-10"}));
    EXPECT_EQ(breakdown(7, 70, 0).value(12), (QStringList{"3", "13", "0", "", "0", "", "0.90"}));
    EXPECT_EQ(breakdown(7, 71, 0).value(12).value(6), QStringLiteral("1.04"));
    EXPECT_EQ(breakdown(7, 70, 3).value(12).value(6), QStringLiteral("0.80"));
    // Three breakdowns of 13 rows. If the second save added rows instead of replacing them, there
    // would be 52.
    EXPECT_EQ(rows(QStringLiteral("SELECT COUNT(*) FROM T_KOBETU")), (QList<QStringList>{{"39"}}));
}

TEST_F(KobetuStore, LoadBringsBackTheBreakdown) {
    KobetuModel model(0, 7, 70, S, 3);
    type(model, {{1, P, "幅員", "-10"}, {0, S, "系統", "5"}, {1, S, "角地", "2"}, {4, S, "形状", "-3"}});
    // Taken before saving, with the groups added, for comparison with the product that the
    // reopened model gives for the same lines.
    const QString total = model.TotalText(1);
    ASSERT_TRUE(model.Save(*db));

    // Reopened with the product setting: the stored total's mode does not matter.
    KobetuModel reopened(0, 7, 70, P, 3);
    ASSERT_TRUE(reopened.Load(*db));
    // What a line should show after loading. Stored rows 1 to 3 all carry code 1, so only the
    // first gets its condition cell back; the others show no condition, code 0 and mode 和,
    // although they count in the group above.
    struct Expect {
        int line;
        bool hasCondition;
        qint32 code;
        int waseki;
        const char *content;
        const char *difference;
    };
    // Line 3 repeated 街路条件, so it comes back blank and stays in the 積 group.
    for (const Expect &e : {Expect{1, true, 1, P, "幅員", "-10"}, Expect{2, false, 0, S, "系統", "5"},
                            Expect{3, false, 0, S, "角地", "2"}, Expect{4, true, 4, S, "形状", "-3"},
                            Expect{5, false, 0, S, "", ""}}) {
        const KobetuLine line = reopened.Line(e.line);
        EXPECT_EQ(line.hasCondition, e.hasCondition) << e.line;
        EXPECT_EQ(line.conditionCode, e.code) << e.line;
        EXPECT_EQ(line.waseki, e.waseki) << e.line;
        EXPECT_EQ(line.contents.value(0).toStdString(), e.content) << e.line;
        EXPECT_EQ(line.differences.value(0).toStdString(), e.difference) << e.line;
    }
    EXPECT_EQ(reopened.Line(4).conditionText, QStringLiteral("画地条件"));
    // Sum: group 街路 (0.9 × 1.05 × 1.02 − 1) × 100 = −3.61, 画地 −3 → 0.9339 → 0.934.
    EXPECT_EQ(total, QStringLiteral("0.934"));
    // Product: factor 0.9639 → 0.964, × 0.97 = 0.93508 → 0.935.
    EXPECT_EQ(reopened.TotalText(1), QStringLiteral("0.935"));
}

TEST_F(KobetuStore, CancelReturnsNothingButKeepsTheBreakdown) {
    KobetuModel model(3, 7, 70, S, 2);
    type(model, {{0, S, "a", "-20"}, {0, S, "b", "-30"}});
    bool saved = false;
    // Closing without accepting returns an empty string, which tells the caller to take over no
    // value, yet the lines are still saved and the flag reports it.
    EXPECT_EQ(model.Close(*db, false, &saved), QString());
    EXPECT_TRUE(saved);
    KobetuModel reopened(3, 7, 70, S, 2);
    ASSERT_TRUE(reopened.Load(*db));
    // Accepting returns the result itself: (100 − 20 − 30) / 100 = 0.50, worked out from the rows
    // that the cancelled close had stored.
    EXPECT_EQ(reopened.Close(*db, true), QStringLiteral("0.50"));
}

TEST_F(KobetuStore, SeveralExamplesSaveAndLoadByColumn) {
    // The last argument is the number of examples. Condition and mode belong to the line and are
    // shared, while content and difference are kept for each example.
    KobetuModel model(0, 7, 70, S, 2, 2);
    model.SetCondition(1, 1, kConditionNames[1]);
    model.SetDifference(1, 1, QStringLiteral("-10"));
    model.SetContent(1, 2, QStringLiteral("広い"));
    model.SetDifference(1, 2, QStringLiteral("5"));
    ASSERT_TRUE(model.Save(*db));
    // One total per example, joined by a comma in column order: 0.90 from −10 and 1.05 from +5.
    EXPECT_EQ(model.Result(), QStringLiteral("0.90,1.05"));
    const QList<QStringList> stored = breakdown(7, 70, 0);
    ASSERT_EQ(stored.size(), 26);
    // The first row of the second example is stored under its content column, 5, and repeats the
    // condition that both examples share.
    EXPECT_EQ(stored.value(13), (QStringList{"5", "1", "1", "街路条件", "0", "広い", "5"}));

    KobetuModel reopened(0, 7, 70, S, 2, 2);
    ASSERT_TRUE(reopened.Load(*db));
    EXPECT_EQ(reopened.Result(), QStringLiteral("0.90,1.05"));
    // The first example had no content, so an empty entry must keep its place; without it 広い would
    // slip into the first column.
    EXPECT_EQ(reopened.Line(1).contents, (QStringList{QString(), QStringLiteral("広い")}));
}

TEST_F(KobetuStore, FailedSaveLeavesTheOldRows) {
    KobetuModel model(0, 7, 70, S, 2);
    type(model, {{1, S, "a", "-10"}});
    ASSERT_TRUE(model.Save(*db));
    // A trigger that refuses the last row of the new breakdown: nothing of it may remain.
    exec(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON T_KOBETU WHEN NEW.F_ROW = 13 AND NEW.F_KAKUSA = '0.80' "
                        "BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    // Makes the new total 0.80, the value the trigger waits for. The rows before it are accepted,
    // so the save fails part of the way through.
    model.SetDifference(1, 1, QStringLiteral("-20"));
    // RAISE(ABORT) undoes only the insert that failed. The earlier delete and inserts have to be
    // rolled back by Save, or the old breakdown would be gone and half of the new one left.
    EXPECT_FALSE(model.Save(*db));
    EXPECT_EQ(breakdown(7, 70, 0).value(0).value(6), QStringLiteral("-10"));
    EXPECT_EQ(breakdown(7, 70, 0).size(), 13);
}

TEST_F(KobetuStore, ListsFollowTheConditionInEffect) {
    DatabasePtr mst;
    ASSERT_TRUE(OpenDatabaseByKind(mst, DataFolders::FolderPath(1), DatabaseKind::kMaster, false));
    const QStringList conditions = KobetuModel::ConditionItems(mst.get());
    ASSERT_EQ(conditions.size(), 9);
    EXPECT_EQ(conditions.value(0), QStringLiteral("1-街路条件"));
    qint32 code = 0;
    QString text;
    // An item reads as code, hyphen, name, and index 3 holds code 4. A name without the code in
    // front is refused, as the last check of this group shows.
    ASSERT_TRUE(KobetuModel::ParseConditionItem(conditions.value(3), &code, &text));
    EXPECT_EQ(code, 4);
    EXPECT_EQ(text, QStringLiteral("画地条件"));
    EXPECT_FALSE(KobetuModel::ParseConditionItem(QStringLiteral("画地条件"), &code, &text));

    KobetuModel model(0, 7, 70, S, 2);
    EXPECT_TRUE(model.ContentItems(mst.get(), 1).isEmpty());
    model.SetCondition(2, 4, text);
    // Lines below take the items of the condition chosen above them.
    for (int line : {2, 5}) {
        const QStringList items = model.ContentItems(mst.get(), line);
        EXPECT_TRUE(items.contains(QStringLiteral("形状"))) << line;
        EXPECT_FALSE(items.contains(QStringLiteral("道路の幅員"))) << line;
    }
    model.SetCondition(6, 1, QStringLiteral("街路条件"));
    EXPECT_TRUE(model.ContentItems(mst.get(), 6).contains(QStringLiteral("道路の幅員")));

    // Class 3 has no conditions, so its items come from its own master and are offered without
    // choosing one first.
    const KobetuModel market(3, 7, 70, S, 2);
    EXPECT_EQ(market.ContentItems(mst.get(), 1),
              (QStringList{QStringLiteral("建物のみの市場性"), QStringLiteral("共有持分"), QStringLiteral("境界不明")}));
    // Opened by this test alone; the fixture's teardown closes only db.
    CloseDatabase(mst, false);
}

// Line 2 chooses 画地条件 (code 4); the master screen opens on its division below it.
TEST(KobetuModel, CellMasterFollowsColumnClassAndCondition) {
    // An empty master means that the cell has no master screen to open. Division 0 means that the
    // screen opens without a particular condition.
    struct Case {
        int kakusaKbn, column, line;
        const char *master;
        qint32 division;
    };
    for (const Case c : {Case{0, 1, 1, "要因条件", 0}, Case{0, 3, 1, "要因項目", 0}, Case{0, 3, 2, "要因項目", 4},
                         Case{0, 3, 9, "要因項目", 4}, Case{0, 2, 2, "", 0}, Case{0, 4, 2, "", 0},
                         Case{0, 3, Kobetu::kTotalLine, "", 0}, Case{0, 5, 2, "", 0}, Case{3, 1, 2, "", 0},
                         Case{3, 3, 2, "市場性修正内訳", 0}, Case{4, 3, 1, "建物品等内訳", 0}}) {
        KobetuModel shown(c.kakusaKbn, 7, 70, S, 2);
        // Set for classes 3 and 4 as well, to show that they ignore it: the content cell of class
        // 3 on this very line still gives division 0.
        shown.SetCondition(2, 4, QStringLiteral("画地条件"));
        const KobetuCellMaster master = shown.CellMaster(c.column, c.line);
        EXPECT_EQ(master.master.toStdString(), c.master) << c.kakusaKbn << "/" << c.column << "/" << c.line;
        EXPECT_EQ(master.division, c.division) << c.kakusaKbn << "/" << c.column << "/" << c.line;
    }
}

}  // namespace
