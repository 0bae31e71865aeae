/*
 * Runs the command line in a temporary application folder per test and checks exit code, printed
 * text and the files left behind. Exit code 2 stands for wrong usage, 1 for a failure and 0 for
 * success. The exchange tests generate cases, send them through export, import or merge, and
 * compare the databases with helpers that read them by SQL instead of through the commands.
 * Databases opened for writing sit in their own blocks, so they are closed before a command or a
 * raw file access touches the same file.
 */
#include "GenerateCommand.h"
#include "analysis/AnalysisListCommand.h"
#include "app/QuorvelCli.h"
#include "exchange/AppraisalSourceBuilder.h"
#include "exchange/CaseCopyJob.h"
#include "exchange/ExchangeCommands.h"
#include "exchange/ImportAppraisalCommand.h"
#include "support/TestAppFolder.h"

#include "data/MduDBCom.h"
#include "foundation/Cp932.h"
#include "masters/clsMstInfo.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include "support/CliRun.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// Hands RunCli the six commands that live outside the core command line. The words init,
// create-folder, check and compact work without being listed here.
CliRun run(const TestAppFolder &folder, const QStringList &words) {
    return RunCli(folder, words,
                  {{QStringLiteral("list"), AnalysisListCommand()}, {QStringLiteral("import-appraisal"), ImportAppraisalCommand()},
                                    {QStringLiteral("generate"), GenerateCommand()}, {QStringLiteral("export"), ExportCasesCommand()},
                                    {QStringLiteral("import"), ImportCasesCommand()}, {QStringLiteral("merge"), MergeCasesCommand()}});
}

TEST(QuorvelCli, CreatesChecksAndCompactsADataFolder) {
    TestAppFolder folder;
    EXPECT_EQ(run(folder, {"init"}).code, 0);
    EXPECT_TRUE(QFile::exists(folder.file(QStringLiteral("Mst/QvMST.mdb"))));

    // The number is padded to four digits for the directory name: 7 becomes Dat/0007.
    CliRun created = run(folder, {"create-folder", "7"});
    ASSERT_EQ(created.code, 0) << created.err.toStdString();
    EXPECT_TRUE(QFile::exists(folder.file(QStringLiteral("Dat/0007/QvHyoka.mdb"))));

    CliRun checked = run(folder, {"check", "7"});
    EXPECT_EQ(checked.code, 0) << checked.err.toStdString();
    EXPECT_TRUE(checked.out.contains(QStringLiteral("QvHyoka.mdb (H): ok"))) << checked.out.toStdString();
    EXPECT_TRUE(checked.out.contains(QStringLiteral("  T_JIKEN 0")));
    EXPECT_TRUE(checked.out.contains(QStringLiteral("  version 2026.12.0")));

    // check takes a path as well as a number. Dat itself holds the catalogue of data folders,
    // whose T_TITLE has one row after the one folder created above.
    CliRun catalogue = run(folder, {"check", folder.file(QStringLiteral("Dat"))});
    EXPECT_TRUE(catalogue.out.contains(QStringLiteral("  T_TITLE 1"))) << catalogue.out.toStdString();
    EXPECT_EQ(run(folder, {"check", folder.file(QStringLiteral("Mst"))}).code, 0);
    EXPECT_EQ(run(folder, {"compact", "7"}).code, 0);
}

TEST(QuorvelCli, FailuresExitNonZeroWithAMessage) {
    TestAppFolder folder;
    // Missing or unknown words are usage errors with code 2. A word in the right place that names
    // no usable folder, such as 0, x or the folder 12 that was never created, fails with code 1.
    const struct {
        QStringList words;
        int code;
    } cases[] = {
        {{}, 2}, {{"frobnicate"}, 2}, {{"check"}, 2}, {{"create-folder", "0"}, 1}, {{"create-folder", "x"}, 1},
        {{"check", "/no/such/folder"}, 1}, {{"check", "12"}, 1},
    };
    for (const auto &c : cases) {
        CliRun result = run(folder, c.words);
        EXPECT_EQ(result.code, c.code) << c.words.join(u' ').toStdString();
        EXPECT_FALSE(result.err.isEmpty()) << c.words.join(u' ').toStdString();
    }
    // The folder has a database file by name, but its content has no SQLite header, so check has
    // to fail and not treat it as a new file.
    folder.writeFile(QStringLiteral("Dat/0005/QvHyoka.mdb"), "not a database at all");
    CliRun broken = run(folder, {"check", "5"});
    EXPECT_EQ(broken.code, 1);
}

