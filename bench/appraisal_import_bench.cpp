// Importing 1,000 reports of the appraisal-report system's database into an empty data folder,
// as the import wizard does (each report one case in its own transaction: the source read per
// report, the case, its sale group, standard lot, merged parcels, building, breakdown,
// construction and income rows written). Against the bare work: the same source rows read with
// the same statements and the same rows inserted with prepared statements, a transaction per case.
#include "BenchHarness.h"

#include "data/SqliteDatabase.h"
#include "exchange/AppraisalImportJob.h"

#include <QDir>
#include <QTemporaryDir>

namespace {

using namespace QuorvelBench;

// Sets the size of the source file and the number of cases the import must report; both sides also
// count their items by it.
constexpr int kReports = 1000;

// The name must be followed by one space, since SourceFile cuts it off there to name the index.
// The inserts below give no column list, so their values depend on the column order written here.
const char *const kSourceTables[] = {
    "T_PROPATY (F_CODE, F_KEY, F_FOLDER, F_UPDATE, F_DELETE)",
    "T_TREE (F_CODE, F_LINK_CODE, F_TITLE, F_BUKKEN_TYPE, F_ROW, F_PARENT_NO, F_GROUP_NO, F_TOTI_TYPE, F_SORT_NO, F_KAKUTI_NO)",
    "T_HYODAI (F_LINK_CODE, F_BUKKEN_CODE, F_SAIBAN_NAME, F_JIKEN_NENGO, F_JIKEN_NEN, F_JIKEN_KIGO, F_JIKEN_NO, F_HYOKA_NENGO, "
    "F_HYOKA_NEN, F_HYOKA_TUKI, F_HYOKA_HI, F_TANTO_NAME, F_HYOKA_TYPE)",
    "T_GROUP (F_LINK_CODE, F_BUKKEN_CODE, F_IKKATU_KAKAKU, F_SHOZAI_IT)",
    "T_TOTI (F_LINK_CODE, F_BUKKEN_CODE, F_SHOZAI, F_TIBAN, F_HYOJUN_KAKAKU, F_KOBETU_RITU, F_TISEKI_CALC, F_KISO_KAKAKU, F_HYOJUN_CODE)",
    "T_TATE (F_LINK_CODE, F_BUKKEN_CODE, F_SHOZAI, F_SHURUI, F_KOZO, F_SAIYO_GENKA_CHK, F_GENKA_RITU, F_KISO_KAKAKU)",
    "T_MAN (F_LINK_CODE, F_BUKKEN_CODE, F_KOZO)",
    "T_SETUMEN (F_LINK_CODE, F_BUKKEN_CODE, F_ROW, F_DORO, F_FUKUIN, F_KENTIKU_KIJUN)",
    "T_KANI (F_LINK_CODE, F_BUKKEN_CODE, F_YOTO_TIIKI, F_KENPEI_RITU1)",
    "T_YUKAMEN (F_LINK_CODE, F_BUKKEN_CODE, F_MEN_KBN, F_SITA)",
    "T_HYOJUN (F_CODE, F_LINK_CODE, F_BUKKEN_CODE, F_JIREI_NAME1, F_HYOJUN_KAKAKU)",
    "T_KOBETU (F_CODE, F_LINK_CODE, F_BUKKEN_CODE, F_KAKUSA_KBN, F_ROW, F_YOIN_JOKEN, F_KAKUSA)",
    "T_KENTIKU (F_CODE, F_LINK_CODE, F_BUKKEN_CODE, F_ROW, F_KEN_NENGO, F_KEN_NEN, F_HON_ZEN_NEN)",
    "T_SIKITI (F_CODE, F_LINK_CODE, F_BUKKEN_CODE, F_ROW, F_TISEKI)",
    "T_SHUEKI (F_CODE, F_LINK_CODE, F_BUKKEN_CODE, F_HYOKA_KBN, F_SHUEKI_KAKAKU)",
};

// Every report: a sale group, a standard lot, three parcels (two of one lot), a building with two
// floors, two construction lines and an income row; breakdown lines on two parcels.
const QString &SourceFile() {
    // Declared before the path so that the directory exists when the lambda fills it. The file is
    // built at the first call and shared by both sides until the process ends.
    static QTemporaryDir folder;
    static const QString path = [] {
        const QString file = folder.filePath(QStringLiteral("QvHyoka.mdb"));
        auto db = SqliteDatabase::open(file, SqliteDatabase::Mode::Create);
        QStringList schema;
        for (const char *table : kSourceTables) {
            const QString definition = QString::fromLatin1(table);
            const QString name = definition.section(u' ', 0, 0);
            schema.append(QStringLiteral("CREATE TABLE %1;").arg(definition));
            // T_PROPATY has no F_LINK_CODE. The other tables are read by it once per report, and
            // without the index each of those reads would scan the rows of all the reports.
            if (name != QLatin1String("T_PROPATY"))
                schema.append(QStringLiteral("CREATE INDEX %1_F_LINK_CODE ON %1 (F_LINK_CODE);").arg(name));
        }
        db->exec(schema.join(u'\n'));
        // One transaction for the whole source; otherwise every insert would commit by itself and
        // building the file would take far longer.
        db->exec(QStringLiteral("BEGIN"));
        // Binds the values in the order of the question marks, so each list must match its SQL in
        // length and order.
        auto insert = [&db](const char *sql, const QVariantList &values) {
            SqliteStatement statement = db->cached(QString::fromLatin1(sql));
            for (const QVariant &value : values) statement.bind(value);
            statement.exec();
        };
        for (int r = 1; r <= kReports; ++r) {
            insert("INSERT INTO T_PROPATY VALUES (?, ?, '', '', '')", {r, QStringLiteral("報告書%1").arg(r)});
            // The code also serves as F_ROW and F_SORT_NO, and the group as both F_PARENT_NO and
            // F_GROUP_NO. Codes repeat from report to report, so a node is identified only
            // together with F_LINK_CODE.
            const auto node = [&](int code, const QString &title, int type, int group, const QString &lot) {
                insert("INSERT INTO T_TREE VALUES (?, ?, ?, ?, ?, ?, ?, 0, ?, ?)", {code, r, title, type, code, group, group, code, lot});
            };
            // The rows inserted below refer to these codes through F_BUKKEN_CODE: 1 for the
            // header, 10 for the sale group, 15 for the standard lot, 20 to 22 for the parcels and
            // 30 for the building. Parcels 20 and 21 share lot 100, while 22 stands alone on 101.
            node(1, QString(), 0, 0, QString());
            node(10, QStringLiteral("A"), 1, 0, QString());
            node(15, QStringLiteral("標1"), 11, 10, QString());
            node(20, QStringLiteral("1"), 2, 10, QStringLiteral("100"));
            node(21, QStringLiteral("2"), 2, 10, QStringLiteral("100"));
            node(22, QStringLiteral("3"), 2, 10, QStringLiteral("101"));
            node(30, QStringLiteral("1"), 3, 10, QString());
            // The report number becomes the case number, as text, so no two reports describe the
            // same case.
            insert("INSERT INTO T_HYODAI VALUES (?, 1, '東京地方裁判所立川支部御中', '令和', 4, '（ケ）', ?, '令和', 4, 5, 6, '山田', 0)",
                   {r, QString::number(r)});
            insert("INSERT INTO T_GROUP VALUES (?, 10, 30000000, '立川市')", {r});
            // The amounts agree with each other: 200000 × 0.95 × 100.5 = 19095000. Only parcel 20
            // points to the standard lot, node 15; the other two hold 0.
            for (int parcel = 20; parcel <= 22; ++parcel)
                insert("INSERT INTO T_TOTI VALUES (?, ?, '立川市曙町', '100番', 200000, 0.95, 100.5, 19095000, ?)", {r, parcel, parcel == 20 ? 15 : 0});
            insert("INSERT INTO T_TATE VALUES (?, 30, '立川市曙町', '居宅', '木造', 0, 0.5, 5000000)", {r});
            insert("INSERT INTO T_SETUMEN VALUES (?, 10, 1, '市道', 6, '42条1項1号')", {r});
            insert("INSERT INTO T_KANI VALUES (?, 10, '第一種住居地域', 60)", {r});
            insert("INSERT INTO T_YUKAMEN VALUES (?, 30, 0, 1), (?, 30, 0, 2)", {r, r});
            insert("INSERT INTO T_HYOJUN VALUES (?, ?, 15, '標準地', 200000)", {r, r});
            // Each report uses four codes out of its own ten, so they stay unique: report 1 takes
            // 30 and 31 for parcel 20, 32 and 33 for parcel 22, and report 2 begins at 40.
            for (int parcel : {20, 22})
                insert("INSERT INTO T_KOBETU VALUES (?, ?, ?, 1, 1, '街路条件', 0.95), (?, ?, ?, 1, 2, '画地条件', 1.0)",
                       {r * 10 + parcel, r, parcel, r * 10 + parcel + 1, r, parcel});
            // Two codes per report without overlap: report 1 takes 2 and 3, report 2 takes 4 and
            // 5.
            insert("INSERT INTO T_KENTIKU VALUES (?, ?, 30, 1, '平成', 10, 22), (?, ?, 30, 2, '平成', 20, 15)", {r * 2, r, r * 2 + 1, r});
            insert("INSERT INTO T_SHUEKI VALUES (?, ?, 30, 1, 1000000)", {r, r});
        }
        db->exec(QStringLiteral("COMMIT"));
        return file;
    }();
    return path;
}

// What the bare side reads for each report. T_PROPATY is absent because it is read once as a
// whole. T_MAN and T_SIKITI get no rows in SourceFile, but their queries still run and cost time.
const char *const kReadTables[] = {"T_TREE",    "T_HYODAI", "T_GROUP",  "T_TOTI",    "T_TATE",   "T_MAN",   "T_SETUMEN",
                                   "T_KANI",    "T_YUKAMEN", "T_HYOJUN", "T_KOBETU", "T_KENTIKU", "T_SIKITI", "T_SHUEKI"};

void throughImport(benchmark::State &state) {
    // Fetched before the loop, so building the source file at the first call is not timed.
    const QString source = SourceFile();
    for (auto _ : state) {
        state.PauseTiming();
        const QString folder = FreshDataFolder();
        state.ResumeTiming();
        AppraisalImportJob job;
        QList<AppraisalReport> reports;
        AppraisalImportJob::Outcome outcome;
        // The steps run in this order and stop at the first failure. The count is compared as
        // well, so that an import that skipped reports does not pass for a fast one.
        if (!job.OpenSource(source) || !job.ListReports(&reports) || !job.Import(folder, reports, {}, &outcome) ||
            outcome.imported != kReports) {
            state.SkipWithError("the import failed");
            break;
        }
        state.PauseTiming();
        RemoveDataFolder(folder);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kReports);
}

void bareInserts(benchmark::State &state) {
    const QString sourcePath = SourceFile();
    for (auto _ : state) {
        state.PauseTiming();
        const QString folder = FreshDataFolder();
        state.ResumeTiming();
        // Opening the databases lies inside the timed part, as OpenSource does on the other side.
        auto source = SqliteDatabase::open(sourcePath, SqliteDatabase::Mode::ReadOnly);
        auto db = SqliteDatabase::open(folder + QStringLiteral("QvHyoka.mdb"), SqliteDatabase::Mode::ReadWrite);
        // The list: every report, its header node and header.
        SqliteStatement list = source->prepare(QStringLiteral("SELECT F_CODE, F_KEY, F_FOLDER, F_UPDATE, F_DELETE FROM T_PROPATY"));
        QList<qint64> reports;
        while (list.step()) reports.append(list.integer(0));
        qint64 code = 0;
        // The pass for the list reads the header tables of every report; the main loop reads them
        // again, since kReadTables begins with the same two.
        for (qint64 r : reports) {
            for (const char *table : {"T_TREE", "T_HYODAI"}) {
                SqliteStatement read = source->cached(QStringLiteral("SELECT * FROM %1 WHERE F_LINK_CODE=?").arg(QString::fromLatin1(table)));
                read.bind(r);
                while (read.step()) benchmark::DoNotOptimize(read.value(0));
            }
        }
        for (qint64 r : reports) {
            // The source rows of a report are read in full, every column, before the transaction
            // on the target begins.
            for (const char *table : kReadTables) {
                SqliteStatement read = source->cached(QStringLiteral("SELECT * FROM %1 WHERE F_LINK_CODE=?").arg(QString::fromLatin1(table)));
                read.bind(r);
                while (read.step())
                    for (int column = 0; column < read.columnCount(); ++column) benchmark::DoNotOptimize(read.value(column));
            }
            // Runs 1, 2, 3 and so on in the fresh folder, and serves as the key in each table that
            // gets one row per case.
            ++code;
            // One commit per case is part of the work being compared; a single transaction around
            // the loop would make this side much cheaper than what the import has to do.
            db->exec(QStringLiteral("BEGIN"));
            auto insert = [&db](const char *sql, const QVariantList &values) {
                SqliteStatement statement = db->cached(QString::fromLatin1(sql));
                for (const QVariant &value : values) statement.bind(value);
                statement.exec();
            };
            insert("INSERT INTO T_JIKEN (F_CODE, F_SAIBAN, F_SIBU, F_JIKEN_NENGO, F_JIKEN_NEN, F_JIKEN_KIGO, F_JIKEN_NO, F_JIKEN_YYYY, "
                   "F_HYOKA_NENGO, F_HYOKA_NEN, F_HYOKA_TUKI, F_HYOKA_HI, F_HYOKA_YYYYMMDD) "
                   "VALUES (?, '東京地方裁判所', '立川支部', '令和', 4, '（ケ）', ?, 2022, '令和', 4, 5, 6, '2022/05/06')",
                   {code, QString::number(r)});
            insert("INSERT INTO T_BAIKYAKU (F_CODE, F_LINK_CODE, F_GROUP, F_TANTO_NAME, F_IKKATU_KAKAKU, F_OAZA, F_TIBAN) "
                   "VALUES (?, ?, 'A', '山田', 30000000, '立川市曙町', '100番')",
                   {code, code});
            insert("INSERT INTO T_HYOJUN (F_CODE, F_LINK_CODE, F_GROUP_CODE, F_BUKKEN_NO, F_JIREI_NAME1, F_HYOJUN_KAKAKU, F_OLD_CODE) "
                   "VALUES (?, ?, ?, '標1', '標準地', 200000, 15)",
                   {code, code, code});
            // Three rows stand for four source nodes, because the two parcels of lot 100 count as
            // one. Case 1 takes codes 3 to 5 and case 2 takes 6 to 8; the last of each three is
            // the building, with type 3.
            for (int property = 0; property < 3; ++property)
                insert("INSERT INTO T_BUKKEN (F_CODE, F_LINK_CODE, F_GROUP_CODE, F_BUKKEN_NO, F_BUKKEN_TYPE, F_TISEKI_CALC, F_KISO_KAKAKU) "
                       "VALUES (?, ?, ?, ?, ?, 100.5, 19095000)",
                       {code * 3 + property, code, code, QString::number(property + 1), property == 2 ? 3 : 2});
            // Four codes per case, 4 to 7 for case 1. All four lines hang on the case's first
            // property, code * 3.
            for (int line = 0; line < 4; ++line)
                insert("INSERT INTO T_KOBETU (F_CODE, F_LINK_CODE, F_BUKKEN_CODE, F_KAKUSA_KBN, F_ROW, F_YOIN_JOKEN, F_KAKUSA) "
                       "VALUES (?, ?, ?, 1, ?, '街路条件', '0.95')",
                       {code * 4 + line, code, code * 3, line});
            // Both lines belong to the building, code * 3 + 2: for case 1, rows 2 and 3 point to
            // property 5.
            for (int line = 0; line < 2; ++line)
                insert("INSERT INTO T_KENTIKU (F_CODE, F_LINK_CODE, F_BUKKEN_CODE, F_ROW, F_DATE_TYPE, F_KEN_NENGO, F_KEN_NEN, F_HON_ZEN_NEN) "
                       "VALUES (?, ?, ?, ?, '新築', '平成', 10, 22)",
                       {code * 2 + line, code, code * 3 + 2, line + 1});
            insert("INSERT INTO T_SHUEKI (F_CODE, F_LINK_CODE, F_GROUP_CODE, F_BUKKEN_NO, F_HYOKA_KBN, F_SHUEKI_KAKAKU) "
                   "VALUES (?, ?, ?, '1', 1, 1000000)",
                   {code, code, code});
            // Matches the single income row inserted just before, within the same transaction.
            insert("UPDATE T_BAIKYAKU SET F_SHUEKI_COUNT=1 WHERE F_CODE=?", {code});
            db->exec(QStringLiteral("COMMIT"));
        }
        // Closes the target while the clock still runs, so that closing is counted, and before its
        // folder is removed.
        db.reset();
        state.PauseTiming();
        RemoveDataFolder(folder);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kReports);
}

}  // namespace

// The import comes first and the bare work second. The ratio means something only while both write
// comparable rows, so a change to the source reports needs a matching change in bareInserts.
QUORVEL_BENCH_RATIO(appraisal_import, (RatioOptions{3, benchmark::kMillisecond}), throughImport, bareInserts);
