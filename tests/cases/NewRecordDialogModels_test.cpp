/*
 * Drives the models behind the case, sale group and property dialogs: Open chooses the mode and
 * record, the test sets the public key fields, and Commit checks and writes them. Commit returns
 * the code of the written record, or 0 when it was refused, declined or failed. In New mode a key
 * that already exists leads to the ReplaceQuestion, and a yes puts a new record with a new code in
 * place of the old one. In Rename mode the record keeps its code, and a key held by another record
 * is refused with a warning. Results are read back from the tables, and messages from the
 * CaseFolder fixture.
 */
#include "CaseFolder.h"

#include "cases/BaikyakuDialogModel.h"
#include "cases/BukkenDialogModel.h"
#include "cases/JikenDialogModel.h"

#include <functional>

namespace {

// With the default number this equals the key of a Tokyo court case that addCase stores when no
// number is passed. A test therefore meets or avoids a stored case through the number alone.
JikenDialogModel::Key tokyoKey(const QString &number = QStringLiteral("100")) {
    return {QStringLiteral("東京地方裁判所"), QStringLiteral("本庁"), QStringLiteral("令和"), 5, QStringLiteral("（ケ）"), number};
}

// Answers the question and counts how often it was asked.
struct Answer {
    bool yes;
    int asked = 0;
    // The returned function keeps a pointer to this object, so the Answer must outlive the Commit
    // call that uses it.
    ReplaceQuestion question() {
        return [this](const QString &text) {
            EXPECT_EQ(text, CaseMessages::kExistsCreateNew);
            ++asked;
            return yes;
        };
    }
};

using CaseDialog = CaseFolder;

// The expected F_JIKEN_YYYY is the era's base year plus the year in the era: 2018 + 5 = 2023 for
// 令和, 1988 + 31 = 2019 for 平成 and 1925 + 64 = 1989 for 昭和. The last two are the closing years of
// their eras. An unknown era is stored with 0 and does not stop the commit.
struct EraCase {
    const char *era;
    qint32 year;
    int western;
};

class CaseDialogEras : public CaseFolder, public ::testing::WithParamInterface<EraCase> {};

TEST_P(CaseDialogEras, ANewCaseGetsItsWesternYear) {
    JikenDialogModel model;
    ASSERT_TRUE(model.Open(DialogMode::New, folder, 0));
    model.key = tokyoKey();
    model.key.nengo = QString::fromUtf8(GetParam().era);
    model.key.nen = GetParam().year;
    Answer answer{false};
    const qint32 code = model.Commit(answer.question());
    // The table is empty, so the first code is 1. Had the question been asked, the answer no would
    // have made this 0.
    ASSERT_EQ(code, 1);
    EXPECT_EQ(rows(QStringLiteral("SELECT F_SAIBAN, F_SIBU, F_JIKEN_NENGO, F_JIKEN_NEN, F_JIKEN_KIGO, F_JIKEN_NO, F_JIKEN_YYYY "
                                  "FROM T_JIKEN")),
              (QList<QStringList>{{QStringLiteral("東京地方裁判所"), QStringLiteral("本庁"), QString::fromUtf8(GetParam().era),
                                   QString::number(GetParam().year), QStringLiteral("（ケ）"), QStringLiteral("100"),
                                   QString::number(GetParam().western)}}));
    EXPECT_EQ(answer.asked, 0);
}

INSTANTIATE_TEST_SUITE_P(Eras, CaseDialogEras,
                         ::testing::Values(EraCase{"令和", 5, 2023}, EraCase{"平成", 31, 2019}, EraCase{"昭和", 64, 1989},
                                           EraCase{"大化", 1, 0}));  // an era the master lacks

TEST_F(CaseDialog, EmptyKeyGivesFiveWarningsAndNoYearTest) {
    JikenDialogModel model;
    ASSERT_TRUE(model.Open(DialogMode::New, folder, 0));
    EXPECT_EQ(model.Commit({}), 0);
    // One warning for each of the five text parts of the key. The checks do not stop at the first
    // bad text, but the year is not looked at while a text is refused.
    EXPECT_EQ(messages, QStringList(5, CaseMessages::kNameOmitted));
    messages.clear();

    model.key = tokyoKey(QStringLiteral("1,$"));
    model.key.sibu = QStringLiteral("$支部");
    model.key.nen = 0;
    EXPECT_EQ(model.Commit({}), 0);
    // The warnings follow the order of the key fields, branch before number. The number "1,$"
    // breaks two rules and reports the comma only, and the year 0 again adds nothing.
    EXPECT_EQ(messages, (QStringList{CaseMessages::kDollar, CaseMessages::kComma}));
    messages.clear();

    model.key = tokyoKey();
    // With all texts accepted the year is checked at last, and 0 counts as not entered.
    model.key.nen = 0;
    EXPECT_EQ(model.Commit({}), 0);
    EXPECT_EQ(messages, QStringList{CaseMessages::kMissingInput});
    EXPECT_EQ(count(QStringLiteral("T_JIKEN")), 0);
}

TEST_F(CaseDialog, DeclinedReplacementWritesNothing) {
    addCase(5, QStringLiteral("東京地方裁判所"));
    addChildren(5);
    const QList<QStringList> before = everything();
    JikenDialogModel model;
    ASSERT_TRUE(model.Open(DialogMode::New, folder, 0));
    model.key = tokyoKey();
    Answer answer{false};
    // A declined question gives 0, just as a refused key does; the caller cannot tell them apart
    // by the result.
    EXPECT_EQ(model.Commit(answer.question()), 0);
    EXPECT_EQ(answer.asked, 1);
    EXPECT_EQ(everything(), before);
}

TEST_F(CaseDialog, AcceptedReplacementDeletesTheOldCaseWholeAndKeepsItsOtherColumns) {
    addCase(3, QStringLiteral("東京地方裁判所"), QStringLiteral("300"));
    addChildren(3);
    addCase(5, QStringLiteral("東京地方裁判所"));
    addChildren(5);
    // With 0 in the old row, the 2023 expected below can only come from working out 令和 5 again,
    // not from copying the column.
    exec(QStringLiteral("UPDATE T_JIKEN SET F_JIKEN_YYYY=0 WHERE F_CODE=5"));  // a stale derived year
    JikenDialogModel model;
    ASSERT_TRUE(model.Open(DialogMode::New, folder, 0));
    model.key = tokyoKey();
    Answer answer{true};
    const qint32 code = model.Commit(answer.question());
    EXPECT_EQ(answer.asked, 1);
    // Case 5 is gone before the new code is chosen: the largest left is 3, so the new case gets 4.
    // Choosing the code first would have given 6.
    EXPECT_EQ(code, 4);  // the largest remaining code + 1

    // The valuation date and F_INPUT_CHK are not part of the key; the new row has them from the
    // case it replaced.
    EXPECT_EQ(rows(QStringLiteral("SELECT F_CODE, F_JIKEN_NO, F_JIKEN_YYYY, F_HYOKA_NENGO, F_HYOKA_NEN, F_HYOKA_TUKI, "
                                  "F_HYOKA_HI, F_HYOKA_YYYYMMDD, F_INPUT_CHK FROM T_JIKEN ORDER BY F_CODE")),
              (QList<QStringList>{{"3", "300", "2023", "令和", "3", "4", "5", "2021/04/05", "1"},
                                  {"4", "100", "2023", "令和", "3", "4", "5", "2021/04/05", "1"}}));
    // The child rows of case 5 are deleted and not handed on to case 4, so just the link to case 3
    // remains in each table.
    for (const QString &table : CaseChildTables())
        EXPECT_EQ(rows(QStringLiteral("SELECT F_LINK_CODE FROM %1").arg(table)), QList<QStringList>{{"3"}}) << table.toStdString();
    EXPECT_TRUE(messages.isEmpty()) << messages.join(u'\n').toStdString();
}

TEST_F(CaseDialog, AReplacementThatCannotBeWrittenLeavesTheOldCaseWhole) {
    addCase(5, QStringLiteral("東京地方裁判所"));
    addChildren(5);
    // The trigger lets the deletion of case 5 pass and refuses the insert that follows it. The old
    // rows can only be back afterwards if both steps are undone together.
    exec(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON T_JIKEN BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    const QList<QStringList> before = everything();
    JikenDialogModel model;
    ASSERT_TRUE(model.Open(DialogMode::New, folder, 0));
    model.key = tokyoKey();
    Answer answer{true};
    EXPECT_EQ(model.Commit(answer.question()), 0);
    EXPECT_EQ(everything(), before);
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages.first().contains(QStringLiteral("refused")));
}

TEST_F(CaseDialog, ACourtWithAnApostropheIsStoredAndFoundAsItIs) {
    // The text holds a quote and a complete SQL statement. Pasted into a query, its quote would
    // end the literal early; it has to travel as plain data both when it is written and when it is
    // searched for.
    const QString court = QStringLiteral("O'Hara 地方裁判所'; DROP TABLE T_JIKEN; --");
    JikenDialogModel model;
    ASSERT_TRUE(model.Open(DialogMode::New, folder, 0));
    model.key = tokyoKey();
    model.key.saiban = court;
    Answer first{true};
    ASSERT_EQ(model.Commit(first.question()), 1);
    EXPECT_EQ(first.asked, 0);
    EXPECT_EQ(scalar(QStringLiteral("SELECT F_SAIBAN FROM T_JIKEN")), court);

    // The same model is committed a second time without a new Open; its key now matches the row it
    // wrote itself, so the question comes up.
    Answer again{false};
    EXPECT_EQ(model.Commit(again.question()), 0);  // the same key is found
    EXPECT_EQ(again.asked, 1);
}

// One rename: the code of the case to open, the number typed in, and the result, warning and table
// contents expected after Commit.
struct RenameCase {
    const char *name;
    qint32 renamed;
    const char *number;       // the new case number
    qint32 result;
    const char *warning;      // "" for none
    QList<QStringList> after;  // F_CODE, F_JIKEN_NO, F_JIKEN_YYYY
};

class CaseRename : public CaseFolder, public ::testing::WithParamInterface<RenameCase> {};

TEST_P(CaseRename, KeepsTheCodeAndRefusesAnotherCasesKey) {
    addCase(1, QStringLiteral("東京地方裁判所"), QStringLiteral("100"));
    addChildren(1);
    addCase(2, QStringLiteral("東京地方裁判所"), QStringLiteral("200"));
    // A year of 0 marks a row that has not been written since: a successful rename turns it into
    // 2023, a refused one leaves it.
    exec(QStringLiteral("UPDATE T_JIKEN SET F_JIKEN_YYYY=0"));
    JikenDialogModel model;
    ASSERT_TRUE(model.Open(DialogMode::Rename, folder, GetParam().renamed));
    // The two cases were stored with 100 times their code as number, so case 2 has to show "200".
    EXPECT_EQ(model.key.no, QString::number(GetParam().renamed * 100));  // the key shown
    model.key.no = QString::fromUtf8(GetParam().number);
    EXPECT_EQ(model.Commit({}), GetParam().result);
    // The first character decides: an empty warning text starts with the terminating zero and
    // means that no message is expected.
    EXPECT_EQ(messages, *GetParam().warning ? QStringList{QString::fromUtf8(GetParam().warning)} : QStringList());
    EXPECT_EQ(rows(QStringLiteral("SELECT F_CODE, F_JIKEN_NO, F_JIKEN_YYYY FROM T_JIKEN ORDER BY F_CODE")), GetParam().after);
    EXPECT_EQ(count(QStringLiteral("T_BUKKEN"), QStringLiteral("F_LINK_CODE=1")), 1);  // children stay attached
}

// Case 2 may not take number 100 from case 1. Case 1 may be saved under its own unchanged key, so
// the search for duplicates has to leave out the record being renamed; its year of 2023 shows that
// the row is still written. The lambda turns the name field into the test name, which GoogleTest
// wants unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Keys, CaseRename,
    ::testing::Values(RenameCase{"ontoAnother", 2, "100", 0, "指定したデータはすでに存在しますので変更できません。",
                                 {{"1", "100", "0"}, {"2", "200", "0"}}},
                      RenameCase{"ontoItsOwn", 1, "100", 1, "", {{"1", "100", "2023"}, {"2", "200", "0"}}},
                      RenameCase{"toAFreeKey", 1, "101", 1, "", {{"1", "101", "2023"}, {"2", "200", "0"}}}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(CaseDialog, RenamingACaseThatIsGoneIsAnError) {
    JikenDialogModel model;
    // The missing record is noticed by Open already, so the dialog has no key to show and Commit
    // is not reached.
    EXPECT_FALSE(model.Open(DialogMode::Rename, folder, 7));
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages.first().startsWith(QStringLiteral("error: ")));
}

using SaleGroupDialog = CaseFolder;

TEST_F(SaleGroupDialog, ANewSaleGroupTakesTheValuationDateOfItsCase) {
    addCase(1, QStringLiteral("東京地方裁判所"));
    exec(QStringLiteral("UPDATE T_JIKEN SET F_HYOKA_YYYYMMDD=''"));  // derived anew from the era columns
    BaikyakuDialogModel model;
    // The last two arguments are the code of the case and the code of the group to rename, which
    // is 0 for a new group.
    ASSERT_TRUE(model.Open(DialogMode::New, folder, 1, 0));
    model.group = QStringLiteral("1");
    EXPECT_EQ(model.Commit({}), 1);
    // With the case's combined date emptied, the date must be built from its era columns: 令和 3 is
    // 2018 + 3 = 2021, and month 4 and day 5 are padded to two digits. A group without a
    // predecessor starts with the state 未処理.
    EXPECT_EQ(rows(QStringLiteral("SELECT F_LINK_CODE, F_GROUP, F_HYOKA_NENGO, F_HYOKA_NEN, F_HYOKA_TUKI, F_HYOKA_HI, "
                                  "F_HYOKA_YYYYMMDD, F_BAIKYAKU_KBN FROM T_BAIKYAKU")),
              (QList<QStringList>{{"1", "1", "令和", "3", "4", "5", "2021/04/05", "未処理"}}));
}

TEST_F(SaleGroupDialog, TheSameNameIsAskedAboutOnlyWithinTheCase) {
    addCase(1, QStringLiteral("東京地方裁判所"), QStringLiteral("100"));
    addCase(2, QStringLiteral("東京地方裁判所"), QStringLiteral("200"));
    addSaleGroup(10, 1, QStringLiteral("1"));
    exec(QStringLiteral("UPDATE T_BAIKYAKU SET F_TANTO_NAME='鈴木' WHERE F_CODE=10"));
    // Gives group 10 a property that must survive the replacement of the group. This differs from
    // replacing a case, where the child rows are deleted too.
    exec(QStringLiteral("INSERT INTO T_BUKKEN (F_CODE, F_LINK_CODE, F_GROUP_CODE) VALUES (1, 1, 10)"));

    BaikyakuDialogModel other;
    ASSERT_TRUE(other.Open(DialogMode::New, folder, 2, 0));
    other.group = QStringLiteral("1");
    Answer none{true};
    // Codes are counted over the whole table and not per case: the largest is 10, in case 1, so
    // the group in case 2 gets 11.
    EXPECT_EQ(other.Commit(none.question()), 11);
    EXPECT_EQ(none.asked, 0);

    BaikyakuDialogModel same;
    ASSERT_TRUE(same.Open(DialogMode::New, folder, 1, 0));
    same.group = QStringLiteral("1");
    Answer declined{false};
    EXPECT_EQ(same.Commit(declined.question()), 0);
    EXPECT_EQ(declined.asked, 1);
    Answer accepted{true};
    // The new row comes after 11, the largest code in the table, although that group belongs to
    // the other case.
    EXPECT_EQ(same.Commit(accepted.question()), 12);
    // Only the sale-group row is replaced; it lends the new one its other columns.
    EXPECT_EQ(rows(QStringLiteral("SELECT F_CODE, F_LINK_CODE, F_TANTO_NAME FROM T_BAIKYAKU ORDER BY F_CODE")),
              (QList<QStringList>{{"11", "2", ""}, {"12", "1", "鈴木"}}));
    EXPECT_EQ(count(QStringLiteral("T_BUKKEN")), 1);
}

TEST_F(SaleGroupDialog, RenameIsRefusedOntoAnotherGroupOfTheCaseAndAcceptedOntoItsOwn) {
    addCase(1, QStringLiteral("東京地方裁判所"));
    addSaleGroup(10, 1, QStringLiteral("1"));
    addSaleGroup(11, 1, QStringLiteral("2"));
    BaikyakuDialogModel model;
    ASSERT_TRUE(model.Open(DialogMode::Rename, folder, 1, 11));
    EXPECT_EQ(model.group, QStringLiteral("2"));
    model.group = QStringLiteral("1");
    EXPECT_EQ(model.Commit({}), 0);
    EXPECT_EQ(messages, QStringList{CaseMessages::kExistsCannotChange});
    // A refused Commit leaves the model usable, so the user can correct the name and try again.
    // The group's own name is no duplicate.
    model.group = QStringLiteral("2");
    EXPECT_EQ(model.Commit({}), 11);
    model.group = QStringLiteral("2-1");
    EXPECT_EQ(model.Commit({}), 11);
    EXPECT_EQ(rows(QStringLiteral("SELECT F_CODE, F_GROUP FROM T_BAIKYAKU ORDER BY F_CODE")),
              (QList<QStringList>{{"10", "1"}, {"11", "2-1"}}));
    // The messages were not cleared in between: the one warning is from the refused name, and the
    // two accepted commits added none.
    EXPECT_EQ(messages.size(), 1);
}

struct KindCase {
    int caller;
    QStringList items;
};

class PropertyKinds : public ::testing::TestWithParam<KindCase> {};

TEST_P(PropertyKinds, FollowTheCallingScreen) { EXPECT_EQ(BukkenDialogModel::KindItems(GetParam().caller), GetParam().items); }

// An item is the kind's number, a hyphen and its name. Callers 2 and 12 share one list, callers 3
// and 5 another, and a caller without kinds, such as 9, gets an empty list instead of an error.
INSTANTIATE_TEST_SUITE_P(
    Screens, PropertyKinds,
    ::testing::Values(KindCase{2, {"2-土地", "10-件外敷地", "12-マンション敷地"}},
                      KindCase{12, {"2-土地", "10-件外敷地", "12-マンション敷地"}},
                      KindCase{3, {"3-建物", "4-附属建物", "5-マンション"}}, KindCase{5, {"3-建物", "4-附属建物", "5-マンション"}},
                      KindCase{6, {"6-収益"}}, KindCase{14, {"14-工場供用物件"}}, KindCase{9, {}}));

using PropertyDialog = CaseFolder;

TEST_F(PropertyDialog, ACaseWithoutSaleGroupsWritesNothing) {
    addCase(1, QStringLiteral("東京地方裁判所"));
    BukkenDialogModel model;
    // The last argument is the number of the calling screen; the 0 before it stands for no
    // existing property.
    ASSERT_TRUE(model.Open(DialogMode::New, folder, 1, 0, 2));
    EXPECT_TRUE(model.SaleGroups().isEmpty());
    // Number and kind are filled in, so the sale group is the one entry that can be missing.
    model.bukkenNo = QStringLiteral("1");
    model.kind = 2;
    EXPECT_EQ(model.Commit({}), 0);
    EXPECT_EQ(messages, QStringList{CaseMessages::kMissingInput});
    EXPECT_EQ(count(QStringLiteral("T_BUKKEN")), 0);
}

// A calling screen and a kind, the table that must receive the record, and the table that must
// stay empty.
struct PropertyTarget {
    int caller;
    int kind;
    const char *table;
    const char *other;
};

class PropertyTable : public CaseFolder, public ::testing::WithParamInterface<PropertyTarget> {};

TEST_P(PropertyTable, IncomeRecordsGoToTheirOwnTable) {
    addCase(1, QStringLiteral("東京地方裁判所"));
    // Names and codes run in opposite order, so a list sorted by code would put group 10 first and
    // be noticed.
    addSaleGroup(10, 1, QStringLiteral("2"));
    addSaleGroup(11, 1, QStringLiteral("1"));
    BukkenDialogModel model;
    ASSERT_TRUE(model.Open(DialogMode::New, folder, 1, 0, GetParam().caller));
    ASSERT_EQ(model.SaleGroups().size(), 2);
    EXPECT_EQ(model.SaleGroups().at(0).name, QStringLiteral("1"));  // in F_GROUP order
    EXPECT_EQ(model.SaleGroups().at(0).code, 11);
    model.groupCode = 10;
    model.bukkenNo = QStringLiteral("3");
    model.kind = GetParam().kind;
    EXPECT_EQ(model.Commit({}), 1);
    const QString table = QString::fromLatin1(GetParam().table);
    // The branch number was not set and is stored as 0.
    EXPECT_EQ(rows(QStringLiteral("SELECT F_CODE, F_LINK_CODE, F_GROUP_CODE, F_BUKKEN_NO, F_EDA_NO, F_BUKKEN_TYPE FROM %1").arg(table)),
              (QList<QStringList>{{"1", "1", "10", "3", "0", QString::number(GetParam().kind)}}));
    EXPECT_EQ(count(QString::fromLatin1(GetParam().other)), 0);
}

// The pair of caller 6 and kind 6 goes to T_SHUEKI; the other pairs go to T_BUKKEN.
INSTANTIATE_TEST_SUITE_P(Screens, PropertyTable,
                         ::testing::Values(PropertyTarget{2, 10, "T_BUKKEN", "T_SHUEKI"},
                                           PropertyTarget{5, 4, "T_BUKKEN", "T_SHUEKI"},
                                           PropertyTarget{14, 14, "T_BUKKEN", "T_SHUEKI"},
                                           PropertyTarget{6, 6, "T_SHUEKI", "T_BUKKEN"}));

TEST_F(PropertyDialog, TheKindIsPartOfTheKey) {
    addCase(1, QStringLiteral("東京地方裁判所"));
    addSaleGroup(10, 1, QStringLiteral("1"));
    exec(QStringLiteral("INSERT INTO T_BUKKEN (F_CODE, F_LINK_CODE, F_GROUP_CODE, F_BUKKEN_NO, F_EDA_NO, F_BUKKEN_TYPE, "
                        "F_TATE_YOTO) VALUES (4, 1, 10, '1', 0, 3, '居宅')"));
    BukkenDialogModel model;
    ASSERT_TRUE(model.Open(DialogMode::New, folder, 1, 0, 3));
    model.groupCode = 10;
    model.bukkenNo = QStringLiteral("1");
    model.kind = 4;  // an annex of the same number is another property
    Answer none{true};
    // Same group, number and branch as row 4 but kind 4 instead of 3: no question, and the next
    // code after 4.
    EXPECT_EQ(model.Commit(none.question()), 5);
    EXPECT_EQ(none.asked, 0);
    model.kind = 3;
    Answer replaced{true};
    // This time the kind matches as well, so row 4 is replaced. Row 5 is then the largest, which
    // makes the new code 6.
    EXPECT_EQ(model.Commit(replaced.question()), 6);
    EXPECT_EQ(replaced.asked, 1);
    // F_TATE_YOTO is handed on only in a replacement: row 6 has 居宅 from row 4, row 5 was added
    // beside it and has none.
    EXPECT_EQ(rows(QStringLiteral("SELECT F_CODE, F_BUKKEN_TYPE, F_TATE_YOTO FROM T_BUKKEN ORDER BY F_CODE")),
              (QList<QStringList>{{"5", "4", ""}, {"6", "3", "居宅"}}));
}

TEST_F(PropertyDialog, RenameMovesThePropertyAndKeepsItsCodeAndBranchNumber) {
    addCase(1, QStringLiteral("東京地方裁判所"));
    addSaleGroup(10, 1, QStringLiteral("1"));
    addSaleGroup(11, 1, QStringLiteral("2"));
    // Both properties have branch number 2, so once the first is given group 11, number 7 and kind
    // 10 it equals the second in the whole key.
    exec(QStringLiteral("INSERT INTO T_BUKKEN (F_CODE, F_LINK_CODE, F_GROUP_CODE, F_BUKKEN_NO, F_EDA_NO, F_BUKKEN_TYPE) "
                        "VALUES (4, 1, 10, '1', 2, 2), (5, 1, 11, '7', 2, 10)"));
    BukkenDialogModel model;
    ASSERT_TRUE(model.Open(DialogMode::Rename, folder, 1, 4, 2));
    EXPECT_EQ(model.groupCode, 10);
    EXPECT_EQ(model.bukkenNo, QStringLiteral("1"));
    EXPECT_EQ(model.edaNo, 2);
    EXPECT_EQ(model.kind, 2);
    model.groupCode = 11;
    model.bukkenNo = QStringLiteral("7");
    model.kind = 10;
    EXPECT_EQ(model.Commit({}), 0);  // the other property's key
    EXPECT_EQ(messages, QStringList{CaseMessages::kExistsCannotChange});
    // Changing the kind alone is enough to free the key; group, number and branch may stay equal
    // to those of row 5.
    model.kind = 12;
    EXPECT_EQ(model.Commit({}), 4);
    EXPECT_EQ(rows(QStringLiteral("SELECT F_CODE, F_GROUP_CODE, F_BUKKEN_NO, F_EDA_NO, F_BUKKEN_TYPE FROM T_BUKKEN ORDER BY F_CODE")),
              (QList<QStringList>{{"4", "11", "7", "2", "12"}, {"5", "11", "7", "2", "10"}}));
}

using AnyDialog = CaseFolder;

// Every file a case is exported to is CP932: a key text it cannot hold is refused with a warning
// that names its column, before the question of a replacement and before anything is written.
TEST_F(AnyDialog, KeyTextCp932CannotHoldIsRefusedAndNothingIsWritten) {
    addCase(1, QStringLiteral("東京地方裁判所"));
    addChildren(1);
    // The new property further down needs a sale group that exists, so that its number is the one
    // thing left to refuse.
    addSaleGroup(11, 1, QStringLiteral("1"));
    const QList<QStringList> before = everything();
    const QString emoji = QStringLiteral("\U0001F600");
    Answer yes{true};
    // Each entry opens its own model inside the function and returns -1 if Open fails, so that a
    // failed Open is not taken for the 0 of a refused key. The message is the start of the
    // expected warning: the column's caption and the offending character.
    const struct {
        const char *name;
        std::function<qint32()> commit;
        QString message;
    } cases[] = {
        {"new case",
         [&] {
             JikenDialogModel model;
             if (!model.Open(DialogMode::New, folder, 0)) return -1;
             model.key = tokyoKey();
             model.key.kigo = QStringLiteral("（ケ）") + emoji;
             return model.Commit(yes.question());
         },
         QStringLiteral("事件記号：「\U0001F600」")},
        {"renamed case",
         [&] {
             JikenDialogModel model;
             if (!model.Open(DialogMode::Rename, folder, 1)) return -1;
             // A null character cannot be seen in a message, so the warning gives its code point,
             // U+0000, in place of the character.
             model.key.no = QStringLiteral("10") + QChar(0);
             return model.Commit(yes.question());
         },
         QStringLiteral("事件番号：「U+0000」")},
        {"new sale group",
         [&] {
             BaikyakuDialogModel model;
             if (!model.Open(DialogMode::New, folder, 1, 0)) return -1;
             model.group = emoji + QStringLiteral("1");
             return model.Commit(yes.question());
         },
         QStringLiteral("売却グループ：「\U0001F600」")},
        {"new property",
         [&] {
             BukkenDialogModel model;
             if (!model.Open(DialogMode::New, folder, 1, 0, 2)) return -1;
             model.groupCode = 11;
             // A high surrogate followed by a digit is half a pair and no character, so it too is
             // named by its code point. The emoji is also stored as two units, but they form a
             // pair and are shown as one character.
             model.bukkenNo = QString(QChar(0xD800)) + QStringLiteral("3");
             model.kind = 2;
             return model.Commit(yes.question());
         },
         QStringLiteral("物件番号：「U+D800」")},
    };
    for (const auto &c : cases) {
        // The messages pile up in the fixture; without clearing them the size check would fail
        // from the second entry on.
        messages.clear();
        EXPECT_EQ(c.commit(), 0) << c.name;
        ASSERT_EQ(messages.size(), 1) << c.name;
        EXPECT_TRUE(messages.first().startsWith(c.message)) << c.name << ": " << messages.first().toStdString();
        EXPECT_EQ(everything(), before) << c.name;
    }
    EXPECT_EQ(yes.asked, 0);
}

}  // namespace

