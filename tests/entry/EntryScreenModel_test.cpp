/*
 * Drives EntryScreenModel against the databases of a case folder: a test opens the model with one
 * screen's definition, loads a record by code, sets values or grid cells as a user would, saves,
 * and reads the tables back with plain SQL. The fixtures build on one another, EntryScreens giving
 * cases, sale groups and properties, and the later ones adding grid lines, a unit or appraised
 * prices. Rows have to be in the database before Load, since the screen works from what it read
 * then. Failure tests make SQLite refuse a write by a trigger or kill a child process in the
 * middle of a save, and expect the stored data to be unchanged.
 */
#include "entry/EntryScreenModel.h"

#include "cases/CaseFolder.h"
#include "cases/TitleEntryModel.h"
#include "data/SqliteDatabase.h"
#include "support/TestChildProcess.h"

#include <QTextStream>

#include <memory>
#include <utility>

namespace {

// Case 1 has the sale groups 11 "A" (with land 21 and an income row) and 12 "B" (a building only);
// case 2 has group 13. The folder's title names the office's prefecture and municipality.
class EntryScreens : public CaseFolder {
protected:
    // The base set-up goes first because addCase, addSaleGroup and exec work on the folder it
    // prepares. A failing ASSERT in here also stops the test body from running, so no test goes on
    // with half of the data.
    void SetUp() override {
        CaseFolder::SetUp();
        addCase(1, QStringLiteral("東京地方裁判所"));
        addCase(2, QStringLiteral("横浜地方裁判所"));
        addSaleGroup(11, 1, QStringLiteral("A"));
        addSaleGroup(12, 1, QStringLiteral("B"));
        addSaleGroup(13, 2, QStringLiteral("C"));
        // The last argument is the kind, which decides the screens that list a property: 2 and 10
        // appear on the land screen, 3 on the building screen. Group 11 therefore has two lands
        // and no building, and group 12 a building and no land.
        property(21, 1, 11, QStringLiteral("1"), 2);
        property(22, 1, 11, QStringLiteral("2"), 10);
        property(23, 1, 12, QStringLiteral("3"), 3);
        exec(QStringLiteral("INSERT INTO T_SHUEKI (F_CODE, F_LINK_CODE, F_GROUP_CODE, F_BUKKEN_TYPE) VALUES (31, 1, 11, 6)"));
        // The office's place lives in the title database, apart from the cases, so it needs a
        // connection of its own. That connection is closed again before a test opens a model on
        // the folder.
        DatabasePtr title;
        ASSERT_TRUE(OpenDatabaseByKind(title, folder, DatabaseKind::kTitle, true));
        ClsTTitle row;
        row.SetCOLDATA(QStringLiteral("F_ROW"), 1);
        row.SetCOLDATA(QStringLiteral("F_KEN_CODE"), 13);
        row.SetCOLDATA(QStringLiteral("F_KEN_NAME"), QStringLiteral("東京都"));
        row.SetCOLDATA(QStringLiteral("F_SIKU_CODE"), 13104);
        row.SetCOLDATA(QStringLiteral("F_SIKU"), QStringLiteral("新宿区"));
        ASSERT_TRUE(row.UpdateSecond(*title));
        CloseDatabase(title, false);
    }

    // Adds one property straight to the table, with branch number 0 and sort number 1. Tests
    // needing another kind call it before they load or list, for instance kind 5 for a condominium
    // unit.
    void property(qint32 code, qint32 caseCode, qint32 group, const QString &number, int kind) {
        exec(QStringLiteral("INSERT INTO T_BUKKEN (F_CODE, F_LINK_CODE, F_GROUP_CODE, F_BUKKEN_NO, F_EDA_NO, F_BUKKEN_TYPE, "
                            "F_SORT_NO) VALUES (?,?,?,?,0,?,1)"),
             {code, caseCode, group, number, kind});
    }

    // Opens a screen on one case and connects its questions to the fixture. The checks in here are
    // EXPECT because ASSERT cannot be used in a function that returns a value; callers assert on
    // Load instead. The question handler captures the fixture, which outlives the models the tests
    // hold as locals.
    std::unique_ptr<EntryScreenModel> open(const EntryScreenDefinition &definition, qint32 caseCode = 1) {
        auto model = std::make_unique<EntryScreenModel>(definition);
        EXPECT_TRUE(model->Open(folder, caseCode));
        model->SetQuestion([this](const QString &text) {
            questions.append(text);
            return answer;
        });
        return model;
    }