// check reads without changing anything and fails on any fault of a file; compact repairs a
// damaged file, prints what it kept and fails when rows were lost.
TEST(QuorvelCli, CheckFindsIncompleteAndDamagedFilesAndCompactRescuesThem) {
    TestAppFolder folder;
    ASSERT_EQ(run(folder, {"create-folder", "3"}).code, 0);
    const QString data = QStringLiteral("Dat/0003/");

    // SQLite accepts a file of zero bytes as an empty database, so check has to report this case
    // itself.
    folder.writeFile(data + QStringLiteral("Options.mdb"), QByteArray());
    CliRun empty = run(folder, {"check", "3"});
    EXPECT_EQ(empty.code, 1);
    EXPECT_TRUE(empty.out.contains(QStringLiteral("Options.mdb (O): EMPTY"))) << empty.out.toStdString();
    // The size stays 0, which shows that check did not turn the file into a database by opening
    // it.
    EXPECT_EQ(QFileInfo(folder.file(data + QStringLiteral("Options.mdb"))).size(), 0);
    // Removed so that the faults found from here on come from QvHyoka.mdb alone.
    QFile::remove(folder.file(data + QStringLiteral("Options.mdb")));

    {
        // The block closes the connection, so the change is complete in the file before check
        // opens it and before its bytes are read directly.
        DatabasePtr db;
        ASSERT_TRUE(OpenDatabaseFile(db, folder.file(data + QStringLiteral("QvHyoka.mdb")), false));
        // Two preparations in one go: a dropped column for the INCOMPLETE report, and 2000 rows of
        // 400 hex digits each. That is about 800,000 bytes or some 195 pages of 4096, so the
        // middle of the file is sure to hold rows of T_BUKKEN.
        ASSERT_TRUE(db->exec(QStringLiteral(
            "ALTER TABLE T_JIKEN DROP COLUMN F_INPUT_CHK;"
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i+1 FROM n WHERE i<2000) "
            "INSERT INTO T_BUKKEN (F_CODE, F_TOKKI) SELECT i, hex(randomblob(200)) FROM n;")));
    }
    CliRun incomplete = run(folder, {"check", "3"});
    EXPECT_EQ(incomplete.code, 1);
    EXPECT_TRUE(incomplete.out.contains(QStringLiteral("QvHyoka.mdb (H): INCOMPLETE\n  missing T_JIKEN: no column F_INPUT_CHK")))
        << incomplete.out.toStdString();

    QByteArray bytes = folder.readFile(data + QStringLiteral("QvHyoka.mdb"));
    // Overwrites exactly one page in the middle. Dividing and multiplying by 4096 rounds down to a
    // page start: a file of 823,296 bytes has its half at 411,648, which gives offset 409,600. The
    // length stays the same, so only the content is damaged.
    bytes.replace(bytes.size() / 2 / 4096 * 4096, 4096, QByteArray(4096, '\xAB'));
    folder.writeFile(data + QStringLiteral("QvHyoka.mdb"), bytes);
    CliRun damaged = run(folder, {"check", "3"});
    EXPECT_EQ(damaged.code, 1);
    EXPECT_TRUE(damaged.out.contains(QStringLiteral("QvHyoka.mdb (H): DAMAGED"))) << damaged.out.toStdString();
    // The figures check prints are a trial: how many rows a rescue would keep and how many it
    // would lose.
    const QRegularExpression figures(QStringLiteral("T_BUKKEN rescued (\\d+) unreadable (\\d+)"));
    const QRegularExpressionMatch trial = figures.match(damaged.out);
    ASSERT_TRUE(trial.hasMatch()) << damaged.out.toStdString();
    EXPECT_GT(trial.captured(2).toInt(), 0);
    // Rescued and unreadable rows have to add up to the 2000 inserted, so no row may vanish
    // without being counted.
    EXPECT_EQ(trial.captured(1).toInt() + trial.captured(2).toInt(), 2000);
    // Even after the trial rescue the damaged file is unchanged, byte for byte.
    EXPECT_EQ(folder.readFile(data + QStringLiteral("QvHyoka.mdb")), bytes);

    CliRun compacted = run(folder, {"compact", "3"});
    // The rescue itself works, but rows were lost, and that alone makes the exit code 1.
    EXPECT_EQ(compacted.code, 1);
    EXPECT_TRUE(compacted.out.contains(QStringLiteral("(DAMAGED: rescued, the original is kept as QvHyoka.mdb.damaged000)")))
        << compacted.out.toStdString();
    // compact has to report the very line that check announced, with the same two figures.
    EXPECT_TRUE(compacted.out.contains(trial.captured(0))) << compacted.out.toStdString();
    // The damaged file is kept under a new name with its bytes unchanged, so another attempt at it
    // remains possible.
    EXPECT_EQ(folder.readFile(data + QStringLiteral("QvHyoka.mdb.damaged000")), bytes);
}

// What a command printed after the line naming the application folder.
QString Printed(const CliRun &run) {
    // section with start 1 returns all that follows the first line break. Output without the
    // folder line is returned whole.
    return run.out.startsWith(QStringLiteral("application folder: ")) ? run.out.section(u'\n', 1) : run.out;
}

