/*
 * Builds a small case database for each test and checks the land list drawn from it, first through
 * the model and finally through the command line. The model has to be opened on the folder and
 * filled from a set of conditions before rows can be read back, as raw values or as display text.
 * Fill takes its rows from the database and Sort reorders the rows already held, so row numbers
 * hold only until the next such call. The expected orders and texts follow from the records
 * inserted in the fixture, so changing one record there can affect several tests.
 */
#include "analysis/AnalysisListCommand.h"
#include "analysis/AnalysisListModel.h"

#include "cases/CaseFolder.h"
#include "foundation/Cp932.h"

#include <QFile>

#include <memory>

namespace {

// Case 1 "（ケ）100" with sale group 11 valued on 令和3年4月5日 and sold; its lands 21 (with a
// standard lot) and 22 (without), a building 23; case 2 "（ケ）205" with group 12 in the branch
// "O'Hara" and land 25; land 24 of no case and no sale group.
class StandardLotList : public CaseFolder {
protected:
    // Column numbers count from 1 and cover hidden columns too, so they run past the 15 columns of
    // the CSV. The command line's --sort takes the same numbers: 20 is the price.
    static constexpr int kCaseCode = 2, kCode = 3, kCaseNumber = 8, kGroup = 9, kCity = 13, kWidth = 17, kAppraisal = 19,
                         kPrice = 20, kSale = 21, kAssessed = 22, kPerson = 23;

    void SetUp() override {
        // The base fixture has to run first, since it provides the folder and database that the
        // statements below write to.
        CaseFolder::SetUp();
        addCase(1, QStringLiteral("東京地方裁判所"), QStringLiteral("100"));
        addCase(2, QStringLiteral("東京地方裁判所"), QStringLiteral("205"));
        exec(QStringLiteral("UPDATE T_JIKEN SET F_SIBU='O''Hara' WHERE F_CODE=2"));
        // Dates are stored as era, year, month and day: 令和 3, 9, 1 is shown as 2021/09/01. Group
        // 12 has an empty era and zeros for its sale, which gives an empty sale date.
        exec(QStringLiteral("INSERT INTO T_BAIKYAKU (F_CODE, F_LINK_CODE, F_GROUP, F_SIKU, F_TANTO_NAME, F_HYOKA_NENGO, F_HYOKA_NEN, "
                            "F_HYOKA_TUKI, F_HYOKA_HI, F_HYOKA_YYYYMMDD, F_BAIKYAKU_NENGO, F_BAIKYAKU_NEN, F_BAIKYAKU_TUKI, "
                            "F_BAIKYAKU_HI, F_BAIKYAKU_KBN) VALUES "
                            "(11, 1, 'A', '新宿区', '山田', '令和', 3, 4, 5, '2021/04/05', '令和', 3, 9, 1, '売却'), "
                            "(12, 2, 'B', '港区', '佐藤', '令和', 4, 1, 10, '2022/01/10', '', 0, 0, 0, '')"));
        // The last argument links the land to a standard lot: 7 is the T_HYOJUN record inserted
        // below, 0 means none.
        land(21, 1, 11, "1", 2, 985000, 7);
        land(22, 1, 11, "2", 10, 120000.4, 0);
        land(23, 1, 11, "3", 3, 0, 0);
        // No case has code 99 and no group has code 0, so this land is listed only if the query
        // keeps lands whose joins find nothing.
        land(24, 99, 0, "9", 12, 50000, 0);
        land(25, 2, 12, "1", 2, 300000, 0);
        // The fraction makes the shown text prove rounding: 1234567.8 becomes 1,234,568, where
        // cutting off would give 1,234,567.
        exec(QStringLiteral("INSERT INTO T_HYOJUN (F_CODE, F_LINK_CODE, F_HYOJUN_SATEI_KAKAKU) VALUES (7, 1, 1234567.8)"));
        // 4.25 is exact in binary, so the expected 4.3 shows that a half is rounded up and not to
        // the even digit, which would give 4.2.
        exec(QStringLiteral("UPDATE T_BUKKEN SET F_DORO_FUKUIN=4.25 WHERE F_CODE=21"));
        model = std::make_unique<AnalysisListModel>(StandardLotListDefinition());
        ASSERT_TRUE(model->Open(folder));
        // One entry for each selection row of the definition, left unchosen, so the default
        // conditions narrow nothing.
        conditions.selections.resize(model->Definition().selectionRows.size());
    }
    void land(qint32 code, qint32 caseCode, qint32 group, const char *number, int kind, double price, qint32 lot) {
        exec(QStringLiteral("INSERT INTO T_BUKKEN (F_CODE, F_LINK_CODE, F_GROUP_CODE, F_BUKKEN_NO, F_EDA_NO, F_BUKKEN_TYPE, "
                            "F_SORT_NO, F_HYOJUN_KAKAKU, F_HYOJUN_CODE) VALUES (?,?,?,?,0,?,1,?,?)"),
             {code, caseCode, group, QString::fromLatin1(number), kind, price, lot});
    }
    // Codes come in row order, so comparing with this list checks the sorting as well as the
    // selection.
    QList<qint32> listed() const {
        QList<qint32> codes;
        for (int row = 0; row < model->RowCount(); ++row) codes.append(model->Value(row, kCode).toInt());
        return codes;
    }
    // Gives -1 for a code that is not listed. Look the row up again after a Fill or Sort.
    int rowOf(qint32 code) const { return int(listed().indexOf(code)); }