    // Collects the questions of all models opened in one test and is not emptied in between, so
    // tests compare its running size.
    QStringList questions;
    // Read at the moment a question is put, so a test may change it after opening the model. The
    // default stands for No.
    bool answer = false;
};

TEST_F(EntryScreens, SaleGroupKeepsTheOfficesPlaceUntilOtherValuesAreSaved) {
    auto model = open(SaleGroupEntryDefinition());
    ASSERT_TRUE(model->Load(11));
    // Group 11 was inserted without a place, so what is shown here comes from the title row and is
    // not yet stored with the group.
    EXPECT_EQ(model->Number("F_KEN_CODE"), 13);
    EXPECT_EQ(model->Text("F_SIKU"), "新宿区");
    EXPECT_EQ(model->LookUpName("F_KEN_CODE"), "東京都");

    model->SetValue("F_SIKU_CODE", 13101);
    model->SetValue("F_SIKU", "千代田区");
    model->SetValue("F_OAZA", "丸の内");
    model->SetValue("F_IKKATU_KAKAKU", 12345678.5);
    model->SetValue("F_SHUEKI_COUNT", 0);  // shown only, never written
    model->SetValue("F_HYOKA_NENGO", "令和");
    model->SetValue("F_HYOKA_NEN", 3);
    model->SetValue("F_HYOKA_TUKI", 4);
    model->SetValue("F_HYOKA_HI", 5);
    // Changes the count behind the open screen's back. The screen holds 0 and the table 1; finding
    // 1 after the save proves that the column was left out of the write rather than written with a
    // matching value.
    exec(QStringLiteral("UPDATE T_BAIKYAKU SET F_SHUEKI_COUNT=1 WHERE F_CODE=11"));
    EXPECT_EQ(model->Save(), EntryScreenModel::SaveResult::Saved);
    // The prefecture was not typed, yet 13 and its name are stored: a preset is saved like a typed
    // value. The Western date comes from the era parts, Reiwa 3 being 2018 + 3 = 2021.
    EXPECT_EQ(rows("SELECT F_LINK_CODE, F_KEN_CODE, F_KEN, F_SIKU_CODE, F_SIKU, F_OAZA, F_IKKATU_KAKAKU, F_SHUEKI_COUNT, "
                   "F_HYOKA_YYYYMMDD FROM T_BAIKYAKU WHERE F_CODE=11"),
              (QList<QStringList>{{"1", "13.0", "東京都", "13101.0", "千代田区", "丸の内", "12345678.5", "1", "2021/04/05"}}));

    // A second model starts from the database alone, so this shows that the stored place now wins
    // over the title's.
    auto again = open(SaleGroupEntryDefinition());
    ASSERT_TRUE(again->Load(11));
    EXPECT_EQ(again->Text("F_SIKU"), "千代田区");
    EXPECT_EQ(again->Number("F_SHUEKI_COUNT"), 1);
    // The heading's address joins prefecture, municipality and the typed place name without
    // separators.
    EXPECT_EQ(again->Heading()->address, "東京都千代田区丸の内");
}

// The title screen saves the office's place while the sale-group screen is open: the next record
// shown with an empty place takes the new one.
TEST_F(EntryScreens, SaleGroupPresetsFollowATitleSavedWhileTheScreenIsOpen) {
    auto model = open(SaleGroupEntryDefinition());
    ASSERT_TRUE(model->Load(11));
    EXPECT_EQ(model->Number("F_KEN_CODE"), 13);

    // A separate model writes the title while the sale-group model stays open. The later Load(12)
    // must read the place again; values remembered from Open would still give 13.
    TitleEntryModel title;
    ASSERT_TRUE(title.Open(folder));
    ASSERT_TRUE(title.Load(title.FolderNumber()));
    title.kenCode = 27;
    title.kenName = QStringLiteral("大阪府");
    title.sikuCode = 27100;
    title.siku = QStringLiteral("大阪市");
    ASSERT_TRUE(title.Save());
    title.Close();

    ASSERT_TRUE(model->Load(12));
    EXPECT_EQ(model->Number("F_KEN_CODE"), 27);
    EXPECT_EQ(model->Text("F_KEN"), "大阪府");
    EXPECT_EQ(model->Number("F_SIKU_CODE"), 27100);
    EXPECT_EQ(model->Text("F_SIKU"), "大阪市");
    // Clearing does not leave the place blank: the presets are put in again, and they are the new
    // ones.
    model->Clear();
    EXPECT_EQ(model->Text("F_SIKU"), "大阪市");
}

TEST_F(EntryScreens, ChangedValuationDateAsksOnceAndCopiesToTheCaseOnYes) {
    auto model = open(SaleGroupEntryDefinition());
    ASSERT_TRUE(model->Load(11));
    // The first pair fixes the element type as a pair of const char* and QVariant; the braced ones
    // after it are converted to that type.
    for (const auto &[column, value] : {std::pair{"F_HYOKA_NENGO", QVariant("令和")}, {"F_HYOKA_NEN", 3}, {"F_HYOKA_TUKI", 4},
                                       {"F_HYOKA_HI", 5}})
        model->SetValue(column, value);
    model->Save();
    EXPECT_TRUE(questions.isEmpty()) << "the case has this date already";

    // Only the day differs now, 6 against the case's 5, and that is enough for a question.
    model->SetValue("F_HYOKA_HI", 6);
    model->Save();
    EXPECT_EQ(questions.size(), 1);
    EXPECT_EQ(scalar("SELECT F_HYOKA_HI FROM T_JIKEN WHERE F_CODE=1"), "5") << "No keeps the case";

    answer = true;
    // Nothing was edited since the last save, but the question comes again: it depends on the
    // group's date differing from the case's, not on a field having been touched. This time the
    // answer is Yes.
    model->Save();
    EXPECT_EQ(questions.size(), 2);
    // Copying to the case takes the era parts and the Western date together, so the two forms of
    // the date in the case row agree.
    EXPECT_EQ(rows("SELECT F_HYOKA_NENGO, F_HYOKA_NEN, F_HYOKA_TUKI, F_HYOKA_HI, F_HYOKA_YYYYMMDD FROM T_JIKEN WHERE F_CODE=1"),
              (QList<QStringList>{{"令和", "3", "4", "6", "2021/04/06"}}));
}

// The land price, the monthly rents and the yield follow every number set after loading, by the
// folder's digit settings; they are stored as shown, but the initial rent's monthly amount is not.
TEST_F(EntryScreens, GroundRentFiguresFollowTheNumbersAndAreStoredAsShown) {
    // Stores figures that cannot be right, a land price of 5 and a yield of 9, so that the checks
    // after loading can tell a recomputed value from one merely read.
    exec(QStringLiteral("UPDATE T_BUKKEN SET F_TINRYO_CHK=2, F_KEIZOKU_KBN=1, F_HYOJUN_KAKAKU_TIDAI=123456, F_SHAKUTI_KAKAKU=5, "
                        "F_TIDAI_R=9, F_TOSHO_TIDAI_TANKA=50000 WHERE F_CODE=21"));
    auto model = open(GroundRentEntryDefinition());
    ASSERT_TRUE(model->Load(21));
    EXPECT_EQ(model->Number("F_TINRYO_CHK"), 0) << "only 1 shows 有り";
    EXPECT_EQ(model->Number("F_KEIZOKU_KBN"), 1);
    // 123456 is the only factor present; the individual ratio and the area are 0 and are skipped
    // rather than multiplied in. Rounding to thousands gives 123000.
    EXPECT_EQ(model->Number("F_SHAKUTI_KAKAKU"), 123000) << "computed once loaded: factors of 0 left out, to thousands";
    EXPECT_EQ(model->Number("F_TIDAI_R"), 0) << "no rent typed";
    // The monthly amount of the stored initial rent: 50000 / 12 = 4166.67, shown as 4167.
    EXPECT_EQ(model->Number("txtToshoTidaiTuki"), 4167);

    // The three revised rents are chosen for their rounding: 100000 / 12 = 8333.33 goes down to
    // 8333, 100006 / 12 = 8333.83 goes up to 8334, and 6 / 12 = 0.5 goes up to 1. The second
    // revision has no date, to see that its Western date stays empty.
    const std::pair<const char *, QVariant> typed[] = {
        {"F_HYOJUN_KAKAKU_TIDAI", 100000}, {"F_KOBETU_RITU_TIDAI", 0.9}, {"F_SHAKUTI_MEN", 200},  {"F_TIDAI_NEN", 540000},
        {"F_KAITEI_KIN1", 100000},         {"F_KAITEI_KIN2", 100006},    {"F_KAITEI_KIN3", 6},     {"F_TINRYO_CHK", 1},
        {"F_KEIZOKU_KBN", 0},              {"F_KEIYAKU_NENGO", "平成"},  {"F_KEIYAKU_NEN", 6},     {"F_KEIYAKU_TUKI", 4},
        {"F_KEIYAKU_HI", 1},               {"F_ITIJI_NENGO", "平成"},    {"F_ITIJI_NEN", 6},       {"F_ITIJI_TUKI", 3},
        {"F_ITIJI_HI", 25},                {"F_KAITEI_NENGO1", "令和"},  {"F_KAITEI_NEN1", 2},     {"F_KAITEI_TUKI1", 4},
        {"F_KAITEI_HI1", 1},               {"F_KAITEI_NENGO3", "令和"},  {"F_KAITEI_NEN3", 5},     {"F_KAITEI_TUKI3", 10},
        {"F_KAITEI_HI3", 1},
    };
    // The figures are worked out again after each value, passing through partial results; only
    // those after the last one are checked.
    for (const auto &[column, value] : typed) model->SetValue(column, value);
    // 100000 × 0.9 × 200 = 18,000,000.
    EXPECT_EQ(model->Number("F_SHAKUTI_KAKAKU"), 18000000);
    EXPECT_EQ(model->Number("F_TUKI_NEN"), 45000);
    // The yield is the yearly rent over the land price in percent: 540,000 / 18,000,000 = 3.
    EXPECT_EQ(model->Number("F_TIDAI_R"), 3);
    EXPECT_EQ(model->Number("txtTidaiNen4"), 540000);
    EXPECT_EQ(model->Number("txtShakutiKakaku4"), 18000000);
    EXPECT_EQ(model->Number("F_KAITEI_TANKA1"), 8333);

    ASSERT_EQ(model->Save(), EntryScreenModel::SaveResult::Saved);
    // F_TOSHO_TIDAI_TANKA keeps the 50000 it had and F_TOSHO_TIDAI_MM is 0.0, although the screen
    // showed a monthly 4167. Heisei 6 gives 1988 + 6 = 1994, Reiwa 2 and 5 give 2020 and 2023.
    EXPECT_EQ(rows("SELECT F_SHAKUTI_KAKAKU, F_TUKI_NEN, F_TIDAI_R, F_KAITEI_TANKA1, F_KAITEI_TANKA2, F_KAITEI_TANKA3, "
                   "F_TINRYO_CHK, F_KEIZOKU_KBN, F_TOSHO_TIDAI_TANKA, F_TOSHO_TIDAI_MM, F_KEIYAKU_YYYYMMDD, F_ITIJI_YYYYMMDD, "
                   "F_KAITEI_YYYYMMDD1, F_KAITEI_YYYYMMDD2, F_KAITEI_YYYYMMDD3 FROM T_BUKKEN WHERE F_CODE=21"),
              (QList<QStringList>{{"18000000.0", "45000.0", "3.0", "8333.0", "8334.0", "1.0", "1", "0", "50000.0", "0.0",
                                   "1994/04/01", "1994/03/25", "2020/04/01", "", "2023/10/01"}}));

    // Without a land price there is no yield, and nothing divides by 0.
    model->SetValue("F_HYOJUN_KAKAKU_TIDAI", 0);
    // The ratio 0.9 and the area 200 are still set. An empty ratio or area is skipped, but an
    // empty standard price makes the whole land price 0.
    EXPECT_EQ(model->Number("F_SHAKUTI_KAKAKU"), 0);
    EXPECT_EQ(model->Number("F_TIDAI_R"), 0);
    EXPECT_EQ(model->Number("txtShakutiKakaku4"), 0);
}

TEST_F(EntryScreens, PersonInChargeAppliesToEverySaleGroupOfTheCase) {
    auto model = open(SaleGroupEntryDefinition());
    ASSERT_TRUE(model->Load(12));
    // The apostrophe would end a string literal if the name were pasted into the SQL text, so it
    // also checks how the value reaches the statement.
    model->SetValue("F_TANTO_NAME", "O'Brien 山田");
    ASSERT_EQ(model->Save(), EntryScreenModel::SaveResult::Saved);
    // Group 11 was not loaded and still takes the name from the save of group 12; group 13 belongs
    // to case 2 and keeps its empty one.
    EXPECT_EQ(rows("SELECT F_CODE, F_TANTO_NAME FROM T_BAIKYAKU ORDER BY F_CODE"),
              (QList<QStringList>{{"11", "O'Brien 山田"}, {"12", "O'Brien 山田"}, {"13", ""}}));
}

// Every file a case is exported to is CP932: text it cannot hold stops the save before anything
// is written, the person in charge copied to the case's other sale groups included.
TEST_F(EntryScreens, TextCp932CannotHoldIsRefusedAndNothingIsWritten) {
    // Reads all sale groups, not just the loaded one, because F_TANTO_NAME is copied to the other
    // groups of the case.
    const QString stored = QStringLiteral("SELECT F_CODE, F_SIKU, F_OAZA, F_TANTO_NAME, F_TOKKI FROM T_BAIKYAKU ORDER BY F_CODE");
    const QList<QStringList> before = rows(stored);
    // Three kinds of refused text: a character outside CP932, a NUL and a lone surrogate. The
    // message starts with the field's label and quotes the character itself where it can be shown,
    // else its code as U+ and four hex digits.
    const struct {
        const char *column;
        QString text;
        QString messageStart;
    } cases[] = {
        {"F_OAZA", QStringLiteral("丸の内\U0001F600"), QStringLiteral("字：「\U0001F600」")},
        {"F_TANTO_NAME", QStringLiteral("山田") + QChar(0), QStringLiteral("担当者：「U+0000」")},
        {"F_TOKKI", QStringLiteral("眺望") + QChar(0xD800), QStringLiteral("特記事項：「U+D800」")},
    };
    for (const auto &c : cases) {
        // A new model for each case, so text refused in one round cannot be the reason for the
        // refusal in the next.
        auto model = open(SaleGroupEntryDefinition());
        ASSERT_TRUE(model->Load(11));
        // A valid change next to the bad one. If the save wrote column by column, this value would
        // reach the table before the bad one was met, and the comparison with the earlier rows
        // would fail.
        model->SetValue("F_SIKU", "千代田区");
        model->SetValue(c.column, c.text);
        EXPECT_EQ(model->Save(), EntryScreenModel::SaveResult::Refused) << c.column;
        const std::optional<EntryScreenModel::RefusedText> refused = model->FirstRefusedText();
        ASSERT_TRUE(refused) << c.column;
        // The column name is reported along with the message, so that a caller can find the field
        // in question.
        EXPECT_EQ(refused->column, QString::fromLatin1(c.column));
        EXPECT_TRUE(refused->message.startsWith(c.messageStart)) << refused->message.toStdString();
        EXPECT_EQ(rows(stored), before) << c.column;
    }
}

TEST_F(EntryScreens, SavingNeverBringsBackADeletedRecord) {
    // Both screens must have loaded their records before the case is deleted; otherwise Load would
    // fail and the saves would have nothing to write.
    auto groups = open(SaleGroupEntryDefinition());
    auto land = open(LandEntryDefinition());
    ASSERT_TRUE(groups->Load(12));
    ASSERT_TRUE(land->Load(21));
    // Deletes the case through the fixture's own connection, so neither model is told of it. They
    // have to notice at the save that their row is missing.
    ASSERT_TRUE(DeleteJiken(*db, 1));
    groups->SetValue("F_OAZA", "消えた");
    land->SetValue("F_HYOJUN_KAKAKU", 100000);
    EXPECT_EQ(groups->Save(), EntryScreenModel::SaveResult::RecordGone);
    EXPECT_EQ(land->Save(), EntryScreenModel::SaveResult::RecordGone);
    // The result code alone would not show an insert made on the way, so the tables are counted as
    // well.
    EXPECT_EQ(count("T_BAIKYAKU", "F_LINK_CODE=1"), 0);
    EXPECT_EQ(count("T_BUKKEN", "F_LINK_CODE=1"), 0);
}

TEST_F(EntryScreens, LandStoresItsFiguresAsEnteredAndKeepsColumnsItDoesNotShow) {
    auto model = open(LandEntryDefinition());
    ASSERT_TRUE(model->Load(21));
    // The sale group is taken from the loaded property, not passed in by the caller.
    EXPECT_EQ(model->GroupCode(), 11);
    model->SetValue("F_HYOJUN_KAKAKU", 185000);
    model->SetValue("F_KOBETU_RITU", 0.945);
    model->SetValue("F_TISEKI_CALC", 123.45);
    model->SetValue("F_YOTO_TIIKI_CODE", 98765);
    EXPECT_EQ(model->LookUpName("F_YOTO_TIIKI_CODE"), "") << "a code the master lacks has no name";
    ASSERT_EQ(model->Save(), EntryScreenModel::SaveResult::Saved);
    // 0.945 and 123.45 come back with their decimals, unrounded. Number fields left alone are
    // stored as 0.0 and an untouched text as an empty string, while F_BUKKEN_NO and F_GROUP_CODE
    // keep what the fixture inserted.
    EXPECT_EQ(rows("SELECT F_HYOJUN_KAKAKU, F_KOBETU_RITU, F_TISEKI_CALC, F_TATE_RITU, F_SIJO_RITU1, F_DOJO, F_BUKKEN_NO, "
                   "F_GROUP_CODE FROM T_BUKKEN WHERE F_CODE=21"),
              (QList<QStringList>{{"185000.0", "0.945", "123.45", "0.0", "0.0", "", "1", "11"}}));
}

TEST_F(EntryScreens, SaleResultDatesAreIndependentAndAnEmptyEraGivesNoWesternDate) {
    auto model = open(SaleResultEntryDefinition());
    ASSERT_TRUE(model->Load(11));
    // Year, month and day without an era: the three parts are stored as typed, but no Western year
    // can be derived, so F_BAIKYAKU_YYYYMMDD stays empty.
    model->SetValue("F_BAIKYAKU_NEN", 5);
    model->SetValue("F_BAIKYAKU_TUKI", 6);
    model->SetValue("F_BAIKYAKU_HI", 7);
    // The second opening date is complete and becomes 2023/05/31, although the first one is
    // untouched: an empty date does not hold up the others.
    model->SetValue("F_KAISATU_NENGO2", "令和");
    model->SetValue("F_KAISATU_NEN2", 5);
    model->SetValue("F_KAISATU_TUKI2", 5);
    model->SetValue("F_KAISATU_HI2", 31);
    ASSERT_EQ(model->Save(), EntryScreenModel::SaveResult::Saved);
    EXPECT_EQ(rows("SELECT F_BAIKYAKU_NEN, F_BAIKYAKU_TUKI, F_BAIKYAKU_HI, F_BAIKYAKU_YYYYMMDD, F_KAISATU_YYYYMMDD1, "
                   "F_KAISATU_YYYYMMDD2 FROM T_BAIKYAKU WHERE F_CODE=11"),
              (QList<QStringList>{{"5", "6", "7", "", "", "2023/05/31"}}));
}

TEST_F(EntryScreens, ListsHoldTheCasesRecordsOfTheScreensKinds) {
    auto groups = open(SaleGroupEntryDefinition());
    std::vector<EntryListRow> list = groups->ListRows();
    // Group 13 is missing because it belongs to case 2; the model was opened on case 1.
    ASSERT_EQ(list.size(), 2u);
    // A sale group's row shows its name and the numbers of its properties joined by commas.
    EXPECT_EQ(list[0].texts, (QStringList{"A", "1,2"}));
    EXPECT_EQ(list[1].texts, (QStringList{"B", "3"}));

    auto land = open(LandEntryDefinition());
    list = land->ListRows();
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].code, 21);
    // Property 22 has kind 10: the row gives group name, number, branch number and the name of the
    // kind, and the kind also decides the icon.
    EXPECT_EQ(list[1].texts, (QStringList{"A", "2", "0", "件外敷地"}));
    EXPECT_EQ(list[1].icon, "ID_SIKITI");
    EXPECT_FALSE(land->ListRow(23).has_value()) << "a building is not listed on the land screen";
}