// The cross-table screens from the command line: the table as the screen shows it, the list of
// one cell (titles with an apostrophe), and the screen's warnings with exit code 1.
TEST(QuorvelCli, ListsTheCrossTablesAndTheSaleGroupsOfACell) {
    TestAppFolder folder;
    ASSERT_EQ(run(folder, {"create-folder", "1"}).code, 0);
    {
        // Both connections close at the end of the block, before the first list command runs.
        DatabasePtr cases, masters;
        ASSERT_TRUE(OpenDatabaseFile(cases, folder.file(QStringLiteral("Dat/0001/QvHyoka.mdb")), false));
        // Three sale groups: two 戸建住宅 of case 1 at 本庁 and one マンション of case 2 at O'Hara. The
        // doubled apostrophes are SQL's way of writing one. The prices 25, 5 and 30 million are
        // chosen for the price bands further down.
        ASSERT_TRUE(cases->exec(QStringLiteral(
            "INSERT INTO T_JIKEN (F_CODE, F_SAIBAN, F_SIBU, F_JIKEN_NENGO, F_JIKEN_NEN, F_JIKEN_KIGO, F_JIKEN_NO) VALUES "
            "(1, '東京地方裁判所', '本庁', '令和', 5, '（ケ）', '100'), (2, '東京地方裁判所', 'O''Hara', '令和', 5, '（ケ）', '200');"
            "INSERT INTO T_BAIKYAKU (F_CODE, F_LINK_CODE, F_GROUP, F_BKN_SHURUI, F_BAIKYAKU_KBN, F_IKKATU_KAKAKU, F_TANTO_NAME) VALUES "
            "(11, 1, 'A', '戸建住宅', '売却', 25000000, '山田'), (12, 1, 'B', '戸建住宅', '不売', 5000000, '山田'), "
            "(13, 2, 'A', 'マンション', '売却', 30000000, 'O''Brien')")));
        ASSERT_TRUE(OpenDatabaseFile(masters, folder.file(QStringLiteral("Mst/QvMST.mdb")), false));
        // The branches are added to the master under 支部; the table below has one column for each
        // of them.
        for (const char *branch : {"本庁", "O'Hara"}) ASSERT_TRUE(MstInfo().AddMst(masters.get(), QStringLiteral("支部"), 0, QString::fromUtf8(branch)));
    }
    const QStringList byBranch = {"list", "frmS20", "--row-item", "物件の種類", "--column-item", "本庁・支部"};
    CliRun table = run(folder, byBranch + QStringList{"--table"});
    ASSERT_EQ(table.code, 0) << table.err.toStdString();
    const QStringList lines = Printed(table).split(u'\n', Qt::SkipEmptyParts);
    // A header, nine kinds and the total. Kinds without sale groups are printed too, since a row
    // of a title and tabs is not an empty part.
    ASSERT_EQ(lines.size(), 11) << table.out.toStdString();
    EXPECT_EQ(lines[0], QStringLiteral("\t本庁\tO'Hara\t合計"));
    // A count of zero is printed as nothing, so the O'Hara column is blank between its two tabs.
    EXPECT_EQ(lines[5], QStringLiteral("戸建住宅\t2\t\t2"));
    EXPECT_EQ(lines[7], QStringLiteral("マンション\t\t1\t1"));
    EXPECT_EQ(lines[10], QStringLiteral("合計\t2\t1\t3"));
    // Without items the screen's first two: kinds down, types across.
    EXPECT_TRUE(Printed(run(folder, {"list", "frmS20", "--table"})).startsWith(QStringLiteral("\t更地\t建付地\t")));

    CliRun cell = run(folder, byBranch + QStringList{"--row", "マンション", "--column", "O'Hara"});
    ASSERT_EQ(cell.code, 0) << cell.err.toStdString();
    // Only the third sale group lies in this cell. The apostrophe in the title must not break the
    // query behind it.
    EXPECT_EQ(Printed(cell).count(u'\n'), 1) << cell.out.toStdString();
    EXPECT_TRUE(Printed(cell).startsWith(QStringLiteral("O'Hara\t"))) << cell.out.toStdString();
    CliRun column = run(folder, byBranch + QStringList{"--column", "本庁"});
    // Without a row the whole column is listed, here both groups at 本庁.
    EXPECT_EQ(Printed(column).count(u'\n'), 2) << column.out.toStdString();

    const QString csv = folder.file(QStringLiteral("table.csv"));
    // Six bands give six rows: the first number is the limit of the band below it, the other five
    // are lower limits. 5,000,000 falls under 10,000,000, 25,000,000 into the band from
    // 20,000,000, and 30,000,000 exactly into the one that starts there.
    CliRun bands = run(folder, {"list", "frmS30", "--row-item", "評価額階層別", "--bands", "10000000,10000000,20000000,30000000,50000000,100000000",
                                "--table", "--csv", csv});
    ASSERT_EQ(bands.code, 0) << bands.err.toStdString();
    // The CSV file is written in code page 932 with CRLF line ends, so it is decoded before it is
    // split.
    const QStringList rows = Cp932::decode(folder.readFile(QStringLiteral("table.csv"))).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    ASSERT_EQ(rows.size(), 8);
    EXPECT_EQ(rows[0], QStringLiteral("\"\",\"売却\",\"不売\",\"合計\",\"売却率(％)\",\"取下\",\"延期\",\"未処理\",\"合計\""));
    EXPECT_EQ(rows[1], QStringLiteral("\"10,000,000円未満\",,1,1,,,,,1"));
    EXPECT_EQ(rows[3], QStringLiteral("\"20,000,000円以上\",1,,1,100.0,,,,1"));
    EXPECT_EQ(rows[4], QStringLiteral("\"30,000,000円以上\",1,,1,100.0,,,,1"));
    EXPECT_EQ(rows[5], QStringLiteral("\"50,000,000円以上\",,,,,,,,"));
    // The rate is sold against sold plus unsold: 2 of 3 gives 66.7. In the first band, where
    // nothing was sold, the rate stays blank.
    EXPECT_EQ(rows[7], QStringLiteral("\"合計\",2,1,3,66.7,,,,3"));

    // The refusals with code 1 carry the screen's own Japanese warning, those with code 2 the
    // command line's message about options that do not fit. Neither may print any part of a table.
    const struct {
        QStringList words;
        int code;
        const char *message;
    } refused[] = {
        {{"list", "frmS20", "--row-item", "担当者", "--column-item", "担当者"}, 1, "列項目と行項目に同じものは指定できません。"},
        {{"list", "frmS30", "--row-item", "担当者"}, 1, "列項目が指定されていません。"},
        {{"list", "frmS30", "--row", "山林"}, 1, "列項目／行項目が指定されていません。"},
        {{"list", "frmS30", "--column", "売却率(％)"}, 1, "列項目／行項目が指定されていません。"},
        {{"list", "frmS30", "--bands", "1,2,3"}, 2, "cannot use"},
        {{"list", "frmS30", "--column-item", "担当者"}, 2, "cannot use"},
        {{"list", "frmB10", "--table"}, 2, "cannot use"},
    };
    for (const auto &r : refused) {
        CliRun result = run(folder, r.words);
        EXPECT_EQ(result.code, r.code) << r.words.join(u' ').toStdString();
        EXPECT_TRUE(result.err.contains(QString::fromUtf8(r.message))) << result.err.toStdString();
        EXPECT_TRUE(Printed(result).isEmpty()) << result.out.toStdString();
    }
}

