/*
 * Runs appraisal reports from an Access source file through the import into the case database, and
 * checks the report list, search filter and text helpers around it. The fixture writes a source
 * file with known node codes, then loads the title record and era rows that the import needs. Some
 * tests call AppraisalImport on the fixture's open database; others use AppraisalImportJob, which
 * opens a source, lists its reports and then imports them, in that order. Several tests compare
 * the database before and after a repeated, failed, refused or killed import, so they depend on a
 * case being replaced as a whole or not at all.
 */
#include "exchange/AppraisalImport.h"
#include "exchange/AppraisalImportJob.h"
#include "exchange/AppraisalReportFilter.h"
#include "exchange/AppraisalTexts.h"
#include "exchange/SourceDatabase.h"
#include "masters/EraTable.h"

#include "cases/CaseFolder.h"
#include "exchange/AppraisalSourceBuilder.h"
#include "support/HeldDatabaseFile.h"
#include "support/TestChildProcess.h"

#include <QTemporaryDir>

namespace {

// Report 7: sale group A with three parcels (two of lot 100, one of lot 101, one more left out as
// a sub-type 1), a standard lot, a building with an annex, an income row; sale group B with a
// condominium unit whose site line points at a parcel and the lot.
class AppraisalImportTest : public CaseFolder {
protected:
    void SetUp() override {
        // The base set-up has to come first: the case folder it prepares is used below to open the
        // era master, and its database is the one the imports write to.
        CaseFolder::SetUp();
        sourcePath = temp.filePath(QStringLiteral("QvHyoka.mdb"));
        AppraisalSourceBuilder source(sourcePath);
        // The expected results hang on these values: 令和5 must come out as 2023, the court text
        // must split into court and branch without 御中, and type 3 must be listed as 補充書. The
        // apostrophe in the name would break an SQL text built without quoting or binding.
        source.report(7, {{"F_SAIBAN_NAME", QStringLiteral("東京地方裁判所立川支部御中")}, {"F_JIKEN_NENGO", QStringLiteral("令和")},
                          {"F_JIKEN_NEN", 5}, {"F_JIKEN_KIGO", QStringLiteral("（ケ）")}, {"F_JIKEN_NO", QStringLiteral("123")},
                          {"F_HYOKA_NENGO", QStringLiteral("令和")}, {"F_HYOKA_NEN", 5}, {"F_HYOKA_TUKI", 6}, {"F_HYOKA_HI", 7},
                          {"F_TANTO_NAME", QStringLiteral("O'Brien")}, {"F_HYOKA_TYPE", 3}});
        // Places a node in its sale group. The parent defaults to the group itself, but a
        // F_PARENT_NO passed in wins, because it is read from the row before the insert. The annex
        // uses this: its group is 10 while its parent is building 30.
        const auto in = [](qint32 group, const QVariantMap &more = {}) {
            QVariantMap row = more;
            row.insert(QStringLiteral("F_GROUP_NO"), group);
            row.insert(QStringLiteral("F_PARENT_NO"), row.value(QStringLiteral("F_PARENT_NO"), group));
            return row;
        };
        // The arguments are report, node code, node type and number. The codes chosen here are
        // what the detail rows below attach to and what references between rows use, so changing
        // one means changing both. Type 1 is a sale group, 2 a parcel, 3 a building, 4 an annex, 5
        // a unit and 11 a standard lot.
        source.node(7, 10, 1, QStringLiteral("A"));
        source.node(7, 15, 11, QStringLiteral("標1"), in(10));
        source.node(7, 20, 2, QStringLiteral("1"), in(10, {{"F_KAKUTI_NO", QStringLiteral("100")}}));
        source.node(7, 21, 2, QStringLiteral("2"), in(10, {{"F_KAKUTI_NO", QStringLiteral("100")}}));
        source.node(7, 22, 2, QStringLiteral("3"), in(10, {{"F_KAKUTI_NO", QStringLiteral("101")}}));
        source.node(7, 23, 2, QStringLiteral("4"), in(10, {{"F_KAKUTI_NO", QStringLiteral("102")}, {"F_TOTI_TYPE", 1}}));
        source.node(7, 24, 10, QStringLiteral("5"), in(10, {{"F_KAKUTI_NO", QStringLiteral("103")}}));
        source.node(7, 25, 12, QStringLiteral("6"), in(10, {{"F_KAKUTI_NO", QStringLiteral("104")}}));
        source.node(7, 30, 3, QStringLiteral("1"), in(10));
        source.node(7, 31, 4, QStringLiteral("2"), in(10, {{"F_PARENT_NO", 30}}));
        source.node(7, 40, 1, QStringLiteral("B"));
        source.node(7, 41, 5, QStringLiteral("101"), in(40));

        // The two groups carry different lump prices so that a property given the wrong group's
        // price shows up: 30000000 is expected on the parcels of A, 20000000 on the unit of B.
        source.of(QStringLiteral("T_GROUP"), 7, 10, {{"F_IKKATU_KAKAKU", 30000000}});
        source.of(QStringLiteral("T_GROUP"), 7, 40,
                  {{"F_IKKATU_KAKAKU", 20000000}, {"F_MANSION_NAME", QStringLiteral("西新宿ハイツ")},
                   {"F_KOZO_IT", QStringLiteral("鉄筋コンクリート造\r\n10階建")}, {"F_SHOZAI_IT", QStringLiteral("新宿区西新宿一丁目")}});
        // The price follows from the other figures: 200000 × 0.95 × 100.5 = 19095000. This parcel
        // is the one of lot 100 that names the standard lot, by its node code 15.
        source.of(QStringLiteral("T_TOTI"), 7, 20,
                  {{"F_SHOZAI", QStringLiteral("立川市曙町一丁目")}, {"F_TIBAN", QStringLiteral("100番")}, {"F_HYOJUN_KAKAKU", 200000},
                   {"F_KOBETU_RITU", 0.95}, {"F_TISEKI_CALC", 100.5}, {"F_KISO_KAKAKU", 19095000}, {"F_HYOJUN_CODE", 15}});
        // The same lot number as the parcel before, but no standard lot (0). After merging, the
        // property must still point at the lot that the first parcel named.
        source.of(QStringLiteral("T_TOTI"), 7, 21, {{"F_TISEKI_CALC", 50.25}, {"F_KISO_KAKAKU", 9547500}, {"F_HYOJUN_CODE", 0}});
        // No node has code 99, so this reference cannot be resolved; the imported property is
        // expected to hold 0 rather than the stale code.
        source.of(QStringLiteral("T_TOTI"), 7, 22, {{"F_TISEKI_CALC", 80}, {"F_KISO_KAKAKU", 1600000}, {"F_HYOJUN_CODE", 99}});
        source.of(QStringLiteral("T_TOTI"), 7, 23, {{"F_TISEKI_CALC", 1}});
        source.of(QStringLiteral("T_TOTI"), 7, 24, {{"F_TISEKI_CALC", 20}, {"F_KISO_KAKAKU", 400000}});
        source.of(QStringLiteral("T_TOTI"), 7, 25, {{"F_TISEKI_CALC", 30}, {"F_KISO_KAKAKU", 600000}});
        source.of(QStringLiteral("T_HYOJUN"), 7, 15, {{"F_CODE", 500}, {"F_JIREI_NAME1", QStringLiteral("標準地")}, {"F_HYOJUN_KAKAKU", 200000}});
        source.of(QStringLiteral("T_KOBETU"), 7, 20,
                  {{"F_CODE", 600}, {"F_KAKUSA_KBN", 1}, {"F_ROW", 1}, {"F_YOIN_JOKEN", QStringLiteral("街路条件")}, {"F_KAKUSA", 0.95}});
        // A second breakdown, on the parcel that is merged into the first. It must not appear in
        // the result, where a single T_KOBETU row is expected.
        source.of(QStringLiteral("T_KOBETU"), 7, 21, {{"F_CODE", 601}, {"F_KAKUSA_KBN", 1}, {"F_ROW", 1}});
        // Row 1 has a road of width 0 and row 2 one of 6.0. The parcels are expected to show 市道
        // and 6.0, so taking the first row blindly would fail.
        source.of(QStringLiteral("T_SETUMEN"), 7, 10, {{"F_ROW", 1}, {"F_DORO", QStringLiteral("私道")}, {"F_FUKUIN", 0}});
        source.of(QStringLiteral("T_SETUMEN"), 7, 10,
                  {{"F_ROW", 2}, {"F_DORO", QStringLiteral("市道")}, {"F_FUKUIN", 6.0}, {"F_KENTIKU_KIJUN", QStringLiteral("42条1項1号")}});
        source.of(QStringLiteral("T_KANI"), 7, 10, {{"F_YOTO_TIIKI", QStringLiteral("第一種住居地域")}, {"F_KENPEI_RITU1", 60}});
        source.of(QStringLiteral("T_KANI"), 7, 40, {{"F_KANRI_UMU", QStringLiteral("有")}, {"F_KANRI_NAME", QStringLiteral("O'Hara管理")}});
        // F_SAIYO_GENKA_CHK picks which of the three rates is imported. Here 1 gives
        // F_TEI_GENKA_RITU, 0.4; the annex has 2 and gets F_SONOTA_GENKA_RITU, 0.3; the unit has 0
        // and gets F_GENKA_RITU, 0.8. The rates within a row differ so that a wrong pick is
        // visible. The line break in F_KOZO must be gone after the import.
        source.of(QStringLiteral("T_TATE"), 7, 30,
                  {{"F_SHOZAI", QStringLiteral("立川市曙町一丁目100番地")}, {"F_KOZO", QStringLiteral("木造\r\n瓦葺")},
                   {"F_SHURUI", QStringLiteral("居宅")}, {"F_SAIYO_GENKA_CHK", 1}, {"F_GENKA_RITU", 0.5}, {"F_TEI_GENKA_RITU", 0.4},
                   {"F_SONOTA_GENKA_RITU", 0.3}, {"F_KISO_KAKAKU", 5000000}});
        source.of(QStringLiteral("T_TATE"), 7, 31,
                  {{"F_SAIYO_GENKA_CHK", 2}, {"F_GENKA_RITU", 0.5}, {"F_SONOTA_GENKA_RITU", 0.3}, {"F_KISO_KAKAKU", 300000}});
        source.of(QStringLiteral("T_YUKAMEN"), 7, 30, {{"F_MEN_KBN", 0}, {"F_SITA", 2}});
        source.of(QStringLiteral("T_YUKAMEN"), 7, 30, {{"F_MEN_KBN", 0}, {"F_SITA", 3}});
        // The 9 belongs to a row of the other F_MEN_KBN and must not count: the building is
        // expected to have 3 floors above ground, the higher F_SITA of the two rows with 0. The
        // annex has no such rows and is expected to get 1.
        source.of(QStringLiteral("T_YUKAMEN"), 7, 30, {{"F_MEN_KBN", 1}, {"F_SITA", 9}});
        source.of(QStringLiteral("T_KENTIKU"), 7, 30, {{"F_CODE", 700}, {"F_ROW", 1}, {"F_HON_ZEN_NEN", 22}, {"F_KEN_NEN", 10}});
        source.of(QStringLiteral("T_KENTIKU"), 7, 30, {{"F_CODE", 701}, {"F_ROW", 2}, {"F_HON_ZEN_NEN", 15}});
        source.of(QStringLiteral("T_MAN"), 7, 41,
                  {{"F_KOZO", QStringLiteral("RC")}, {"F_SAIYO_GENKA_CHK", 0}, {"F_GENKA_RITU", 0.8}, {"F_KISO_KAKAKU", 15000000},
                   {"F_ITI", QStringLiteral("3階")}, {"F_MADORI", QStringLiteral("3LDK")}});
        // Attached to group node 40, not to unit 41. The unit must still receive the line and its
        // 47 years.
        source.of(QStringLiteral("T_KENTIKU"), 7, 40, {{"F_CODE", 702}, {"F_ROW", 1}, {"F_HON_ZEN_NEN", 47}});
        // Both references are source node codes, parcel 22 and lot 15. The import has to translate
        // them into the codes of the rows it made, which it can do only once those exist.
        source.of(QStringLiteral("T_SIKITI"), 7, 41,
                  {{"F_CODE", 800}, {"F_ROW", 1}, {"F_SANSHO_BUKKEN_CODE", 22}, {"F_HYOJUN_CODE", 15}, {"F_TISEKI", 30}});
        source.of(QStringLiteral("T_SHUEKI"), 7, 30, {{"F_CODE", 900}, {"F_HYOKA_KBN", 1}, {"F_SHUEKI_KAKAKU", 123}, {"F_OLD_CODE", QString()}});
        // The builder must be finished with the file before a test opens it as an import source.
        source.close();

        // The prefecture is not in the source file; the import takes it from this record, and both
        // sale groups are expected to show 13 and 東京都.
        title.Clear();
        title.SetCOLDATA(QStringLiteral("F_KEN_CODE"), 13);
        title.SetCOLDATA(QStringLiteral("F_KEN_NAME"), QStringLiteral("東京都"));
        DatabasePtr masters;
        ASSERT_TRUE(OpenDatabaseByKind(masters, folder, DatabaseKind::kMaster, false));
        // The rows are copied into the fixture, so the master can be closed at once and the tests
        // go on using the eras without it.
        eras = LoadEraRows(*masters);
        CloseDatabase(masters, false);
    }