TEST_F(EntryScreens, NavigationFollowsTheContentsOfTheSaleGroup) {
    auto model = open(SaleGroupEntryDefinition());
    ASSERT_TRUE(model->Load(12));  // a building only
    const auto enabled = model->NavigationEnabled();
    // The positions are panel indexes. Group 12 holds only building 23, so panels 1 (land), 3
    // (condominium), 4 (ground rent) and 8 (income) are off, while 2 (building) and 5 (building
    // rent) are on.
    EXPECT_EQ(std::vector<bool>(enabled.begin(), enabled.end()),
              (std::vector<bool>{true, false, true, false, false, true, false, true, false, true}));
    // The code tells which record a panel opens; 0 means there is none, here because the group has
    // no land.
    EXPECT_EQ(model->NavigationCode(1), 0);
    EXPECT_EQ(model->NavigationCode(2), 23);
    EXPECT_EQ(model->NavigationCode(5), 23);
    EXPECT_EQ(model->NavigationCode(0), 0) << "own panel";

    auto land = open(LandEntryDefinition());
    ASSERT_TRUE(land->Load(22));
    // Seen from a property, panel 0 leads back to its sale group.
    EXPECT_EQ(land->NavigationCode(0), 11);
    EXPECT_EQ(land->NavigationCode(4), 22) << "ground rent of the same property";
    // The income panel has no row for a single property, so it opens the income row of the
    // property's group.
    EXPECT_EQ(land->NavigationCode(8), 31);
}

// The building-rent screen shows buildings and units alike; the building and condominium panels
// open the shown property only when it is of their kind, else the group's first of their kind.
TEST_F(EntryScreens, RentPanelsOpenAPropertyOfTheTargetScreensKind) {
    // Gives group 12 a unit beside building 23, so that both target panels have a candidate
    // whichever of the two is shown.
    property(26, 1, 12, QStringLiteral("4"), 5);
    auto model = open(BuildingRentEntryDefinition());
    // With 26 shown, the building panel cannot take it and falls back to 23, while the condominium
    // panel opens 26 itself; with 23 shown it is the other way round.
    const struct {
        qint32 shown, building, condominium;
    } cases[] = {{26, 23, 26}, {23, 23, 26}};
    for (const auto &c : cases) {
        ASSERT_TRUE(model->Load(c.shown));
        EXPECT_EQ(model->NavigationCode(2), c.building) << c.shown;
        EXPECT_EQ(model->NavigationCode(3), c.condominium) << c.shown;
    }
}

TEST_F(EntryScreens, DeletingTheShownSaleGroupTakesItsPropertiesAndShowsNothing) {
    auto model = open(SaleGroupEntryDefinition());
    ASSERT_TRUE(model->Load(11));
    ASSERT_TRUE(model->Delete({11}));
    // The deleted record was the one on screen, so the model drops it. The Save at the end must
    // then report that nothing is shown, not write the old values back.
    EXPECT_EQ(model->ShownCode(), 0);
    EXPECT_EQ(count("T_BUKKEN", "F_GROUP_CODE=11"), 0);
    EXPECT_EQ(count("T_SHUEKI", "F_GROUP_CODE=11"), 0);
    // The properties go by sale group, not by case: building 23 of the same case stays.
    EXPECT_EQ(count("T_BUKKEN", "F_GROUP_CODE=12"), 1);
    EXPECT_EQ(model->Save(), EntryScreenModel::SaveResult::NothingShown);
}