// Reports of the appraisal-report system's database into a data folder: a case-number range
// (full-width digits, no upper bound), an import again replacing its case, a missing source.
TEST(QuorvelCli, ImportsTheReportsOfAnAppraisalDatabase) {
    TestAppFolder folder;
    ASSERT_EQ(run(folder, {"init"}).code, 0);
    ASSERT_EQ(run(folder, {"create-folder", "2"}).code, 0);
    const QString source = folder.file(QStringLiteral("Sorvat/QvHyoka.mdb"));
    // SQLite creates a missing file but not a missing directory.
    QDir().mkpath(QFileInfo(source).absolutePath());
    {
        // The builder is gone by the end of the block, before the import reads its file.
        AppraisalSourceBuilder builder(source);
        for (const auto &[report, number] : {std::pair{1, "5"}, std::pair{2, "15"}}) {
            builder.report(report, {{"F_SAIBAN_NAME", QStringLiteral("東京地方裁判所")}, {"F_JIKEN_NENGO", QStringLiteral("令和")},
                                    {"F_JIKEN_NEN", 4}, {"F_JIKEN_KIGO", QStringLiteral("（ケ）")}, {"F_JIKEN_NO", QString::fromLatin1(number)}});
            builder.node(report, 10, 1, QStringLiteral("A"));
            // Node 20 hangs under node 10, the group, by both its group and its parent number, and
            // the T_TOTI row added next belongs to node 20.
            builder.node(report, 20, 2, QStringLiteral("1"), {{"F_GROUP_NO", 10}, {"F_PARENT_NO", 10}});
            builder.of(QStringLiteral("T_TOTI"), report, 20, {{"F_TISEKI_CALC", 100}});
        }
    }
    const QString cases = folder.file(QStringLiteral("Dat/0002/QvHyoka.mdb"));
    // Opens the database anew on each call, so it sees what the last command wrote. The order is
    // that of texts, which puts "15" before "5".
    auto numbers = [&cases] {
        QStringList found;
        auto db = SqliteDatabase::open(cases, SqliteDatabase::Mode::ReadOnly);
        SqliteStatement query = db->prepare(QStringLiteral("SELECT F_JIKEN_NO FROM T_JIKEN ORDER BY F_JIKEN_NO"));
        while (query.step()) found.append(query.text(0));
        return found;
    };
    // The source is given as a directory here and as the file itself in the next import. Number 5
    // lies below 10, so only the report with number 15 comes in.
    CliRun ranged = run(folder, {"import-appraisal", QFileInfo(source).absolutePath(), "--folder", "2", "--from", "１０", "--to", "0"});
    ASSERT_EQ(ranged.code, 0) << ranged.err.toStdString();
    EXPECT_TRUE(ranged.out.contains(QStringLiteral("1 cases imported"))) << ranged.out.toStdString();
    EXPECT_EQ(numbers(), QStringList{QStringLiteral("15")});
    CliRun all = run(folder, {"import-appraisal", source, "--folder", "2"});
    ASSERT_EQ(all.code, 0) << all.err.toStdString();
    // Two numbers and not three: case 15 from the first import was replaced, not added again.
    EXPECT_EQ(numbers(), (QStringList{QStringLiteral("15"), QStringLiteral("5")}));

    CliRun missing = run(folder, {"import-appraisal", folder.file(QStringLiteral("nowhere")), "--folder", "2"});
    EXPECT_EQ(missing.code, 1);
    EXPECT_FALSE(missing.err.isEmpty());
    // An option without its value is a usage error, unlike the missing source above.
    EXPECT_EQ(run(folder, {"import-appraisal", source, "--folder"}).code, 2);
}