    // Opens the source anew for each call, so that repeated imports share nothing but the case
    // database. A source that cannot be opened gives false with the reason in `error`, before the
    // database is touched.
    bool import(qint32 report, ErrorInfo *error = nullptr) {
        std::unique_ptr<SourceDatabase> source = SourceDatabase::Open(sourcePath, error);
        if (!source) return false;
        AppraisalImport run(*source, *db, title, eras);
        return run.ImportReport(report, nullptr, error);
    }
    // Reads one column of an imported property by its number and type. Both are needed, since
    // parcel 1 and building 1 share a number. Case 3 is left out because a test adds it as a
    // bystander. The column name is put into the text as SQL cannot bind names.
    QString property(const QString &number, int type, const QString &column) {
        return scalar(QStringLiteral("SELECT %1 FROM T_BUKKEN WHERE F_BUKKEN_NO=? AND F_BUKKEN_TYPE=? AND F_LINK_CODE<>3").arg(column),
                      {number, type});
    }
    QString codeOf(const QString &number, int type) { return property(number, type, QStringLiteral("F_CODE")); }

    QTemporaryDir temp;
    QString sourcePath;
    ClsTTitle title;
    // Era rows used to turn era years into Western ones, both by the import and by the search
    // filter.
    QList<EraRow> eras;
};

TEST_F(AppraisalImportTest, AReportBecomesACaseWithItsGroupsPropertiesAndDetails) {
    // A lot of another case that came from a node of the same code in an earlier run.
    addCase(3, QStringLiteral("横浜地方裁判所"));
    addChildren(3);
    // At this point the table holds just the other case's lots. Marked with 15, the code of the
    // source's standard lot, they would be mistaken for the new lot if the import looked up old
    // codes without clearing earlier marks.
    exec(QStringLiteral("UPDATE T_HYOJUN SET F_OLD_CODE=15"));
    ErrorInfo error;
    ASSERT_TRUE(import(7, &error)) << error.description.toStdString();
    EXPECT_EQ(rows(QStringLiteral("SELECT F_SAIBAN, F_SIBU, F_JIKEN_NENGO, F_JIKEN_NEN, F_JIKEN_KIGO, F_JIKEN_NO, F_JIKEN_YYYY, "
                                  "F_HYOKA_YYYYMMDD FROM T_JIKEN WHERE F_CODE<>3")),
              (QList<QStringList>{{"東京地方裁判所", "立川支部", "令和", "5", "（ケ）", "123", "2023", "2023/06/07"}}));
    // Group A takes its address from its first parcel. Group B has no parcel, so its address comes
    // from the group's own F_SHOZAI_IT and the lot number stays empty. The income count is 1 for
    // A, through its building, and 0 for B.
    EXPECT_EQ(rows(QStringLiteral("SELECT F_GROUP, F_TANTO_NAME, F_IKKATU_KAKAKU, F_KEN_CODE, F_KEN, F_OAZA, F_TIBAN, F_HYOKA_YYYYMMDD, "
                                  "F_SHUEKI_COUNT FROM T_BAIKYAKU WHERE F_LINK_CODE<>3 ORDER BY F_GROUP")),
              (QList<QStringList>{{"A", "O'Brien", "30000000.0", "13.0", "東京都", "立川市曙町一丁目", "100番", "2023/06/07", "1"},
                                  {"B", "O'Brien", "20000000.0", "13.0", "東京都", "新宿区西新宿一丁目", "", "2023/06/07", "0"}}));

    // Parcels 1 and 2 share lot 100: one property, areas and prices added; parcel 4 is left out.
    const QString lot = scalar(QStringLiteral("SELECT F_CODE FROM T_HYOJUN WHERE F_OLD_CODE=15"));
    EXPECT_FALSE(lot.isEmpty());
    // The old mark on the other case must be cleared. This also makes the lookup above
    // unambiguous, as it searches for code 15 across both cases.
    EXPECT_EQ(scalar(QStringLiteral("SELECT typeof(F_OLD_CODE) FROM T_HYOJUN WHERE F_LINK_CODE=3")), QStringLiteral("null"));
    // Property 1 is the sum of two parcels: 100.5 + 50.25 = 150.75 and 19095000 + 9547500 =
    // 28642500. Number 2 is therefore absent, and 4 is missing as a sub-type 1. Road and zoning
    // come from the group's rows and repeat on each property.
    EXPECT_EQ(rows(QStringLiteral("SELECT F_BUKKEN_NO, F_TISEKI_CALC, F_SHAKUTI_MEN, F_KISO_KAKAKU, F_TOTI_KISO_KAKAKU, F_HYOJUN_CODE, "
                                  "F_DORO_SHURUI, F_DORO_FUKUIN, F_YOTO_TIIKI, F_IKKATU_KAKAKU FROM T_BUKKEN WHERE F_BUKKEN_TYPE=2 "
                                  "AND F_LINK_CODE<>3 ORDER BY F_BUKKEN_NO")),
              (QList<QStringList>{{"1", "150.75", "150.75", "28642500.0", "28642500.0", lot, "市道", "6.0", "第一種住居地域", "30000000.0"},
                                  {"3", "80.0", "80.0", "1600000.0", "1600000.0", "0", "市道", "6.0", "第一種住居地域", "30000000.0"}}));
    EXPECT_EQ(rows(QStringLiteral("SELECT F_BUKKEN_NO, F_BUKKEN_TYPE, F_TISEKI_CALC, F_KISO_KAKAKU FROM T_BUKKEN "
                                  "WHERE F_BUKKEN_TYPE IN (10, 12) AND F_LINK_CODE<>3 ORDER BY F_BUKKEN_NO")),
              (QList<QStringList>{{"5", "10", "20.0", "400000.0"}, {"6", "12", "30.0", "600000.0"}}))
        << "the other kinds of land";
    EXPECT_EQ(rows(QStringLiteral("SELECT F_BUKKEN_CODE FROM T_KOBETU WHERE F_LINK_CODE<>3")), QList<QStringList>{{codeOf(QStringLiteral("1"), 2)}})
        << "only the first parcel's breakdown";

    // The building and its annex "1-2": the rate the building chose, floors, construction lines.
    EXPECT_EQ(rows(QStringLiteral("SELECT F_BUKKEN_NO, F_BUKKEN_TYPE, F_GENKA_RITU, F_KOZO, F_KAISO_UE, F_ZEN_NEN FROM T_BUKKEN "
                                  "WHERE F_BUKKEN_TYPE IN (3, 4) AND F_LINK_CODE<>3 ORDER BY F_BUKKEN_NO")),
              (QList<QStringList>{{"1", "3", "0.4", "木造瓦葺", "3.0", "22.0"}, {"1-2", "4", "0.3", "", "1.0", "0.0"}}));
    // The first line is marked as new construction and the next as an extension; a missing
    // F_KEN_NEN reads as 0.
    EXPECT_EQ(rows(QStringLiteral("SELECT F_ROW, F_DATE_TYPE, F_KEN_NEN FROM T_KENTIKU WHERE F_BUKKEN_CODE=? ORDER BY F_ROW"),
                   {codeOf(QStringLiteral("1"), 3)}),
              (QList<QStringList>{{"1", "新築", "10"}, {"2", "増築", "0"}}));

    // The unit: its building from the group, its construction line from the group's node, its
    // site line pointing at the land and the lot made here.
    EXPECT_EQ(rows(QStringLiteral("SELECT F_MAN_NAME, F_KOZO_IT, F_SENYU_ITI, F_SENYU_MADORI, F_KANRI_NAME, F_GENKA_RITU, F_ZEN_NEN, "
                                  "F_IKKATU_KAKAKU FROM T_BUKKEN WHERE F_BUKKEN_TYPE=5 AND F_LINK_CODE<>3")),
              (QList<QStringList>{{"西新宿ハイツ", "鉄筋コンクリート造10階建", "3階", "3LDK", "O'Hara管理", "0.8", "47.0", "20000000.0"}}));
    const QString unit = codeOf(QStringLiteral("101"), 5);
    EXPECT_EQ(count(QStringLiteral("T_KENTIKU"), QStringLiteral("F_BUKKEN_CODE=?"), {unit}), 1);
    // The site line must hold the new codes of parcel 3 and of the lot; the source codes 22 and 15
    // would point at unrelated rows or at none.
    EXPECT_EQ(rows(QStringLiteral("SELECT F_SANSHO_BUKKEN_CODE, F_HYOJUN_CODE, F_TISEKI FROM T_SIKITI WHERE F_BUKKEN_CODE=?"), {unit}),
              (QList<QStringList>{{codeOf(QStringLiteral("3"), 2), lot, "30.0"}}));

    // The income row of the building.
    EXPECT_EQ(rows(QStringLiteral("SELECT F_BUKKEN_NO, F_BUKKEN_TYPE, F_SHUEKI_KAKAKU FROM T_SHUEKI WHERE F_LINK_CODE<>3")),
              (QList<QStringList>{{"1", "3", "123.0"}}));
    // The bystander case and the imported one: the import neither removes nor duplicates another
    // case.
    EXPECT_EQ(count(QStringLiteral("T_JIKEN")), 2);
}

TEST_F(AppraisalImportTest, ImportingAgainReplacesTheCaseAndAFailureLeavesItAsItWas) {
    ASSERT_TRUE(import(7));
    // A snapshot that can be compared across imports. A fresh import may hand out new row codes,
    // so it holds row counts per table and property values but no codes.
    auto withoutCodes = [this] {
        QList<QStringList> all;
        for (const QString &table : QStringList{QStringLiteral("T_JIKEN")} + CaseChildTables())
            all.append(QStringList{table, scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(table))});
        all.append(rows(QStringLiteral("SELECT F_BUKKEN_NO, F_BUKKEN_TYPE, F_TISEKI_CALC, F_KISO_KAKAKU FROM T_BUKKEN "
                                       "ORDER BY F_BUKKEN_NO, F_BUKKEN_TYPE")));
        return all;
    };
    const QList<QStringList> once = withoutCodes();
    ASSERT_TRUE(import(7));
    EXPECT_EQ(withoutCodes(), once) << "the second import replaces the first";