TEST_F(EntryScreens, NumberFieldsTakeFormatAndBoundsFromTheDigitSettings) {
    auto model = open(LandEntryDefinition());
    // Field gives a pointer that is dereferenced directly, so the column has to exist in the
    // definition; renaming it there breaks this line.
    const EntryNumberFormat rate = model->NumberFormatOf(*model->Definition().Field("F_KOBETU_RITU"));
    const clsOption &options = model->Options();
    EXPECT_EQ(rate.format, options.FormatString("個別格差"));
    EXPECT_EQ(rate.maximum, options.MaxValue("個別格差"));
    EXPECT_EQ(rate.minimum, options.MinValue("個別格差"));
    EXPECT_TRUE(rate.format.contains('.')) << rate.format.toStdString();
    // A field without a digit setting of its own takes its bound from the type of the column:
    // 32767 is the largest 16-bit signed number.
    const EntryNumberFormat code = model->NumberFormatOf(*model->Definition().Field("F_BOKA_TIIKI_CODE"));
    EXPECT_EQ(code.maximum, 32767) << "an Integer column";
}

// Building 23 of case 1: the construction grid.
class BuildingGrid : public EntryScreens {
protected:
    // Cell columns in the grid's own numbering. In this order they end up in F_DATE_TYPE,
    // F_KEN_NENGO, F_KEN_NEN, F_KEN_TUKI, F_KEN_HI and F_HON_ZEN_NEN, which is also the order
    // storedLines reads them in.
    static constexpr int kKubun = 2, kNengo = 3, kNen = 4, kTuki = 5, kHi = 6, kZenNen = 7;

    // Puts a line of building 23 into the table without the model. Only the type is given, and the
    // model sees the line at its next Load.
    void storeLine(qint32 code, int row, const QString &kubun) {
        exec(QStringLiteral("INSERT INTO T_KENTIKU (F_CODE, F_LINK_CODE, F_BUKKEN_CODE, F_ROW, F_DATE_TYPE) VALUES (?,1,23,?,?)"),
             {code, row, kubun});
    }
    // Fills the cells of one line, with month 4, day 1 and 22.5 fixed. On the last line this also
    // makes a new empty line below, so the line count grows by one.
    static void fill(EntryGridRows &grid, int line, const QString &kubun, const QString &era, int year) {
        grid.SetValue(line, kKubun, kubun);
        grid.SetValue(line, kNengo, era);
        grid.SetValue(line, kNen, year);
        grid.SetValue(line, kTuki, 4);
        grid.SetValue(line, kHi, 1);
        grid.SetValue(line, kZenNen, 22.5);
    }
    // Ordered by F_ROW, so the result shows the position of each stored line and any gap filled
    // between two of them.
    QList<QStringList> storedLines() {
        return rows("SELECT F_ROW, F_DATE_TYPE, F_KEN_NENGO, F_KEN_NEN, F_KEN_TUKI, F_KEN_HI, F_HON_ZEN_NEN FROM T_KENTIKU "
                    "WHERE F_LINK_CODE=1 AND F_BUKKEN_CODE=23 ORDER BY F_ROW");
    }
};

TEST_F(BuildingGrid, LinesAreStoredUpToTheLastWithDataAndComeBackWithTheirGaps) {
    auto model = open(BuildingEntryDefinition());
    ASSERT_TRUE(model->Load(23));
    EntryGridRows &grid = model->Grid(0);
    // With nothing stored there is still one empty line to type into.
    ASSERT_EQ(grid.LineCount(), 1);
    fill(grid, 1, "新築", "平成", 22);
    EXPECT_EQ(grid.LineCount(), 2) << "editing the last line gives one below it";
    grid.SetValue(2, kKubun, "仮");
    grid.SetValue(2, kKubun, "");
    fill(grid, 3, "増築", "令和", 3);
    grid.SetValue(4, kKubun, "");
    ASSERT_EQ(grid.LineCount(), 5);
    model->SetValue("F_SHURUI", "居宅");
    ASSERT_EQ(model->Save(), EntryScreenModel::SaveResult::Saved);
    EXPECT_EQ(storedLines(), (QList<QStringList>{{"1", "新築", "平成", "22", "4", "1", "22.5"},
                                                 {"2", "", "", "0", "0", "0", "0.0"},
                                                 {"3", "増築", "令和", "3", "4", "1", "22.5"}}));
    EXPECT_EQ(rows("SELECT F_SHURUI FROM T_BUKKEN WHERE F_CODE=23"), (QList<QStringList>{{"居宅"}}));

    auto again = open(BuildingEntryDefinition());
    ASSERT_TRUE(again->Load(23));
    const EntryGridRows &loaded = again->Grid(0);
    // Three stored lines and the empty one for typing.
    ASSERT_EQ(loaded.LineCount(), 4);
    EXPECT_FALSE(loaded.HoldsData(2));
    EXPECT_EQ(loaded.Value(3, kKubun).toString(), "増築");
    EXPECT_EQ(loaded.Value(3, kZenNen).toDouble(), 22.5);
    EXPECT_FALSE(loaded.HoldsData(4));
}

TEST_F(BuildingGrid, InsertingAndDeletingLinesKeepTheOthersInOrder) {
    auto model = open(BuildingEntryDefinition());
    ASSERT_TRUE(model->Load(23));
    EntryGridRows &grid = model->Grid(0);
    fill(grid, 1, "新築", "平成", 22);
    fill(grid, 2, "増築", "令和", 3);
    ASSERT_EQ(grid.LineCount(), 3);
    EXPECT_FALSE(grid.InsertLine(3)) << "not above the last line";
    // The lines are now 新築, empty, 増築 and the empty last one.
    ASSERT_TRUE(grid.InsertLine(2));
    EXPECT_EQ(grid.LineCount(), 4);
    EXPECT_FALSE(grid.HoldsData(2));
    EXPECT_EQ(grid.Value(3, kKubun).toString(), "増築");
    ASSERT_TRUE(grid.DeleteLine(1));
    EXPECT_EQ(grid.Value(2, kKubun).toString(), "増築");
    EXPECT_EQ(grid.LastDataLine(), 2);
}

// A new building, and one whose only line is deleted, store no line.
TEST_F(BuildingGrid, AGridWithoutDataStoresNoLine) {
    auto model = open(BuildingEntryDefinition());
    ASSERT_TRUE(model->Load(23));
    ASSERT_EQ(model->Save(), EntryScreenModel::SaveResult::Saved);
    EXPECT_EQ(count("T_KENTIKU", "F_BUKKEN_CODE=23"), 0);

    // Stored after the first save, so the model has to load the building again to see it.
    storeLine(1, 1, "新築");
    ASSERT_TRUE(model->Load(23));
    EntryGridRows &grid = model->Grid(0);
    ASSERT_EQ(grid.LineCount(), 2);
    ASSERT_TRUE(grid.DeleteLine(1));
    // The first call removed the stored line; this one meets only the empty line, succeeds all the
    // same and leaves it in place.
    ASSERT_TRUE(grid.DeleteLine(1));
    EXPECT_EQ(grid.LineCount(), 1) << "one empty line stays";
    EXPECT_FALSE(grid.HoldsData(1));
    // The table still holds the old line at this point. Saving a grid without data has to delete
    // it, not merely skip writing.
    ASSERT_EQ(model->Save(), EntryScreenModel::SaveResult::Saved);
    EXPECT_EQ(count("T_KENTIKU", "F_BUKKEN_CODE=23"), 0);
}

TEST_F(BuildingGrid, AFailureWhileStoringTheLinesLeavesTheOldLinesAndRecord) {
    storeLine(1, 1, "旧新築");
    exec(QStringLiteral("UPDATE T_BUKKEN SET F_SHURUI='旧' WHERE F_CODE=23"));
    // Refuses the insert of row 2 only. Row 1 gets through first, so the error strikes when the
    // record and part of the lines have been written, and a full rollback is needed to pass.
    exec(QStringLiteral("CREATE TRIGGER refuse_second BEFORE INSERT ON T_KENTIKU WHEN NEW.F_ROW=2 "
                        "BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    auto model = open(BuildingEntryDefinition());
    ASSERT_TRUE(model->Load(23));
    model->SetValue("F_SHURUI", "新");
    EntryGridRows &grid = model->Grid(0);
    fill(grid, 1, "新築", "平成", 22);
    fill(grid, 2, "増築", "令和", 3);
    ErrorInfo error;
    EXPECT_EQ(model->Save(&error), EntryScreenModel::SaveResult::Failed);
    EXPECT_TRUE(error.isError());
    // The old line is back and the new row 1 is gone, although both changes were made before the
    // error.
    EXPECT_EQ(rows("SELECT F_ROW, F_DATE_TYPE FROM T_KENTIKU WHERE F_BUKKEN_CODE=23"), (QList<QStringList>{{"1", "旧新築"}}));
    EXPECT_EQ(rows("SELECT F_SHURUI FROM T_BUKKEN WHERE F_CODE=23"), (QList<QStringList>{{"旧"}}));
}

TEST_F(EntryScreens, CommonUseListsOnlyItsKindAndCreatesIt) {
    // Kind 14 is the one the common-use screen lists; kind 4 is added to show that a neighbouring
    // building kind stays out of it.
    property(24, 1, 11, QStringLiteral("4"), 14);
    property(25, 1, 11, QStringLiteral("5"), 4);
    auto common = open(CommonUseEntryDefinition());
    const std::vector<EntryListRow> list = common->ListRows();
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].code, 24);
    EXPECT_EQ(common->Definition().newKind, 14);
    auto buildings = open(BuildingEntryDefinition());
    std::vector<qint32> codes;
    for (const EntryListRow &row : buildings->ListRows()) codes.push_back(row.code);
    // Property 25 stands before 23 because group 11 comes before group 12: the list goes by sale
    // group, not by code.
    EXPECT_EQ(codes, (std::vector<qint32>{25, 23}));
}