// The eight case tables of a folder as a copy must carry them whatever codes it gives: every row
// without its codes, with the key of its case and the rows it refers to named by their own
// numbers. Empty texts, nulls and zeros read alike, and texts without their line breaks and
// trailing blanks, as the CSV set writes them.
QStringList CaseContents(const QString &folder) {
    // Each reference is a subquery on the row of the outer table, which is named t throughout. It
    // turns a code that a copy changes into something a copy must keep, here the court, branch and
    // case number joined into one text.
    const QString caseKey = QStringLiteral(
        "(SELECT printf('%s|%s|%s%s%s%s', F_SAIBAN, F_SIBU, F_JIKEN_NENGO, F_JIKEN_NEN, F_JIKEN_KIGO, F_JIKEN_NO) FROM T_JIKEN j "
        "WHERE j.F_CODE=t.F_LINK_CODE)");
    const QString group = QStringLiteral("(SELECT F_GROUP FROM T_BAIKYAKU g WHERE g.F_CODE=t.F_GROUP_CODE)");
    const QString property = QStringLiteral("(SELECT printf('%s-%s-%s', F_BUKKEN_NO, F_EDA_NO, F_ROW) FROM T_BUKKEN b WHERE b.F_CODE=t.F_BUKKEN_CODE)");
    // A table without an entry here would not be compared at all. T_JIKEN needs no reference
    // because its own columns already form the case key.
    const struct {
        const char *table;
        QStringList references;
    } tables[] = {
        {"T_JIKEN", {}},
        {"T_BAIKYAKU", {caseKey}},
        {"T_HYOJUN", {caseKey, group}},
        {"T_BUKKEN", {caseKey, group, QStringLiteral("(SELECT F_BUKKEN_NO FROM T_HYOJUN h WHERE h.F_CODE=t.F_HYOJUN_CODE)")}},
        {"T_KOBETU", {caseKey, property}},
        {"T_KENTIKU", {caseKey, property}},
        {"T_SHUEKI", {caseKey, group}},
        {"T_SIKITI", {caseKey, property, QStringLiteral("(SELECT F_BUKKEN_NO FROM T_BUKKEN b WHERE b.F_CODE=t.F_SANSHO_BUKKEN_CODE)")}},
    };
    // These columns are skipped by name, since their values are codes. The subqueries above come
    // back under other column names and so stay in the comparison.
    const QStringList codes = {"F_CODE",        "F_LINK_CODE",          "F_GROUP_CODE", "F_BUKKEN_CODE",
                               "F_HYOJUN_CODE", "F_SANSHO_BUKKEN_CODE", "F_OLD_CODE",   "F_TOTI_BUKKEN_CODES"};
    QStringList rows;
    DatabasePtr db = SqliteDatabase::open(folder + QStringLiteral("QvHyoka.mdb"), SqliteDatabase::Mode::ReadOnly);
    if (!db) return {QStringLiteral("no database in ") + folder};
    for (const auto &table : tables) {
        // The references come first, followed by the table's own columns; without references the
        // first place is left blank.
        SqliteStatement query = db->prepare(
            QStringLiteral("SELECT %1 t.* FROM %2 t").arg(table.references.isEmpty() ? QString() : table.references.join(u',') + u',', QLatin1String(table.table)));
        while (query.step()) {
            QString row = QLatin1String(table.table);
            for (int column = 0; column < query.columnCount(); ++column) {
                if (codes.contains(query.columnName(column))) continue;
                const QVariant value = query.value(column);
                // The separator is written for empty values too, so a value that moved to another
                // column still makes a difference.
                row += u'|';
                if (value.typeId() == QMetaType::Double || value.typeId() == QMetaType::LongLong) {
                    // A zero adds nothing and so reads like a null or an empty text. Other numbers
                    // are written with 15 significant digits, which hides differences in the last
                    // bits of a double.
                    if (value.toDouble() != 0) row += QString::number(value.toDouble(), 'g', 15);
                } else {
                    QString text = value.toString().remove(u'\r').remove(u'\n');
                    while (text.endsWith(u' ')) text.chop(1);
                    row += text;
                }
            }
            rows.append(row);
        }
    }
    // New codes may change the order in which rows are read, so the rows are compared sorted.
    // Equal rows stay in as often as they occur.
    rows.sort();
    return rows;
}