    // A failure in the middle of the next run: the case stays as the last run left it.
    const QList<QStringList> before = everything();
    // The trigger breaks the import when it writes its first construction line, after the old case
    // has been replaced and properties written. ABORT undoes just the failing statement and leaves
    // an open transaction standing, so the earlier steps return to their old state only if the
    // import itself rolls back. The comparison uses everything(), since here even the codes must
    // be unchanged.
    exec(QStringLiteral("CREATE TRIGGER fail_lines BEFORE INSERT ON T_KENTIKU BEGIN SELECT RAISE(ABORT, 'disk full'); END"));
    ErrorInfo error;
    EXPECT_FALSE(import(7, &error));
    EXPECT_NE(error.description.indexOf(QStringLiteral("disk full")), -1) << error.description.toStdString();
    EXPECT_EQ(everything(), before);
}

// The era master held by another program: the import is refused and the case imported before
// keeps its Western dates.
TEST_F(AppraisalImportTest, AnImportWhileTheEraMasterIsHeldIsRefusedAndChangesNothing) {
    AppraisalImportJob job;
    QList<AppraisalReport> reports;
    AppraisalImportJob::Outcome outcome;
    // Given a folder, the job finds the QvHyoka.mdb in it; other tests pass the file itself.
    ASSERT_TRUE(job.OpenSource(temp.path()));
    ASSERT_TRUE(job.ListReports(&reports));
    ASSERT_TRUE(job.Import(folder, reports, {}, &outcome));
    const QList<QStringList> before = everything();
    ErrorInfo error;
    {
        HeldDatabaseFile other(Folders().mstFolder + QStringLiteral("QvMST.mdb"));
        // Without this check a hold that did not work would make the refusal below meaningless.
        // The block releases the file at its end.
        ASSERT_TRUE(other.isHeld());
        EXPECT_FALSE(job.Import(folder, reports, {}, &outcome, &error));
    }
    // The reason may reach the user as a message or as the returned error, so the text is looked
    // for in both together.
    EXPECT_TRUE((messages.join(u'\n') + error.description).contains(QStringLiteral("他のプログラムが使用中")))
        << messages.join(u'\n').toStdString() << error.description.toStdString();
    EXPECT_TRUE(everything() == before) << "the case imported before keeps its rows";
}