// The building-rent screen on building 23: the yields follow the typed amounts and are stored
// with the rent flag and the Western date of the contract.
TEST_F(EntryScreens, BuildingRentsGiveTheGrossYieldsAndAreStored) {
    property(26, 1, 12, QStringLiteral("4"), 5);
    auto model = open(BuildingRentEntryDefinition());
    std::vector<qint32> listed;
    for (const EntryListRow &row : model->ListRows()) listed.push_back(row.code);
    EXPECT_EQ(listed, (std::vector<qint32>{23, 26})) << "buildings, annexes and units";
    ASSERT_TRUE(model->Load(23));
    model->SetValue("F_TINRYO_CHK", 1);
    model->SetValue("F_NYUKYO_SHUEKI", 6000000);
    model->SetValue("F_AKI_SHUEKI", 1000000);
    model->SetValue("F_TOTI_KAKAKU", 50000000);
    // 6,000,000 + 1,000,000. With a land price of 50,000,000 and no building price yet, the yield
    // is 7,000,000 / 50,000,000 = 14 %.
    EXPECT_EQ(model->Number("F_SO_SHUEKI"), 7000000);
    EXPECT_EQ(model->Number("F_ARA_R"), 14);
    model->SetValue("F_TATE_KAKAKU", 50000000);
    // The building price doubles the base to 100,000,000. F_GENARA_R takes the 6,000,000 alone and
    // gives 6 %, F_ARA_R takes the full 7,000,000 and gives 7 %.
    EXPECT_EQ(model->Number("F_GENARA_R"), 6);
    EXPECT_EQ(model->Number("F_ARA_R"), 7);
    model->SetValue("F_KEIYAKU_NENGO", "平成");
    model->SetValue("F_KEIYAKU_NEN", 10);
    model->SetValue("F_KEIYAKU_TUKI", 4);
    model->SetValue("F_KEIYAKU_HI", 1);
    ASSERT_EQ(model->Save(), EntryScreenModel::SaveResult::Saved);
    EXPECT_EQ(rows("SELECT F_TINRYO_CHK, F_SO_SHUEKI, F_GENARA_R, F_ARA_R, F_KEIYAKU_YYYYMMDD FROM T_BUKKEN WHERE F_CODE=23"),
              (QList<QStringList>{{"1", "7000000.0", "6.0", "7.0", "1998/04/01"}}));

    // Yields stored by an older program are worked out again on loading.
    exec(QStringLiteral("UPDATE T_BUKKEN SET F_ARA_R=99 WHERE F_CODE=23"));
    ASSERT_TRUE(model->Load(23));
    EXPECT_EQ(model->Number("F_ARA_R"), 7);
}

// Income row 31 of group 11: each method shows its panel, lets its own figures be typed and
// works out the value; the chosen panel's values are stored.
TEST_F(EntryScreens, IncomeMethodsDecideThePanelTheTypedFieldsAndTheValue) {
    using State = EntryFieldState;
    // With a gross of 10,000,000 and expenses of 3,000,000: 10,000,000 × (1 − 0.2) = 8,000,000, /
    // 5.5 % = 145,454,545, to thousands 145,455,000. Without a ratio the typed 6,000,000 / 5 %
    // counts. Gross yield divides the full 10,000,000 by 8 % and leaves the net of 4321 alone. The
    // last takes 10,000,000 − 3,000,000 = 7,000,000, / 5 %.
    const struct {
        const char *name;
        double method, expenseRatio, rate, typedNet;
        State ratioState, expensesState, netState;
        double net, trial, income;
    } cases[] = {
        {"① expense ratio", 0, 0.2, 5.5, 0, State::Typed, State::Disabled, State::Worked, 8000000, 145454545, 145455000},
        {"① typed net", 0, 0, 5, 6000000, State::Typed, State::Disabled, State::Typed, 6000000, 120000000, 120000000},
        {"② gross yield", 1, 0.2, 8, 4321, State::Disabled, State::Disabled, State::Worked, 4321, 125000000, 125000000},
        {"③ expenses", 2, 0.2, 5, 0, State::Disabled, State::Typed, State::Worked, 7000000, 140000000, 140000000},
    };
    auto model = open(IncomeEntryDefinition());
    ASSERT_TRUE(model->Load(31));
    model->SetValue("F_SO_SHUEKI", 10000000);
    model->SetValue("F_SO_HIYO", 3000000);
    model->SetValue("F_YATIN_RITU", 1);
    model->SetValue("F_SONOTA_RITU", 1);
    for (const auto &c : cases) {
        // The four inputs are set in each round because the model is shared and keeps the values
        // of the round before. The net follows the ratio: with a ratio of 0.2 the typed 0 is
        // replaced by the computed net at once, with a ratio of 0 it stays as typed.
        model->SetValue("F_HYOKA_KBN", c.method);
        model->SetValue("F_HIYO_RITU", c.expenseRatio);
        model->SetValue("F_JUN_SHUEKI", c.typedNet);
        model->SetValue("F_RATE", c.rate);
        EXPECT_TRUE(model->SectionShown("methods") && !model->SectionShown("dcf")) << c.name;
        EXPECT_EQ(model->FieldState("F_HIYO_RITU"), c.ratioState) << c.name;
        EXPECT_EQ(model->FieldState("F_SO_HIYO"), c.expensesState) << c.name;
        EXPECT_EQ(model->FieldState("F_JUN_SHUEKI"), c.netState) << c.name;
        EXPECT_EQ(model->Number("F_JUN_SHUEKI"), c.net) << c.name;
        EXPECT_EQ(model->Number("F_SISAN_KAKAKU"), c.trial) << c.name;
        EXPECT_EQ(model->Number("F_SHUEKI_KAKAKU"), c.income) << c.name;
    }

    // ④: resale in year 5 at 6 %, the reversion 1,650,000 / 5.5 % = 30,000,000.
    model->SetValue("F_HYOKA_KBN", 3);
    model->SetValue("F_TENBAI_NEN", 5);
    model->SetValue("F_JUNSHUEKI_GENKA_TTL", 6260000);
    model->SetValue("F_N_SHOMI_JUNSHUEKI", 1650000);
    model->SetValue("F_TR", 5.5);
    model->SetValue("F_FUKURI_GENKA", 6);
    EXPECT_TRUE(!model->SectionShown("methods") && model->SectionShown("dcf"));
    // The reversion is the net of the resale year over the terminal rate: 1,650,000 / 0.055.
    EXPECT_EQ(model->Number("F_FUKKI_KAKAKU"), 30000000);
    // 1 / 1.06^4 = 0.79209 to five places: for resale year 5 the factor covers four years. The
    // rounded factor is the one used next, 30,000,000 × 0.79209 = 23,762,700.
    EXPECT_EQ(model->Number("F_FUKURI_SHUKA"), 0.79209);
    EXPECT_EQ(model->Number("F_FUKKI_GENKA_TTL"), 23762700);
    // 6,260,000 + 23,762,700 = 30,022,700, and to thousands 30,023,000.
    EXPECT_EQ(model->Number("txtDcfSisanKakaku"), 30022700);
    EXPECT_EQ(model->Number("txtDcfShuekiKakaku"), 30023000);
    // The shares of the two parts in the unrounded total: 6,260,000 / 30,022,700 = 20.85 %, shown
    // as 20.9, and 79.15 %, shown as 79.1.
    EXPECT_EQ(model->Number("F_JUNSHUEKI_GENKA_WARI"), 20.9);
    EXPECT_EQ(model->Number("F_FUKKI_GENKA_WARI"), 79.1);
    ASSERT_EQ(model->Save(), EntryScreenModel::SaveResult::Saved);
    const char *stored = "SELECT F_HYOKA_KBN, F_SISAN_KAKAKU, F_SHUEKI_KAKAKU, F_FUKKI_KAKAKU FROM T_SHUEKI WHERE F_CODE=31";
    // This method shows its results in fields of its own, but they are stored in the same two
    // columns that the other methods use; F_HYOKA_KBN tells on loading which panel they belong to.
    EXPECT_EQ(rows(stored), (QList<QStringList>{{"3.0", "30022700.0", "30023000.0", "30000000.0"}}));
    ASSERT_TRUE(model->Load(31));
    EXPECT_EQ(model->Number("txtDcfShuekiKakaku"), 30023000);
    EXPECT_FALSE(model->SectionShown("methods"));
}

// The income value typed over stays until another figure changes, and is stored as typed;
// loading works it out again.
TEST_F(EntryScreens, ATypedIncomeValueIsKeptUntilAFigureChanges) {
    auto model = open(IncomeEntryDefinition());
    ASSERT_TRUE(model->Load(31));
    model->SetValue("F_SO_SHUEKI", 10000000);
    model->SetValue("F_HIYO_RITU", 0.2);
    model->SetValue("F_RATE", 5);
    // The computed value here is 8,000,000 / 5 % = 160,000,000, so 150,000,000 can only come from
    // typing.
    model->SetValue("F_SHUEKI_KAKAKU", 150000000);
    EXPECT_EQ(model->Number("F_SHUEKI_KAKAKU"), 150000000);
    ASSERT_EQ(model->Save(), EntryScreenModel::SaveResult::Saved);
    EXPECT_EQ(rows("SELECT F_SHUEKI_KAKAKU FROM T_SHUEKI WHERE F_CODE=31"), (QList<QStringList>{{"150000000.0"}}));
    // Any other figure brings the computation back: 8,000,000 / 4 % = 200,000,000. This change is
    // not saved.
    model->SetValue("F_RATE", 4);
    EXPECT_EQ(model->Number("F_SHUEKI_KAKAKU"), 200000000);
    ASSERT_TRUE(model->Load(31));
    // The table has the rate 5 and the typed 150,000,000. Loading works the value out from the
    // stored figures and shows 160,000,000, not the stored amount.
    EXPECT_EQ(model->Number("F_SHUEKI_KAKAKU"), 160000000);
}