// The first row of each list that the other lacks.
QString FirstDifference(const QStringList &expected, const QStringList &actual) {
    // Compares position by position: for a, b, c against a, c it reports b and c. If one list is
    // just the beginning of the other, the two row counts are given instead.
    for (qsizetype row = 0; row < std::min(expected.size(), actual.size()); ++row)
        if (expected.at(row) != actual.at(row)) return QStringLiteral("expected %1\nactual   %2").arg(expected.at(row), actual.at(row));
    return QStringLiteral("%1 rows expected, %2 found").arg(expected.size()).arg(actual.size());
}

// The case codes in the first column of an exported T_JIKEN.csv.
QList<qint32> ExportedCaseCodes(const QString &dir) {
    // Each case takes one line because the set writes texts without line breaks, so splitting at
    // the line feed is enough. A file that cannot be opened gives an empty list.
    QFile file(dir + QStringLiteral("/T_JIKEN.csv"));
    QList<qint32> codes;
    if (!file.open(QIODevice::ReadOnly)) return codes;
    for (const QByteArray &line : file.readAll().split('\n'))
        if (!line.trimmed().isEmpty()) codes.append(line.left(line.indexOf(',')).toInt());
    // Brought into the order of CaseCodesWhere, so that the two lists can be compared directly.
    std::sort(codes.begin(), codes.end());
    return codes;
}

// The condition is put into the SQL as it stands and may use j for the case and g for its sale
// groups. The left join keeps cases without any sale group, DISTINCT lists a case with several
// groups once, and the condition 1 selects all cases.
QList<qint32> CaseCodesWhere(const QString &folder, const QString &condition) {
    DatabasePtr db = SqliteDatabase::open(folder + QStringLiteral("QvHyoka.mdb"), SqliteDatabase::Mode::ReadOnly);
    SqliteStatement query = db->prepare(QStringLiteral("SELECT DISTINCT j.F_CODE FROM T_JIKEN j LEFT JOIN T_BAIKYAKU g ON g.F_LINK_CODE=j.F_CODE "
                                                       "WHERE %1 ORDER BY j.F_CODE")
                                            .arg(condition));
    QList<qint32> codes;
    while (query.step()) codes.append(qint32(query.integer(0)));
    return codes;
}