// The role a child process plays when RunTestChild names it. It shares no memory with the test, so
// it sets its own folders from the arguments: application folder, source, case folder. Exit code 1
// means the source could not be opened or listed, 2 that the import failed, 0 success.
const TestChildRegistration reportImporter("import-report", [](const QStringList &arguments) {
    Folders().appFolder = arguments.value(0);
    Folders().mstFolder = arguments.value(0) + QStringLiteral("Mst/");
    AppraisalImportJob job;
    QList<AppraisalReport> reports;
    AppraisalImportJob::Outcome outcome;
    if (!job.OpenSource(arguments.value(1)) || !job.ListReports(&reports)) return 1;
    return job.Import(arguments.value(2), reports, {}, &outcome) ? 0 : 2;
});

// Killed after the old case was deleted and the new one written, or after its lands: the case
// imported before is there as it was.
TEST_F(AppraisalImportTest, AKillDuringAnImportLeavesTheCaseImportedBefore) {
    ASSERT_TRUE(import(7));
    const QList<QStringList> before = everything();
    for (const char *point : {"appraisal-import:case-written", "appraisal-import:lands-written"}) {
        SCOPED_TRACE(point);
        // Starts as NormalExit so that a child that never reached the named point, and so was not
        // killed, fails the check below.
        QProcess::ExitStatus status = QProcess::NormalExit;
        RunTestChild(QStringLiteral("import-report"), {app.path(), sourcePath, folder}, QString::fromLatin1(point), nullptr, &status);
        EXPECT_EQ(status, QProcess::CrashExit);
        EXPECT_EQ(scalar(QStringLiteral("PRAGMA integrity_check")), QStringLiteral("ok"));
        EXPECT_EQ(everything(), before);
    }
    int exitCode = -1;
    // With no point named the child runs to its end, which shows that the killed runs left nothing
    // behind that blocks the next import.
    RunTestChild(QStringLiteral("import-report"), {app.path(), sourcePath, folder}, QString(), &exitCode);
    EXPECT_EQ(exitCode, 0);
    EXPECT_EQ(count(QStringLiteral("T_JIKEN")), 1);
    // Four lands (1 with 2 merged in, 3, 5 and 6), the building, its annex and the unit make 7.
    EXPECT_EQ(count(QStringLiteral("T_BUKKEN")), 7);
}