// Saving and deleting income rows keep the group's count of them.
TEST_F(EntryScreens, IncomeRowsAreCountedAfterSavingAndDeleting) {
    // Inserted past the model, so the group's count does not know of it until a save counts the
    // rows again.
    exec(QStringLiteral("INSERT INTO T_SHUEKI (F_CODE, F_LINK_CODE, F_GROUP_CODE, F_BUKKEN_TYPE) VALUES (32, 1, 11, 6)"));
    auto model = open(IncomeEntryDefinition());
    ASSERT_TRUE(model->Load(32));
    ASSERT_EQ(model->Save(), EntryScreenModel::SaveResult::Saved);
    EXPECT_EQ(scalar("SELECT F_SHUEKI_COUNT FROM T_BAIKYAKU WHERE F_CODE=11"), "2");
    // Both rows go in one call, the shown one, 32, among them; hence the count of 0 and the empty
    // screen.
    ASSERT_TRUE(model->Delete({31, 32}));
    EXPECT_EQ(scalar("SELECT F_SHUEKI_COUNT FROM T_BAIKYAKU WHERE F_CODE=11"), "0");
    EXPECT_EQ(model->ShownCode(), 0);
}

// Unit 26 of case 1 in group 11, whose site rests on land 21 ("1") and on a parcel outside the case.
class CondominiumUnit : public EntryScreens {
protected:
    // Indexes of the unit's two grids, for Grid and SetGridValue: the site lines, then the
    // construction dates.
    static constexpr int kSite = 0, kDates = 1;
    static constexpr int kId = 3, kNumber = 4, kStandard = 5, kIndividual = 6, kBuiltOn = 7, kShareNum = 8, kShareDen = 9,
                         kRightNum = 10, kRightDen = 11, kLeasehold = 12, kManual = 13, kArea = 14, kPrice = 15;

    void SetUp() override {
        EntryScreens::SetUp();
        property(26, 1, 11, QStringLiteral("7"), 5);
    }
    // Stores a standard price of 100000 but no ratios or area, so the given price is not one the
    // screen would work out. The row number may leave gaps.
    void storeSiteLine(qint32 code, int row, qint32 land, double price) {
        exec(QStringLiteral("INSERT INTO T_SIKITI (F_CODE, F_LINK_CODE, F_BUKKEN_CODE, F_ROW, F_SANSHO_BUKKEN_CODE, "
                            "F_HYOJUN_KAKAKU, F_SIKITI_KAKAKU) VALUES (?,1,26,?,?,100000,?)"),
             {code, row, land, price});
    }
    // Sets a line's cells as the user types them, the computation running after each.
    static void type(EntryScreenModel &model, int line, const std::vector<std::pair<int, QVariant>> &cells) {
        for (const auto &[gridCol, value] : cells) model.SetGridValue(kSite, line, gridCol, value);
    }
    QList<QStringList> storedSiteLines() {
        return rows("SELECT F_ROW, F_SANSHO_BUKKEN_CODE, F_HYOJUN_KAKAKU, F_KYOYU_BUNSI, F_KYOYU_BUNBO, F_SIKITI_RITU, "
                    "F_SIKITI_RITU2, F_SHAKUTI_RITU, F_TISEKI_CHK, F_TISEKI, F_SIKITI_KAKAKU FROM T_SIKITI "
                    "WHERE F_LINK_CODE=1 AND F_BUKKEN_CODE=26 ORDER BY F_ROW");
    }
};

TEST_F(CondominiumUnit, SiteLinesComeBackOnConsecutiveLinesWithTheirStoredPrices) {
    storeSiteLine(1, 2, 21, 1234567);  // a price no computation gives: shown as stored
    storeSiteLine(2, 5, 0, 1000);
    // The stored total of 1 is wrong on purpose: unlike the prices of the lines, the total is not
    // taken from the table.
    exec(QStringLiteral("UPDATE T_BUKKEN SET F_SIKITI_KAKAKU=1, F_TATE_SAICHITATU_GENKA=200000, F_GENKA_RITU=0.5 WHERE F_CODE=26"));
    exec(QStringLiteral("UPDATE T_BUKKEN SET F_EDA_NO=2 WHERE F_CODE=21"));
    auto model = open(CondominiumEntryDefinition());
    ASSERT_TRUE(model->Load(26));
    const EntryGridRows &site = model->Grid(kSite);
    ASSERT_EQ(site.LineCount(), 3);
    EXPECT_EQ(site.Number(1, kPrice), 1234567);
    EXPECT_EQ(site.Value(1, kNumber).toString(), "1-2") << "the referenced land's number and branch";
    EXPECT_EQ(site.Number(2, kPrice), 1000);
    EXPECT_EQ(site.Value(2, kNumber).toString(), "");
    // 1,234,567 + 1,000.
    EXPECT_EQ(model->Number("F_SIKITI_KAKAKU"), 1235567) << "the total is worked out on loading";
    EXPECT_EQ(model->Number("F_KISO_KAKAKU"), 100000) << "200000 × 0.5 without floor area";

    ASSERT_EQ(model->Save(), EntryScreenModel::SaveResult::Saved);
    // Saving numbers the rows 1 and 2 afresh and leaves the two prices untouched: loading and
    // saving alone does not reprice a line.
    EXPECT_EQ(rows("SELECT F_ROW, F_SIKITI_KAKAKU FROM T_SIKITI WHERE F_BUKKEN_CODE=26 ORDER BY F_ROW"),
              (QList<QStringList>{{"1", "1234567.0"}, {"2", "1000.0"}}));
}

TEST_F(CondominiumUnit, TypedLinesArePricedAndTotalledAndStoredWithTheUnit) {
    auto model = open(CondominiumEntryDefinition());
    ASSERT_TRUE(model->Load(26));
    // 100000 × 1 × 1 × 1/2 × (1 × 1/1) × 50
    type(*model, 1, {{kId, 21}, {kStandard, 100000}, {kIndividual, 1}, {kBuiltOn, 1}, {kShareNum, 1}, {kShareDen, 2},
                     {kRightNum, 1}, {kRightDen, 1}, {kLeasehold, 1}, {kArea, 50}});
    // Without a right-ratio numerator a line is worth 0.
    type(*model, 2, {{kStandard, 300000}, {kShareNum, 1}, {kShareDen, 1}, {kLeasehold, 1}, {kArea, 20}});
    // A co-ownership denominator of 0 leaves the share out: 200000 × 0.6 × 1/1 × 10.
    type(*model, 3, {{kStandard, 200000}, {kShareNum, 1}, {kRightNum, 1}, {kRightDen, 1}, {kLeasehold, 0.6},
                     {kManual, 1}, {kArea, 10}});
    const EntryGridRows &site = model->Grid(kSite);
    EXPECT_EQ(site.Number(1, kPrice), 2500000);
    // The number is filled in from the land whose code was typed. Land 21 has branch 0 here, which
    // is left out, giving "1" and not "1-0".
    EXPECT_EQ(site.Value(1, kNumber).toString(), "1");
    EXPECT_EQ(site.Number(2, kPrice), 0);
    EXPECT_EQ(site.Number(3, kPrice), 1200000);
    EXPECT_EQ(model->Number("F_SIKITI_KAKAKU"), 3700000);

    model->SetValue("F_TATE_SAICHITATU_GENKA", 250000);
    model->SetValue("F_YUKA_MEN_CALC", 72.45);
    model->SetValue("F_GENKA_RITU", 0.62);
    model->SetValue("F_SIJO_RITU1", 0.9);
    // 250000 × 72.45 × 0.62 × 0.9 = 10,106,775.
    EXPECT_EQ(model->Number("F_KISO_KAKAKU"), 10107000) << "10106775 to thousands";
    model->SetValue("F_SHUZEN_NENGO1", "平成");
    model->SetValue("F_SHUZEN_NEN1", 20);
    model->SetValue("F_SHUZEN_TUKI1", 6);
    model->SetValue("F_SHUZEN_HI1", 1);
    model->Grid(kDates).SetValue(1, 2, "新築");

    // Taking a line out changes the total at once.
    ASSERT_TRUE(model->Grid(kSite).DeleteLine(2));
    // DeleteLine was called on the grid itself, so the model is told with GridEdited and works out
    // the total again. The line removed was worth 0, hence the same 3,700,000.
    model->GridEdited(kSite, 0);
    EXPECT_EQ(model->Number("F_SIKITI_KAKAKU"), 3700000);
    ASSERT_TRUE(model->Grid(kSite).DeleteLine(2));
    model->GridEdited(kSite, 0);
    EXPECT_EQ(model->Number("F_SIKITI_KAKAKU"), 2500000);

    ASSERT_EQ(model->Save(), EntryScreenModel::SaveResult::Saved);
    EXPECT_EQ(rows("SELECT F_KISO_KAKAKU, F_TATE_KISO_KAKAKU, F_SIKITI_KAKAKU, F_SHUZEN_YYYYMMDD1 FROM T_BUKKEN WHERE F_CODE=26"),
              (QList<QStringList>{{"10107000.0", "10107000.0", "2500000.0", "2008/06/01"}}));
    EXPECT_EQ(storedSiteLines(),
              (QList<QStringList>{{"1", "21", "100000.0", "1.0", "2.0", "1.0", "1.0", "1.0", "0", "50.0", "2500000.0"}}));
    EXPECT_EQ(rows("SELECT F_ROW, F_DATE_TYPE FROM T_KENTIKU WHERE F_BUKKEN_CODE=26"), (QList<QStringList>{{"1", "新築"}}));
}