// A generated folder written out as a CSV set and read into an empty folder arrives whole, every
// row with new codes and its references intact; the conditions choose the cases the search would.
TEST(QuorvelCli, ExportsCasesAsACsvSetAndImportsThemIntoAnEmptyFolder) {
    TestAppFolder folder;
    ASSERT_EQ(run(folder, {"generate", "1", "--cases", "40"}).code, 0);
    const QString source = folder.file(QStringLiteral("Dat/0001/"));
    const QString dir = folder.file(QStringLiteral("out/set"));

    CliRun exported = run(folder, {"export", "1", dir});
    ASSERT_EQ(exported.code, 0) << exported.err.toStdString();
    EXPECT_TRUE(Printed(exported).endsWith(QStringLiteral("40 cases exported to %1/\n").arg(dir))) << exported.out.toStdString();
    // Forty lines come before the closing line with the count.
    EXPECT_EQ(Printed(exported).count(u'\n'), 41);
    // One file for each of the eight case tables that CaseContents compares.
    EXPECT_EQ(QDir(dir).entryList({QStringLiteral("*.csv")}, QDir::Files).size(), 8);

    // The folder 2 does not exist yet; import creates it.
    CliRun imported = run(folder, {"import", dir, "2"});
    ASSERT_EQ(imported.code, 0) << imported.err.toStdString();
    EXPECT_TRUE(Printed(imported).endsWith(QStringLiteral("40 cases imported into %1\n").arg(folder.file(QStringLiteral("Dat/0002/")))))
        << imported.out.toStdString();
    const QStringList original = CaseContents(source);
    // Makes sure that the comparison below runs over a real amount of data, as two nearly empty
    // folders would match as well.
    EXPECT_GT(original.size(), 400);
    const QStringList copied = CaseContents(folder.file(QStringLiteral("Dat/0002/")));
    EXPECT_EQ(copied, original) << "first rows that differ:\n" << FirstDifference(original, copied).toStdString();

    // Each condition against the cases that SQL over the same rows finds.
    DatabasePtr db = SqliteDatabase::open(source + QStringLiteral("QvHyoka.mdb"), SqliteDatabase::Mode::ReadOnly);
    // Court and number are taken from the eighth generated case, so both conditions are sure to
    // match something.
    SqliteStatement sample = db->prepare(QStringLiteral("SELECT F_SAIBAN, F_JIKEN_NO FROM T_JIKEN ORDER BY F_CODE LIMIT 1 OFFSET 7"));
    ASSERT_TRUE(sample.step());
    // Two characters from inside the name, 京地 for 東京地方裁判所, show that the court is searched for
    // anywhere in the text. The SQL condition below then reads LIKE '%京地%'.
    const QString court = sample.text(0).mid(1, 2), number = sample.text(1);
    // Each option set stands beside the SQL that has to find the same cases. 令和2 is 2020, and
    // incomplete dates are widened to the period they name: 平成30/4 as a lower bound becomes
    // 2018/04/01, 令和1 as an upper bound 2019/12/31. Kind and sale category have to hold for the
    // same sale group.
    const struct {
        QStringList options;
        QString condition;
    } narrowed[] = {
        {{"--court", court}, QStringLiteral("j.F_SAIBAN LIKE '%%1%'").arg(court)},
        {{"--number-from", number, "--number-to", number}, QStringLiteral("CAST(j.F_JIKEN_NO AS INTEGER)=%1").arg(number)},
        {{"--case-year-from", "令和2", "--case-year-to", "令和3"}, QStringLiteral("j.F_JIKEN_YYYY BETWEEN 2020 AND 2021")},
        {{"--kind", "マンション", "--sale-category", "不売,取下"}, QStringLiteral("g.F_BKN_SHURUI='マンション' AND g.F_BAIKYAKU_KBN IN ('不売','取下')")},
        {{"--appraisal-from", "平成30/4", "--appraisal-to", "令和1"},
         QStringLiteral("g.F_HYOKA_YYYYMMDD BETWEEN '2018/04/01' AND '2019/12/31'")},
    };
    for (const auto &n : narrowed) {
        const QString label = n.options.join(u' ');
        const QList<qint32> expected = CaseCodesWhere(source, n.condition);
        ASSERT_FALSE(expected.isEmpty()) << label.toStdString();
        // A condition that matched none or all of the 40 cases could not show that the options
        // choose anything.
        ASSERT_LT(expected.size(), 40) << label.toStdString();
        // Every round exports into the same directory, so a case left over from the previous set
        // would show in the codes read back.
        CliRun chosen = run(folder, QStringList{"export", "1", dir} + n.options);
        ASSERT_EQ(chosen.code, 0) << label.toStdString() << chosen.err.toStdString();
        EXPECT_EQ(ExportedCaseCodes(dir), expected) << label.toStdString();
    }
}

// A merge copies the chosen cases; one folder named twice, by number or by path, is refused
// before anything is read, and its database is left byte for byte.
TEST(QuorvelCli, MergesChosenCasesAndRefusesOneFolderForBoth) {
    TestAppFolder folder;
    ASSERT_EQ(run(folder, {"generate", "1", "--cases", "12"}).code, 0);
    const QString database = QStringLiteral("Dat/0001/QvHyoka.mdb");
    const QByteArray before = folder.readFile(database);
    // The same folder once by its number and once by its path without a closing slash, so
    // comparing the two words alone would not catch it.
    for (const QString &same : {QStringLiteral("1"), folder.file(QStringLiteral("Dat/0001"))}) {
        CliRun refused = run(folder, {"merge", "1", same});
        EXPECT_EQ(refused.code, 1);
        EXPECT_TRUE(refused.err.contains(CaseCopyJob::kSameFolderMessage)) << refused.err.toStdString();
        EXPECT_TRUE(Printed(refused).isEmpty()) << refused.out.toStdString();
        EXPECT_EQ(folder.readFile(database), before);
    }

    const QString source = folder.file(QStringLiteral("Dat/0001/")), destination = folder.file(QStringLiteral("Dat/0003/"));
    // The SQL counterpart of --case-year-to 令和1, which is 2019.
    const QString early = QStringLiteral("j.F_JIKEN_YYYY <= 2019");
    const qsizetype chosen = CaseCodesWhere(source, early).size();
    ASSERT_GT(chosen, 0);
    ASSERT_LT(chosen, 12);
    // Counts the properties of the cases that meet the condition, or gives -1 if the query returns
    // no row.
    auto properties = [](const QString &folder, const QString &condition) {
        DatabasePtr db = SqliteDatabase::open(folder + QStringLiteral("QvHyoka.mdb"), SqliteDatabase::Mode::ReadOnly);
        SqliteStatement query = db->prepare(
            QStringLiteral("SELECT COUNT(*) FROM T_BUKKEN WHERE F_LINK_CODE IN (SELECT j.F_CODE FROM T_JIKEN j WHERE %1)").arg(condition));
        return query.step() ? query.integer(0) : -1;
    };
    // Merged twice: the second time the cases are there already and take the source's rows anew.
    for (int time = 0; time < 2; ++time) {
        CliRun merged = run(folder, {"merge", "1", "3", "--case-year-to", "令和1"});
        ASSERT_EQ(merged.code, 0) << merged.err.toStdString();
        EXPECT_TRUE(Printed(merged).endsWith(QStringLiteral("%1 cases merged into %2\n").arg(chosen).arg(destination))) << merged.out.toStdString();
        // Still the same number after the second round, so no case was added a second time.
        EXPECT_EQ(CaseCodesWhere(destination, QStringLiteral("1")).size(), chosen);
        // The rows below the cases are replaced as well: appended ones would double this count in
        // the second round.
        EXPECT_EQ(properties(destination, QStringLiteral("1")), properties(source, early));
    }
}