// The wizard's list: every report with its kind, court, case number and appraisal date; the
// search keeps those that meet every condition given.
TEST_F(AppraisalImportTest, ReportsAreListedAndSearched) {
    {
        AppraisalSourceBuilder more(temp.filePath(QStringLiteral("other.mdb")));
        more.report(1, {{"F_SAIBAN_NAME", QStringLiteral("横浜地方裁判所御中")}, {"F_JIKEN_NENGO", QStringLiteral("平成")},
                        {"F_JIKEN_NEN", 30}, {"F_JIKEN_KIGO", QStringLiteral("（ヌ）")}, {"F_JIKEN_NO", QStringLiteral("２０")},
                        {"F_HYOKA_NENGO", QStringLiteral("平成")}, {"F_HYOKA_NEN", 31}, {"F_HYOKA_TUKI", 4}, {"F_HYOKA_HI", 30}});
        // A report row alone, with no header to go with it. It must still be listed, with the
        // default kind 通常評価.
        more.insert(QStringLiteral("T_PROPATY"), {{"F_CODE", 2}, {"F_KEY", QStringLiteral("見出しなし")}});
    }
    AppraisalImportJob job;
    QList<AppraisalReport> reports;
    ASSERT_TRUE(job.OpenSource(temp.path()));
    ASSERT_TRUE(job.ListReports(&reports));
    ASSERT_EQ(reports.size(), 1);
    EXPECT_EQ(reports.first().kind, QStringLiteral("補充書"));
    EXPECT_EQ(reports.first().caseNumber, QStringLiteral("令和 5年（ケ）第   123号"));
    EXPECT_EQ(reports.first().appraisalDate, FormatEraDate(QStringLiteral("令和"), 5, 6, 7));
    // The same job and list are used again. Two entries rather than three show that a new source
    // replaces the former one and that the list is refilled, not added to.
    ASSERT_TRUE(job.OpenSource(temp.filePath(QStringLiteral("other.mdb"))));
    ASSERT_TRUE(job.ListReports(&reports));
    ASSERT_EQ(reports.size(), 2);
    EXPECT_EQ(reports.at(1).kind, QStringLiteral("通常評価")) << "a report without a header is listed all the same";
    const AppraisalReport yokohama = reports.at(0);
    // Built by hand with the values of report 7, because the list now holds the reports of the
    // other file.
    const AppraisalReport tachikawa = [&] {
        AppraisalReport report;
        report.court = QStringLiteral("東京地方裁判所立川支部御中");
        report.caseEra = QStringLiteral("令和"), report.caseYear = 5, report.caseSymbol = QStringLiteral("（ケ）"),
        report.caseNo = QStringLiteral("123");
        report.appraisalEra = QStringLiteral("令和"), report.appraisalYear = 5, report.appraisalMonth = 6, report.appraisalDay = 7;
        return report;
    }();
    struct Case {
        const char *what;
        std::function<void(AppraisalReportFilter &)> set;
        bool yokohama, tachikawa;
    };
    // The two flags are the expected answers for 横浜 (平成30, number 20 in full-width digits,
    // appraised 2019/4/30) and 立川 (令和5, number 123, appraised 2023/6/7). Years are compared across
    // eras: 令和1 and 平成31 are both 2019, so 2018 falls before the one and within the other. A year
    // without its era sets no limit, and the symbol is matched without its brackets.
    const Case cases[] = {
        {"nothing given", [](AppraisalReportFilter &) {}, true, true},
        {"branch", [](AppraisalReportFilter &f) { f.branch = QStringLiteral("立川"); }, false, true},
        {"case years from 令和1", [](AppraisalReportFilter &f) { f.caseFromEra = QStringLiteral("令和"), f.caseFromYear = 1; }, false, true},
        {"case years to 平成31", [](AppraisalReportFilter &f) { f.caseToEra = QStringLiteral("平成"), f.caseToYear = 31; }, true, false},
        {"a year without its era", [](AppraisalReportFilter &f) { f.caseToYear = 1; }, true, true},
        {"symbol", [](AppraisalReportFilter &f) { f.symbolFrom = QStringLiteral("ヌ"); }, true, false},
        {"numbers 10 to 100", [](AppraisalReportFilter &f) { f.numberFrom = QStringLiteral("10"), f.numberTo = QStringLiteral("100"); }, true, false},
        {"appraised in 平成31", [](AppraisalReportFilter &f) {
             // With month and day left out the range covers the whole year, so 30 April 2019 is
             // inside.
             f.appraisalFromEra = f.appraisalToEra = QStringLiteral("平成"), f.appraisalFromYear = f.appraisalToYear = 31;
         }, true, false},
        {"appraised from 令和5/6/7", [](AppraisalReportFilter &f) {
             // The lower limit is inclusive: the 立川 report was appraised on this very day and
             // passes.
             f.appraisalFromEra = QStringLiteral("令和"), f.appraisalFromYear = 5, f.appraisalFromMonth = 6, f.appraisalFromDay = 7;
         }, false, true},
        {"appraised up to 令和5/6", [](AppraisalReportFilter &f) {
             // A missing day stands for the end of the month. Read as the first day, it would shut
             // out the report of 7 June.
             f.appraisalToEra = QStringLiteral("令和"), f.appraisalToYear = 5, f.appraisalToMonth = 6;
         }, true, true},
    };
    for (const Case &c : cases) {
        AppraisalReportFilter filter;
        c.set(filter);
        EXPECT_EQ(filter.Passes(yokohama, eras), c.yokohama) << c.what;
        EXPECT_EQ(filter.Passes(tachikawa, eras), c.tachikawa) << c.what;
    }
}