// Both grids are written with the record: a failure in the second leaves everything as it was.
TEST_F(CondominiumUnit, AFailureInTheLastGridLeavesTheSiteLinesAndTheRecord) {
    storeSiteLine(1, 1, 21, 500);
    // Refuses any construction date. That grid comes after the site grid, so the record and the
    // site lines have been written when the error strikes.
    exec(QStringLiteral("CREATE TRIGGER refuse_dates BEFORE INSERT ON T_KENTIKU BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    auto model = open(CondominiumEntryDefinition());
    ASSERT_TRUE(model->Load(26));
    type(*model, 2, {{kStandard, 100000}, {kRightNum, 1}, {kRightDen, 1}, {kLeasehold, 1}});
    model->SetValue("F_MAN_NAME", "新しい名前");
    model->Grid(kDates).SetValue(1, 2, "新築");
    EXPECT_EQ(model->Save(), EntryScreenModel::SaveResult::Failed);
    EXPECT_EQ(rows("SELECT F_ROW, F_SIKITI_KAKAKU FROM T_SIKITI WHERE F_BUKKEN_CODE=26"), (QList<QStringList>{{"1", "500.0"}}));
    // The column was not filled before, so IFNULL turns a NULL into the empty text for the
    // comparison.
    EXPECT_EQ(scalar("SELECT IFNULL(F_MAN_NAME, '') FROM T_BUKKEN WHERE F_CODE=26"), "");
}

// A child saving the unit is killed after the record was written, or after the old lines went.
const TestChildRegistration unitSaver("save-unit", [](const QStringList &arguments) {
    // Runs in a process of its own, where the folders have not been set by the fixture, so they
    // come from the arguments: first the application folder, then the case folder. The exit code
    // is 0 when saved, 1 when the unit could not be opened or loaded, and 2 when the save did not
    // succeed.
    Folders().appFolder = arguments.value(0);
    Folders().mstFolder = arguments.value(0) + QStringLiteral("Mst/");
    EntryScreenModel model(CondominiumEntryDefinition());
    if (!model.Open(arguments.value(1), 1) || !model.Load(26)) return 1;
    model.SetValue(QStringLiteral("F_MAN_NAME"), QStringLiteral("新しい名前"));
    model.Grid(0).SetValue(1, 5, 999999);
    model.Grid(0).SetValue(2, 5, 888888);
    return model.Save() == EntryScreenModel::SaveResult::Saved ? 0 : 2;
});

TEST_F(CondominiumUnit, ACrashWhileSavingLeavesTheUnitAsItWas) {
    storeSiteLine(1, 1, 21, 500);
    // Taken once and compared after both kills: the second round starts from the state the first
    // has to leave behind.
    const QList<QStringList> before = everything();
    for (const char *point : {"entry-save:record-written", "entry-save:old-lines-deleted"}) {
        SCOPED_TRACE(point);
        // Starts as a normal exit, so a child that was not killed fails the check below.
        QProcess::ExitStatus status = QProcess::NormalExit;
        RunTestChild(QStringLiteral("save-unit"), {app.path(), folder}, QString::fromLatin1(point), nullptr, &status);
        EXPECT_EQ(status, QProcess::CrashExit);
        // Checks the database file itself before its contents, as a kill in the middle of writing
        // could also damage the file.
        EXPECT_EQ(scalar("PRAGMA integrity_check"), "ok");
        EXPECT_EQ(everything(), before);
    }
    int exitCode = -1;
    // The same child without a kill point must succeed; otherwise the unchanged data above could
    // simply mean that it never got as far as saving.
    RunTestChild(QStringLiteral("save-unit"), {app.path(), folder}, QString(), &exitCode);
    EXPECT_EQ(exitCode, 0);
    EXPECT_EQ(rows("SELECT F_ROW, F_HYOJUN_KAKAKU FROM T_SIKITI WHERE F_BUKKEN_CODE=26 ORDER BY F_ROW"),
              (QList<QStringList>{{"1", "999999.0"}, {"2", "888888.0"}}));
}

// The coefficient screen over group 11 (lands 21 and 22, no building) and group 12 (building 23
// and land 24). Group 11 is appraised at 40000000 and sold at 50000000.
class CoefficientScreen : public EntryScreens {
protected:
    static constexpr int kLots = 0;
    // Cell columns of the lots grid. Name, lands and price are typed; the code, labels, lump sum,
    // coefficient, sale price and assessed price are filled in by the model.
    static constexpr int kCode = 4, kName = 5, kLands = 6, kLabels = 7, kPrice = 9, kLumpSum = 10, kCoefficient = 11,
                         kSalePrice = 12, kAssessed = 13;

    void SetUp() override {
        EntryScreens::SetUp();
        exec(QStringLiteral("UPDATE T_BAIKYAKU SET F_IKKATU_KAKAKU=40000000, F_BAIKYAKU_KAKAKU=50000000 WHERE F_CODE=11"));
    }
    // Loads a sale group of case 1 on the coefficient screen; a failed load is reported here but
    // does not stop the calling test.
    std::unique_ptr<EntryScreenModel> openGroup(qint32 group) {
        auto model = open(CoefficientEntryDefinition());
        EXPECT_TRUE(model->Load(group));
        return model;
    }
    // Typed as the user types a line: name, price, then the lands.
    static void typeLot(EntryScreenModel &model, int line, const QString &name, double price, const QString &lands) {
        model.SetGridValue(kLots, line, kName, name);
        model.SetGridValue(kLots, line, kPrice, price);
        model.SetGridValue(kLots, line, kLands, lands);
    }
    // All lots of case 1 in code order, so a second row from a repeated save would show up as an
    // extra entry.
    QList<QStringList> lots() {
        return rows("SELECT F_CODE, F_LINK_CODE, F_BUKKEN_CODE, F_GROUP_CODE, F_ROW, F_BUKKEN_TYPE, F_BUKKEN_NO, "
                    "F_TOTI_BUKKEN_CODES, F_TOTI_BUKKEN_NOS, F_HYOJUN_KAKAKU, F_IKKATU_KAKAKU, F_HYOJUN_KEISU, "
                    "F_BAIKYAKU_KAKAKU, F_HYOJUN_SATEI_KAKAKU FROM T_HYOJUN WHERE F_LINK_CODE=1 ORDER BY F_CODE");
    }
    QList<QStringList> pricedLands() {
        // Lands that were not priced hold NULL or 0, and both are read as 0; adding 0.0 makes the
        // price a real number, so it prints as "0.0" in either case. Codes a test has not inserted
        // are simply missing from the result.
        return rows("SELECT F_CODE, IFNULL(F_HYOJUN_CODE, 0), IFNULL(F_HYOJUN_KAKAKU, 0) + 0.0 FROM T_BUKKEN "
                    "WHERE F_CODE IN (21, 22, 24) ORDER BY F_CODE");
    }
};

// A new line is saved as a new lot whose code the line keeps: saving again updates that row. The
// lands listed are priced from it; one taken off the list, or listed from another group, is not.
TEST_F(CoefficientScreen, ALotSavedTwiceIsOneRowAndPricesExactlyTheLandsOfItsList) {
    property(24, 1, 12, QStringLiteral("4"), 2);
    // A lot of the other case takes code 7, so the new lot must get 8: codes are unique over the
    // whole table, not within a case.
    exec(QStringLiteral("INSERT INTO T_HYOJUN (F_CODE, F_LINK_CODE, F_GROUP_CODE) VALUES (7, 2, 13)"));
    auto model = openGroup(11);
    EntryGridRows &grid = model->Grid(kLots);
    EXPECT_EQ(grid.Number(1, kLumpSum), 40000000);
    // The list holds a word that is no code and a land of another group. The labels skip the word
    // but name land 24, and the text is stored as typed.
    typeLot(*model, 1, "標準A", 200000, "21,x,22,24");
    // 200000 / 40,000,000 = 0.005, and 0.005 × the sale price of 50,000,000 = 250,000.
    EXPECT_EQ(grid.Number(1, kCoefficient), 0.005);
    EXPECT_EQ(grid.Number(1, kAssessed), 250000);
    EXPECT_EQ(grid.Value(1, kLabels).toString(), "1-0,2-0,4-0");
    ASSERT_EQ(model->Save(), EntryScreenModel::SaveResult::Saved);
    // The code given at the insert is put back into the line. Without it the next save would take
    // the line for a new lot and insert it again.
    EXPECT_EQ(grid.Number(1, kCode), 8);
    model->SetGridValue(kLots, 1, kPrice, 210000);
    ASSERT_EQ(model->Save(), EntryScreenModel::SaveResult::Saved);
    // Changed by the second save: 210000 / 40,000,000 = 0.00525, × 50,000,000 = 262,500.
    // F_BUKKEN_CODE holds the sale group here, the same 11 as F_GROUP_CODE.
    EXPECT_EQ(lots(), (QList<QStringList>{
                          {"8", "1", "11", "11", "1", "9", "標準A", "21,x,22,24", "1-0,2-0,4-0", "210000.0", "40000000.0", "0.00525",
                           "50000000.0", "262500.0"}}));
    // Land 24 is on the list but belongs to group 12, so it gets neither the lot's code nor its
    // price.
    EXPECT_EQ(pricedLands(), (QList<QStringList>{{"21", "8", "210000.0"}, {"22", "8", "210000.0"}, {"24", "0", "0.0"}}));

    model->SetGridValue(kLots, 1, kLands, "21");
    ASSERT_EQ(model->Save(), EntryScreenModel::SaveResult::Saved);
    // Land 22 left the list and loses both code and price; it would otherwise keep a price from a
    // lot that no longer names it.
    EXPECT_EQ(pricedLands(), (QList<QStringList>{{"21", "8", "210000.0"}, {"22", "0", "0.0"}, {"24", "0", "0.0"}}));
    auto again = openGroup(11);
    ASSERT_EQ(again->Grid(kLots).LineCount(), 2);
    EXPECT_EQ(again->Grid(kLots).Value(1, kLands).toString(), "21");
    EXPECT_EQ(again->Grid(kLots).Number(1, kCode), 8);
}

// The cells the screen fills (group, prices, figures) are no data of their own.
TEST_F(CoefficientScreen, AGridWithNothingTypedSavesNoLot) {
    auto model = openGroup(11);
    EXPECT_EQ(model->Grid(kLots).Number(1, kSalePrice), 50000000);
    EXPECT_EQ(model->Grid(kLots).Value(1, 3).toString(), "A");
    ASSERT_EQ(model->Save(), EntryScreenModel::SaveResult::Saved);
    EXPECT_EQ(count("T_HYOJUN"), 0);
}

// The group figures, every lot and the pricing of the lands are written together or not at all.
TEST_F(CoefficientScreen, AFailedSaveLeavesEverythingAsItWas) {
    // Fires only when a land is given a lot, not when one is reset to 0. The save therefore fails
    // at its last step, after the group and both lots were written.
    exec(QStringLiteral("CREATE TRIGGER refuse BEFORE UPDATE OF F_HYOJUN_CODE ON T_BUKKEN WHEN NEW.F_HYOJUN_CODE<>0 "
                        "BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    auto model = openGroup(11);
    model->SetValue("F_BAIKYAKU_KAKAKU", 60000000);
    typeLot(*model, 1, "標準A", 200000, "21");
    typeLot(*model, 2, "標準B", 100000, "");
    const QList<QStringList> before = everything();
    EXPECT_EQ(model->Save(), EntryScreenModel::SaveResult::Failed);
    EXPECT_EQ(everything(), before);
    // The inserts were rolled back, so the line must still count as new. A code kept from the
    // failed attempt would make the next save update a row that does not exist.
    EXPECT_EQ(model->Grid(kLots).Number(1, kCode), 0) << "no code of a row that was never written";

    exec(QStringLiteral("DROP TRIGGER refuse"));
    ASSERT_EQ(model->Save(), EntryScreenModel::SaveResult::Saved);
    // Saved twice after the failure: the first inserts both lots, the second must find them by the
    // codes in the lines and add none.
    ASSERT_EQ(model->Save(), EntryScreenModel::SaveResult::Saved);
    EXPECT_EQ(rows("SELECT F_CODE, F_ROW, F_BUKKEN_NO FROM T_HYOJUN ORDER BY F_CODE"),
              (QList<QStringList>{{"1", "1", "標準A"}, {"2", "2", "標準B"}}));
    EXPECT_EQ(scalar("SELECT F_BAIKYAKU_KAKAKU FROM T_BAIKYAKU WHERE F_CODE=11"), "60000000.0");
}

// The counterpart of the unit's child for a lot, with the same arguments and exit codes. Columns
// 5, 9 and 6 are the name, the price and the lands, set in the order typeLot uses.
const TestChildRegistration lotSaver("save-lot", [](const QStringList &arguments) {
    Folders().appFolder = arguments.value(0);
    Folders().mstFolder = arguments.value(0) + QStringLiteral("Mst/");
    EntryScreenModel model(CoefficientEntryDefinition());
    if (!model.Open(arguments.value(1), 1) || !model.Load(11)) return 1;
    model.SetValue(QStringLiteral("F_BAIKYAKU_KAKAKU"), 60000000);
    model.SetGridValue(0, 1, 5, QStringLiteral("標準A"));
    model.SetGridValue(0, 1, 9, 200000);
    model.SetGridValue(0, 1, 6, QStringLiteral("21,22"));
    return model.Save() == EntryScreenModel::SaveResult::Saved ? 0 : 2;
});

// Killed after the group's figures or after the lots were written, before the lands were priced
// from them: nothing of the save remains.
TEST_F(CoefficientScreen, AKillWhileSavingLeavesTheGroupAsItWas) {
    const QList<QStringList> before = everything();
    // Two points before the lands are priced. At the second one the lot exists in the open
    // transaction while its lands do not yet refer to it, the state that must not remain.
    for (const char *point : {"entry-save:record-written", "entry-save:lines-written"}) {
        SCOPED_TRACE(point);
        QProcess::ExitStatus status = QProcess::NormalExit;
        RunTestChild(QStringLiteral("save-lot"), {app.path(), folder}, QString::fromLatin1(point), nullptr, &status);
        EXPECT_EQ(status, QProcess::CrashExit);
        EXPECT_EQ(scalar("PRAGMA integrity_check"), "ok");
        EXPECT_EQ(everything(), before);
    }
    int exitCode = -1;
    RunTestChild(QStringLiteral("save-lot"), {app.path(), folder}, QString(), &exitCode);
    EXPECT_EQ(exitCode, 0);
    // The completed save gives the lot code 1, so none of the killed attempts left a row behind.
    EXPECT_EQ(pricedLands(), (QList<QStringList>{{"21", "1", "200000.0"}, {"22", "1", "200000.0"}}));
}

// "行削除" deletes the lot at once, and its lands are no longer priced from it.
TEST_F(CoefficientScreen, DeletingALineDeletesItsLotAndUnpricesItsLands) {
    auto model = openGroup(11);
    typeLot(*model, 1, "標準A", 200000, "21,22");
    typeLot(*model, 2, "標準B", 100000, "");
    ASSERT_EQ(model->Save(), EntryScreenModel::SaveResult::Saved);
    // DeleteGridLine also works on the stored data, unlike DeleteLine on the grid, so no Save
    // follows before the tables are checked.
    ASSERT_TRUE(model->DeleteGridLine(kLots, 1));
    EXPECT_EQ(model->Grid(kLots).Value(1, kName).toString(), "標準B");
    EXPECT_EQ(rows("SELECT F_CODE FROM T_HYOJUN"), (QList<QStringList>{{"2"}}));
    // Both the lot's code and the price are reset to 0; the lands do not keep the price of the
    // deleted lot.
    EXPECT_EQ(rows("SELECT F_HYOJUN_CODE, F_HYOJUN_KAKAKU FROM T_BUKKEN WHERE F_CODE IN (21, 22) ORDER BY F_CODE"),
              (QList<QStringList>{{"0", "0.0"}, {"0", "0.0"}}));
}

// The transaction figures come from the group's properties as they stand, and are shown only for
// a group with a building or a condominium.
TEST_F(CoefficientScreen, TransactionFiguresOfAGroupWithABuilding) {
    property(24, 1, 12, QStringLiteral("4"), 2);
    // Gives the land a base price and an area; together with the building's 10,000,000 below, the
    // group's total is 40,000,000.
    exec(QStringLiteral("UPDATE T_BUKKEN SET F_KISO_KAKAKU=30000000, F_TISEKI_CALC=200 WHERE F_CODE=24"));
    exec(QStringLiteral("UPDATE T_BUKKEN SET F_KISO_KAKAKU=10000000 WHERE F_CODE=23"));
    exec(QStringLiteral("UPDATE T_BAIKYAKU SET F_BAIKYAKU_KAKAKU=32000000 WHERE F_CODE=12"));
    auto model = openGroup(12);
    EXPECT_TRUE(model->SectionShown("transaction"));
    EXPECT_FALSE(model->SectionShown("landOnly"));
    EXPECT_EQ(model->Text("F_TOTI_BUKKEN_NOS"), "4");
    EXPECT_EQ(model->Text("F_TATE_BUKKEN_NOS"), "3");
    EXPECT_EQ(model->Number("F_TOTAL_KISO_KAKAKU"), 40000000);
    // The land's unit price over the group's total: 30,000,000 / 200 = 150,000, and / 40,000,000 =
    // 0.00375. Times the sale price of 32,000,000 it gives 120,000 per unit of area, and × 200 the
    // land's 24,000,000.
    EXPECT_EQ(model->Number("F_TORI_KEISU"), 0.00375);
    EXPECT_EQ(model->Number("F_TOTI_TORI_KAKAKU"), 120000);
    EXPECT_EQ(model->Number("F_TOTI_TORI_TOTAL"), 24000000);

    // The same model moves to a group of lands only, so the sections have to switch with the
    // record, not just when the screen opens.
    ASSERT_TRUE(model->Load(11));
    EXPECT_FALSE(model->SectionShown("transaction"));
    EXPECT_TRUE(model->SectionShown("landOnly"));
    // Turns a land into a condominium in the table. The panel appears after the next Load, since
    // the kinds are read again with the group.
    exec(QStringLiteral("UPDATE T_BUKKEN SET F_BUKKEN_TYPE=5 WHERE F_CODE=22"));
    ASSERT_TRUE(model->Load(11));
    EXPECT_TRUE(model->SectionShown("transaction"));
}

}  // namespace