// The sale groups keep the number of their income rows through creating and moving them.
TEST_F(PropertyDialog, IncomeRowsAreCountedInTheirSaleGroups) {
    addCase(1, QStringLiteral("東京地方裁判所"));
    addSaleGroup(10, 1, QStringLiteral("1"));
    addSaleGroup(11, 1, QStringLiteral("2"));
    // Reads the table anew at each call, so the same function serves before and after the move.
    auto counts = [this] { return rows(QStringLiteral("SELECT F_CODE, F_SHUEKI_COUNT FROM T_BAIKYAKU ORDER BY F_CODE")); };
    BukkenDialogModel created;
    // Caller 6 is the income screen, whose records go to T_SHUEKI.
    ASSERT_TRUE(created.Open(DialogMode::New, folder, 1, 0, 6));
    created.groupCode = 10;
    created.kind = 6;
    // One opened model creates both records; a different number makes each a new key, so there is
    // nothing to replace.
    for (const char *number : {"収1", "収2"}) {
        created.bukkenNo = QString::fromUtf8(number);
        ASSERT_NE(created.Commit({}), 0);
    }
    EXPECT_EQ(counts(), (QList<QStringList>{{"10", "2"}, {"11", "0"}}));

    BukkenDialogModel moved;
    // Opens the second income record, code 2, which is still in group 10.
    ASSERT_TRUE(moved.Open(DialogMode::Rename, folder, 1, 2, 6));
    moved.groupCode = 11;
    ASSERT_EQ(moved.Commit({}), 2);
    // The move has to change both groups: 10 goes from 2 to 1 and 11 from 0 to 1. Updating the
    // target alone would leave 2 and 1.
    EXPECT_EQ(counts(), (QList<QStringList>{{"10", "1"}, {"11", "1"}}));
}