TEST(AppraisalTexts, CourtsCaseNumbersKindsAndRanges) {
    // 御中 and surrounding blanks are dropped, and text after 裁判所 becomes the branch. With nothing
    // after it, or without 裁判所 at all, the branch is 本庁.
    const struct {
        const char *addressed, *court, *branch;
    } courts[] = {{"東京地方裁判所立川支部御中", "東京地方裁判所", "立川支部"},
                  {"東京地方裁判所", "東京地方裁判所", "本庁"},
                  {"  横浜地方裁判所 御中 ", "横浜地方裁判所", "本庁"},
                  {"某所御中", "某所", "本庁"}};
    for (const auto &c : courts) {
        const AppraisalTexts::CourtAndBranch split = AppraisalTexts::SplitCourt(QString::fromUtf8(c.addressed));
        EXPECT_EQ(split.court, QString::fromUtf8(c.court)) << c.addressed;
        EXPECT_EQ(split.branch, QString::fromUtf8(c.branch)) << c.addressed;
    }
    // The year is padded to two places and the number to six, so 123 gets three blanks. A longer
    // number is kept whole, year 1 is written 元, a missing symbol leaves no gap, and no data at
    // all gives an empty text.
    EXPECT_EQ(AppraisalTexts::CaseNumberText(QStringLiteral("平成"), 15, QStringLiteral("（ケ）"), QStringLiteral("123")),
              QStringLiteral("平成15年（ケ）第   123号"));
    EXPECT_EQ(AppraisalTexts::CaseNumberText(QStringLiteral("令和"), 1, QStringLiteral("（ヌ）"), QStringLiteral("1234567")),
              QStringLiteral("令和元年（ヌ）第1234567号"));
    EXPECT_EQ(AppraisalTexts::CaseNumberText(QStringLiteral("令和"), 3, QString(), QStringLiteral("7")), QStringLiteral("令和 3年第     7号"));
    EXPECT_EQ(AppraisalTexts::CaseNumberText(QString(), 0, QString(), QString()), QString());
    EXPECT_EQ(AppraisalTexts::ReportKindText(3), QStringLiteral("補充書"));
    EXPECT_EQ(AppraisalTexts::ReportKindText(0), QStringLiteral("通常評価"));

    // An upper limit that is empty or 0 means no limit, so 999999 lies in 10..0. Full-width digits
    // and blanks are accepted. A value that is not a number behaves like 0: x is inside 0..5 but
    // outside 10..20.
    const struct {
        const char *from, *to, *value;
        bool in;
    } ranges[] = {{"", "", "abc", true},        {"10", "20", "15", true},      {"10", "20", "21", false},
                  {"１０", "２０", " １５ ", true}, {"10", "0", "999999", true},   {"10", "", "9", false},
                  {"0", "5", "x", true},          {"10", "20", "x", false}};
    for (const auto &r : ranges)
        EXPECT_EQ(AppraisalTexts::CaseNumberInRange(QString::fromUtf8(r.from), QString::fromUtf8(r.to), QString::fromUtf8(r.value)), r.in)
            << r.from << ".." << r.to << " " << r.value;
}

}  // namespace