// Usage errors exit 2 and failures 1, each with a message and nothing written: an unknown or
// incomplete option, a value of the wrong form, an era the master lacks, a text the CSV code
// page cannot hold.
TEST(QuorvelCli, ExchangeCommandsRefuseBadUsageAndUnwritableCases) {
    TestAppFolder folder;
    ASSERT_EQ(run(folder, {"generate", "1", "--cases", "3"}).code, 0);
    const QString dir = folder.file(QStringLiteral("out"));
    // The entries with code 2 fail on their words alone: a folder or value left out, 令和 without a
    // year, a count that is no number, or four sale categories. Those with code 1 are well formed
    // but find no folder, no source or no matching case.
    const struct {
        QStringList words;
        int code;
    } refused[] = {
        {{"export", "1"}, 2},
        {{"export", "--court", "x"}, 2},
        {{"export", "1", dir, "--court"}, 2},
        {{"export", "1", dir, "--frobnicate", "x"}, 2},
        {{"export", "1", dir, "--sale-from", "令和"}, 2},
        {{"export", "1", dir, "--appraisal-to", "天保3/1/1"}, 2},
        {{"import", dir, "2", "--sale-count-from", "two"}, 2},
        {{"merge", "1", "2", "--income", "maybe"}, 2},
        {{"merge", "1", "2", "--sale-category", "a,b,c,d"}, 2},
        {{"export", "4", dir}, 1},
        {{"import", folder.file(QStringLiteral("nowhere")), "2"}, 1},
        {{"merge", "4", "2"}, 1},
        {{"export", "1", dir, "--court", "どこにもない裁判所"}, 1},
    };
    for (const auto &r : refused) {
        CliRun result = run(folder, r.words);
        EXPECT_EQ(result.code, r.code) << r.words.join(u' ').toStdString();
        EXPECT_FALSE(result.err.isEmpty()) << r.words.join(u' ').toStdString();
        // Checked after each command and not once at the end, so the message names the command
        // that left something behind.
        EXPECT_FALSE(QFileInfo::exists(dir)) << r.words.join(u' ').toStdString();
        EXPECT_FALSE(QFileInfo::exists(folder.file(QStringLiteral("Dat/0002")))) << r.words.join(u' ').toStdString();
    }

    {
        DatabasePtr db;
        ASSERT_TRUE(OpenDatabaseFile(db, folder.file(QStringLiteral("Dat/0001/QvHyoka.mdb")), false));
        // The house sign has no place in code page 932. It goes into the location of the sale
        // group with the highest code, while the case rows themselves stay writable.
        ASSERT_TRUE(db->exec(QStringLiteral("UPDATE T_BAIKYAKU SET F_OAZA='曙町🏠' WHERE F_CODE=(SELECT MAX(F_CODE) FROM T_BAIKYAKU)")));
    }
    // Stands for an earlier export in the same directory. The export that fails over T_BAIKYAKU
    // must leave it as it is, although T_JIKEN could have been written.
    folder.writeFile(QStringLiteral("out/T_JIKEN.csv"), "kept");
    CliRun unwritable = run(folder, {"export", "1", dir});
    EXPECT_EQ(unwritable.code, 1);
    EXPECT_TRUE(unwritable.err.contains(QStringLiteral("T_BAIKYAKU"))) << unwritable.err.toStdString();
    EXPECT_EQ(folder.readFile(QStringLiteral("out/T_JIKEN.csv")), QByteArray("kept"));
}

}  // namespace