    std::unique_ptr<AnalysisListModel> model;
    AnalysisConditions conditions;
};

TEST_F(StandardLotList, ListsEveryLandWithItsCaseGroupAndStandardLot) {
    ASSERT_TRUE(model->Fill(conditions));
    // By court, branch ("O'Hara" before 本庁) and case: without a case the land comes first; buildings never appear.
    EXPECT_EQ(listed(), (QList<qint32>{24, 25, 21, 22}));
    const int first = rowOf(21);
    EXPECT_EQ(model->Value(first, kCaseCode).toInt(), 1);
    EXPECT_EQ(model->Text(first, kCaseNumber), "令和5年（ケ）100");
    EXPECT_EQ(model->Text(first, kGroup), "A");
    EXPECT_EQ(model->Text(first, kCity), "新宿区");
    EXPECT_EQ(model->Text(first, kWidth), "4.3") << "one decimal, no separator";
    EXPECT_EQ(model->Text(first, kAppraisal), "2021/04/05");
    EXPECT_EQ(model->Text(first, kPrice), "985,000");
    EXPECT_EQ(model->Text(first, kSale), "2021/09/01");
    EXPECT_EQ(model->Text(first, kAssessed), "1,234,568");
    EXPECT_EQ(model->Text(first, kPerson), "山田");
    EXPECT_EQ(model->Text(rowOf(22), kAssessed), "0") << "no standard lot";
    const int orphan = rowOf(24);
    // With no case to join, the year reads as 0 and the remaining parts of the case number stay
    // empty.
    EXPECT_EQ(model->Text(orphan, kCaseNumber), "0年");
    EXPECT_EQ(model->Text(orphan, kAppraisal), "");
    EXPECT_EQ(model->Text(orphan, kGroup), "");
}

TEST_F(StandardLotList, ConditionsNarrowTheListAndValuesAreTakenLiterally) {
    // Month and day 0 leave the bound at the whole year. 令和3 on both sides therefore takes in
    // 2021/04/05 but not 2022/01/10, and land 24 drops out for want of a date.
    conditions.appraisalFrom = {QStringLiteral("令和"), 3, 0, 0};
    conditions.appraisalTo = {QStringLiteral("令和"), 3, 0, 0};
    ASSERT_TRUE(model->Fill(conditions));
    EXPECT_EQ(listed(), (QList<qint32>{21, 22}));

    conditions = {};
    // Assigning {} also emptied the selections, so they need their size back before the next Fill
    // and before selections[1] is set further down.
    conditions.selections.resize(model->Definition().selectionRows.size());
    conditions.caseFrom.number = QStringLiteral("２００");  // full-width digits read as 200
    ASSERT_TRUE(model->Fill(conditions));
    EXPECT_EQ(listed(), (QList<qint32>{25}));

    conditions.caseFrom.number.clear();
    conditions.branch = QStringLiteral("O'Hara");
    ASSERT_TRUE(model->Fill(conditions));
    EXPECT_EQ(listed(), (QList<qint32>{25}));
    // Pasted into the SQL text, this value would make the condition true for every row. Compared
    // as a plain value it matches no branch, hence zero rows.
    conditions.branch = QStringLiteral("x' OR '1'='1");
    ASSERT_TRUE(model->Fill(conditions));
    EXPECT_EQ(model->RowCount(), 0);

    conditions.branch.clear();
    // The choice carries its prefecture, while the record holds only 港区; land 25 is still found.
    conditions.selections[1] = {true, QStringLiteral("東京都-港区")};
    ASSERT_TRUE(model->Fill(conditions));
    EXPECT_EQ(listed(), (QList<qint32>{25}));
}

TEST_F(StandardLotList, AFailingQueryLeavesTheListAsItWas) {
    ASSERT_TRUE(model->Fill(conditions));
    // The list reads its sale groups from this table, so renaming it makes the next Fill fail
    // after a first one has succeeded.
    exec(QStringLiteral("ALTER TABLE T_BAIKYAKU RENAME TO T_BAIKYAKU_GONE"));
    ErrorInfo error;
    EXPECT_FALSE(model->Fill(conditions, &error));
    EXPECT_TRUE(error.isError());
    EXPECT_EQ(listed(), (QList<qint32>{24, 25, 21, 22}));
}

TEST_F(StandardLotList, SortsByTwoKeysAndWritesTheShownColumnsAsCsv) {
    ASSERT_TRUE(model->Fill(conditions));
    // Each key is a column and whether it runs descending. B precedes A and the empty group comes
    // last; within A the ascending price puts land 22 (120,000.4) before land 21 (985,000).
    model->Sort({{kGroup, true}, {kPrice, false}});
    EXPECT_EQ(listed(), (QList<qint32>{25, 22, 21, 24})) << "B, then A by price, then no group";
    model->Sort({{999, false}});
    EXPECT_EQ(listed(), (QList<qint32>{25, 22, 21, 24})) << "an unknown column changes nothing";

    QByteArray csv;
    ASSERT_TRUE(model->Csv(&csv));
    const QStringList lines = Cp932::decode(csv).split(QStringLiteral("\r\n"));
    EXPECT_EQ(lines.value(0), "\"本庁・支部\",\"事件番号\",\"売却グループ\",\"物件番号\",\"市町村\",\"所在\",\"地番\","
                              "\"道路の種類\",\"道路の幅員\",\"売却区分\",\"評価日\",\"標準画地価格(円／㎡)\",\"売却日\","
                              "\"標準画地査定価格\",\"担当者\"");
    // Numbers are written unquoted and without separators, 300000 rather than 300,000. Land 25 has
    // no road width and no standard lot, and these come out as 0.0 and 0 rather than as empty
    // fields.
    EXPECT_EQ(lines.value(1), "\"O'Hara\",\"令和5年（ケ）205\",\"B\",\"1\",\"港区\",\"\",\"\",\"\",0.0,\"\",\"2022/01/10\","
                              "300000,\"\",0,\"佐藤\"");
}

// The command line fills the same list: a scripted office gets what the screen shows.
TEST_F(StandardLotList, TheCommandLineWritesTheListWithItsConditions) {
    const QString csv = app.file(QStringLiteral("list.csv"));
    // Runs the command inside the test process and returns its exit code. Normal and error output
    // are joined, so a check on the text does not depend on which stream carried it.
    auto run = [&](const QStringList &words, QString *output = nullptr) {
        QString out, err;
        QTextStream outStream(&out), errStream(&err);
        const int code = RunQuorvelCli(QStringList{QStringLiteral("quorvel-cli"), QStringLiteral("--app-folder"), app.path()} + words,
                                       outStream, errStream, {{QStringLiteral("list"), AnalysisListCommand()}});
        if (output) *output = out + err;
        return code;
    };
    // The upper bound names a month but no day and still admits 2021/04/05. Descending price puts
    // land 21 ahead of land 22.
    ASSERT_EQ(run({"list", "frmB10", "--folder", "1", "--appraisal-from", "令和3", "--appraisal-to", "令和3/12", "--sort", "20:desc",
                   "--csv", csv}),
              0);
    QFile file(csv);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QStringList lines = Cp932::decode(file.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    // The header and two lands; the empty part after the last line break was skipped by the split.
    ASSERT_EQ(lines.size(), 3);
    EXPECT_TRUE(lines[1].contains(QStringLiteral("985000"))) << lines[1].toStdString();
    EXPECT_TRUE(lines[2].contains(QStringLiteral("120000"))) << lines[2].toStdString();

    QString output;
    // Without --csv the rows go to the output, separated by tabs, which is why the checks look for
    // a value between two tabs.
    EXPECT_EQ(run({"list", "frmB10", "--select", "市区町村=東京都-港区"}, &output), 0);
    EXPECT_TRUE(output.contains(QStringLiteral("\t港区\t"))) << output.toStdString();
    EXPECT_FALSE(output.contains(QStringLiteral("新宿区"))) << output.toStdString();
    // The sale groups of one person in charge.
    EXPECT_EQ(run({"list", "frmS10", "--person", "佐藤"}, &output), 0);
    EXPECT_TRUE(output.contains(QStringLiteral("\tB\t")) && !output.contains(QStringLiteral("\tA\t"))) << output.toStdString();
    EXPECT_EQ(run({"list", "frmZ99"}, &output), 2);
    EXPECT_EQ(run({"list", "frmB10", "--appraisal-from", "3"}, &output), 2) << "a date without its era";
    // A sort key the sort dialog would not offer is refused, not left out of the order.
    for (const char *key : {"99", "0", "1", "20:dsc", "20:desc,x"}) {
        // "20:desc,x" starts with a valid key, so this also shows that one bad key refuses the
        // whole order.
        EXPECT_EQ(run({"list", "frmB10", "--sort", key}, &output), 2) << key;
        EXPECT_TRUE(output.contains(QStringLiteral("cannot use: --sort"))) << key << ' ' << output.toStdString();
    }
}

}  // namespace
