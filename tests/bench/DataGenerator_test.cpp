/*
 * Runs the generate command in process on temporary application folders, then opens the SQLite
 * files it wrote and checks them with queries. The tests ask whether equal seeds give equal rows,
 * whether two ways of inserting agree, whether rows in different tables fit together, whether
 * dates and proportions hold, and whether masters and bad arguments are treated as expected.
 * Nearly all of them go through run() for the command and openReadOnly() for the result. Whole
 * databases are compared as text dumps, single rules as counts.
 */
#include "DataGenerator.h"
#include "GenerateCommand.h"
#include "RowSinks.h"

#include "app/QuorvelCli.h"
#include "data/MduDBCom.h"
#include "data/TableClasses.h"
#include "data/TableDefinitions.h"
#include "foundation/FolderSettings.h"
#include "masters/EraTable.h"
#include "masters/clsMstInfo.h"
#include "support/TestAppFolder.h"

#include <QDate>

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <map>

namespace {

// Outcome of one command-line run. The tests expect 0 for success, 1 for a well-formed command
// that is refused and 2 for arguments that cannot be understood.
struct CliRun {
    int code;
    QString out, err;
};

CliRun run(const TestAppFolder &app, const QStringList &words) {
    QString out, err;
    QTextStream outStream(&out), errStream(&err);
    // The first word is the program name, as in a real argument list. The application folder is
    // put in front of every command, so that each run works on the test's own folder.
    QStringList arguments{QStringLiteral("quorvel-cli"), QStringLiteral("--app-folder"), app.path()};
    arguments += words;
    // The generate command is handed in as an extra command for this call; words such as init and
    // check are passed to the same function without one.
    const int code = RunQuorvelCli(arguments, outStream, errStream, {{QStringLiteral("generate"), GenerateCommand()}});
    return {code, out, err};
}

// The tables that the dumps compare. A table left out of this list could differ between two
// databases without any test noticing.
const TableDefinition *const kCaseTables[] = {
    &TableDefinitions::T_JIKEN(),   &TableDefinitions::T_BAIKYAKU(), &TableDefinitions::T_BUKKEN(), &TableDefinitions::T_HYOJUN(),
    &TableDefinitions::T_SIKITI(),  &TableDefinitions::T_KOBETU(),   &TableDefinitions::T_KENTIKU(), &TableDefinitions::T_SHUEKI(),
};

// EXPECT_TRUE records the failure but does not stop the test, so the pointer returned can be null
// and callers have to check it before use.
DatabasePtr openReadOnly(const QString &path) {
    DatabasePtr db = SqliteDatabase::open(path, SqliteDatabase::Mode::ReadOnly);
    EXPECT_TRUE(db) << path.toStdString();
    return db;
}

// Every row of a table in code order, each value with its storage class.
QString dumpTable(SqliteDatabase &db, const char *table) {
    QString dump;
    // Sorting by F_CODE makes the dump independent of the order in which SQLite happens to return
    // the rows.
    SqliteStatement rows = db.prepare(QStringLiteral("SELECT * FROM \"%1\" ORDER BY F_CODE").arg(QString::fromLatin1(table)));
    while (rows.step()) {
        for (int c = 0; c < rows.columnCount(); ++c) {
            const QVariant value = rows.value(c);
            if (value.isNull()) dump += QStringLiteral("N|");
            else if (value.typeId() == QMetaType::Double) dump += QStringLiteral("R%1|").arg(value.toDouble(), 0, 'g', 17);
            else if (value.typeId() == QMetaType::LongLong) dump += QStringLiteral("I%1|").arg(value.toLongLong());
            else dump += u'T' + value.toString() + u'|';
        }
        dump += u'\n';
    }
    return dump;
}

// Gives one dump for each table, keyed by table name. If the database cannot be opened the map is
// empty, and two empty maps compare as equal, but openReadOnly has by then already recorded a
// failure.
std::map<QString, QString> dumpCaseDatabase(const QString &folder) {
    std::map<QString, QString> dumps;
    DatabasePtr db = openReadOnly(folder + QStringLiteral("QvHyoka.mdb"));
    if (!db) return dumps;
    for (const TableDefinition *table : kCaseTables) dumps[QString::fromLatin1(table->tableName)] = dumpTable(*db, table->tableName);
    return dumps;
}

// Runs a query and returns the first column of its first row as an integer. The values are bound
// in the order of the question marks in the statement.
qint64 scalar(SqliteDatabase &db, const QString &sql, const QVariantList &values = {}) {
    SqliteStatement query = db.prepare(sql);
    for (const QVariant &value : values) query.bind(value);
    EXPECT_TRUE(query.step()) << sql.toStdString();
    return query.integer(0);
}

TEST(DataGenerator, TheSameSeedGivesTheSameRowsInEveryTableAndAnotherSeedOthers) {
    TestAppFolder app, otherApp;
    ASSERT_EQ(run(app, {"generate", "1", "--cases", "40", "--seed", "7"}).code, 0);
    // Folder 1 is generated while the masters are still empty and folder 2 when the first run has
    // filled them. Equal rows therefore also show that the result does not depend on which run did
    // the filling.
    ASSERT_EQ(run(app, {"generate", "2", "--cases", "40", "--seed", "7"}).code, 0);
    ASSERT_EQ(run(app, {"generate", "3", "--cases", "40", "--seed", "8"}).code, 0);
    // A second installation fills its empty masters the same way, so its rows are the same too.
    ASSERT_EQ(run(otherApp, {"generate", "1", "--cases", "40", "--seed", "7"}).code, 0);

    const auto first = dumpCaseDatabase(app.file(QStringLiteral("Dat/0001/")));
    const auto second = dumpCaseDatabase(app.file(QStringLiteral("Dat/0002/")));
    const auto otherSeed = dumpCaseDatabase(app.file(QStringLiteral("Dat/0003/")));
    const auto otherInstallation = dumpCaseDatabase(otherApp.file(QStringLiteral("Dat/0001/")));
    // Without this check an empty map would let the loop below pass without comparing anything.
    ASSERT_EQ(first.size(), std::size(kCaseTables));
    for (const auto &[table, rows] : first) {
        EXPECT_FALSE(rows.isEmpty()) << table.toStdString();
        EXPECT_EQ(rows, second.at(table)) << table.toStdString();
        EXPECT_EQ(rows, otherInstallation.at(table)) << table.toStdString();
        // Another seed has to change every table, not just some of them.
        EXPECT_NE(rows, otherSeed.at(table)) << table.toStdString();
    }
}

TEST(DataGenerator, PlainInsertsWriteTheSameRowsAsTheTableClasses) {
    // The benchmark's bare side must measure the same rows, or its ratio means nothing.
    TestAppFolder app, bare;
    // This run comes first because it also fills the masters, which the second half of the test
    // loads from the same application folder.
    ASSERT_EQ(run(app, {"generate", "1", "--cases", "30", "--seed", "3"}).code, 0);

    DatabasePtr mst;
    ASSERT_TRUE(OpenDatabaseByKind(mst, app.path(), DatabaseKind::kMaster, false));
    GeneratorMasters masters;
    QString error;
    ASSERT_TRUE(LoadGeneratorMasters(*mst, &masters, &error)) << error.toStdString();
    // The masters have been copied into the GeneratorMasters object by now, so the database can be
    // closed before the generator runs.
    CloseDatabase(mst, false);

    // Creates the empty tables directly in the second folder. The rows are then written over a
    // plain sqlite3 connection opened on that file, bypassing the table classes.
    ASSERT_TRUE(CreateCaseDatabase(bare.path()));
    sqlite3 *db = nullptr;
    ASSERT_EQ(sqlite3_open_v2(bare.file(QStringLiteral("QvHyoka.mdb")).toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr), SQLITE_OK);
    // Declared outside the block because the result is needed after the sink is gone. The block
    // ends the sink's life before COMMIT and sqlite3_close, since a connection with unfinished
    // statements refuses to close. Inside it a failure is only recorded with EXPECT, so that the
    // connection is still closed; the ASSERT after the close then ends the test.
    bool generated = false;
    {
        BareInsertSink sink(db);
        // The 30 cases and seed 3 must be the same as in the command at the top of the test, or
        // the two databases cannot match.
        DataGenerator generator(masters, {30, 3});
        generated = generator.Run(sink);
        EXPECT_TRUE(generated) << sink.Error().toStdString();
    }
    EXPECT_EQ(sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
    ASSERT_TRUE(generated);

    // One database lies directly in its folder and the other under Dat/0001/; only the rows are
    // compared, not the files.
    EXPECT_EQ(dumpCaseDatabase(bare.path()), dumpCaseDatabase(app.file(QStringLiteral("Dat/0001/"))));
}

TEST(DataGenerator, AGeneratedFolderPassesTheCheckAndCarriesItsTitle) {
    TestAppFolder app;
    // Folder number 4 becomes the directory Dat/0004, and the same number is given to the check
    // command below.
    const CliRun generated = run(app, {"generate", "4", "--cases", "25", "--seed", "1", "--title", "デモデータ"});
    ASSERT_EQ(generated.code, 0) << generated.err.toStdString();
    EXPECT_TRUE(generated.out.contains(QStringLiteral("T_JIKEN 25"))) << generated.out.toStdString();

    const CliRun checked = run(app, {"check", "4"});
    EXPECT_EQ(checked.code, 0) << checked.err.toStdString();
    EXPECT_TRUE(checked.out.contains(QStringLiteral("QvHyoka.mdb (H): ok"))) << checked.out.toStdString();
    EXPECT_TRUE(checked.out.contains(QStringLiteral("  T_JIKEN 25"))) << checked.out.toStdString();

    // Row 1 of the folder's title database and the folder's catalogue row say the same.
    for (const QString &titleFile : {app.file(QStringLiteral("Dat/0004/frmFile.mdb")), app.file(QStringLiteral("Dat/frmFile.mdb"))}) {
        DatabasePtr db = openReadOnly(titleFile);
        ASSERT_TRUE(db);
        ClsTTitle title;
        // Folder 4 is row 4 in the catalogue Dat/frmFile.mdb but row 1 in its own title database.
        // F_ROW has to be set before ReadSecond, which looks the row up by it.
        title.SetCOLDATA(QStringLiteral("F_ROW"), titleFile.contains(QStringLiteral("0004")) ? 1 : 4);
        ASSERT_TRUE(title.ReadSecond(*db)) << titleFile.toStdString();
        EXPECT_EQ(title.Text(QStringLiteral("F_TITLE")), QStringLiteral("デモデータ"));
        EXPECT_EQ(title.Long(QStringLiteral("F_KEN_CODE")), 13);
        EXPECT_EQ(title.Text(QStringLiteral("F_KEN_NAME")), QStringLiteral("東京都"));
        EXPECT_FALSE(title.Text(QStringLiteral("F_SIKU")).isEmpty());
    }
}

TEST(DataGenerator, RowsHoldTogetherAcrossTables) {
    TestAppFolder app;
    ASSERT_EQ(run(app, {"generate", "1", "--cases", "60", "--seed", "11"}).code, 0);
    DatabasePtr db = openReadOnly(app.file(QStringLiteral("Dat/0001/QvHyoka.mdb")));
    ASSERT_TRUE(db);
    // The rule queries are read with fromLatin1, which cannot carry Japanese text, so this word is
    // bound as a parameter by the two rules that need it.
    const QString sold = QStringLiteral("売却");
    // Many rules use LEFT JOIN and look for a null on the right, which finds rows whose partner is
    // absent; a plain JOIN would drop exactly those. Type tests on joined rows use IS NOT for the
    // same reason: without a partner, F_BUKKEN_TYPE<>5 yields NULL and WHERE skips the row,
    // whereas NULL IS NOT 5 is true and the row is counted.
    const struct {
        const char *rule;
        // Sums and rates are compared with a margin: 0.001 for the site-right price, 1e-9 for a
        // breakdown's total line, but 500 for the price of a sale group. A group at 10000000 whose
        // properties add up to 10000400 passes, and one whose properties add up to 10000600 is
        // counted.
        const char *violations;  // counts the rows that break the rule
        QVariantList values;
    } rules[] = {
        {"every case has a sale group",
         "SELECT COUNT(*) FROM T_JIKEN j WHERE NOT EXISTS (SELECT 1 FROM T_BAIKYAKU g WHERE g.F_LINK_CODE=j.F_CODE)", {}},
        {"a sale group belongs to a case", "SELECT COUNT(*) FROM T_BAIKYAKU g LEFT JOIN T_JIKEN j ON g.F_LINK_CODE=j.F_CODE WHERE j.F_CODE IS NULL", {}},
        {"a sale group has the valuation date of its case",
         "SELECT COUNT(*) FROM T_BAIKYAKU g JOIN T_JIKEN j ON g.F_LINK_CODE=j.F_CODE WHERE g.F_HYOKA_YYYYMMDD<>j.F_HYOKA_YYYYMMDD", {}},
        {"a property lies in a sale group of its case",
         "SELECT COUNT(*) FROM T_BUKKEN b LEFT JOIN T_BAIKYAKU g ON b.F_GROUP_CODE=g.F_CODE AND b.F_LINK_CODE=g.F_LINK_CODE WHERE g.F_CODE IS NULL", {}},
        {"an income row lies in a sale group of its case",
         "SELECT COUNT(*) FROM T_SHUEKI s LEFT JOIN T_BAIKYAKU g ON s.F_GROUP_CODE=g.F_CODE AND s.F_LINK_CODE=g.F_LINK_CODE "
         "WHERE g.F_CODE IS NULL OR s.F_BUKKEN_TYPE<>6", {}},
        {"the income count of a sale group is its number of income rows",
         "SELECT COUNT(*) FROM T_BAIKYAKU g WHERE g.F_SHUEKI_COUNT<>(SELECT COUNT(*) FROM T_SHUEKI s WHERE s.F_GROUP_CODE=g.F_CODE)", {}},
        {"property keys are unique",
         "SELECT COUNT(*) FROM (SELECT COUNT(*) n FROM T_BUKKEN GROUP BY F_LINK_CODE, F_GROUP_CODE, F_BUKKEN_NO, F_EDA_NO, F_BUKKEN_TYPE HAVING n>1)", {}},
        {"case keys are unique",
         "SELECT COUNT(*) FROM (SELECT COUNT(*) n FROM T_JIKEN GROUP BY F_SAIBAN, F_SIBU, F_JIKEN_NENGO, F_JIKEN_NEN, F_JIKEN_KIGO, F_JIKEN_NO HAVING n>1)", {}},
        {"a construction line belongs to a building, unit or equipment of its case",
         "SELECT COUNT(*) FROM T_KENTIKU k LEFT JOIN T_BUKKEN b ON k.F_BUKKEN_CODE=b.F_CODE AND k.F_LINK_CODE=b.F_LINK_CODE "
         "WHERE b.F_CODE IS NULL OR b.F_BUKKEN_TYPE NOT IN (3, 4, 5, 14)", {}},
        {"a site line joins a condominium unit to a site mark of its case",
         "SELECT COUNT(*) FROM T_SIKITI s LEFT JOIN T_BUKKEN u ON s.F_BUKKEN_CODE=u.F_CODE LEFT JOIN T_BUKKEN m ON s.F_SANSHO_BUKKEN_CODE=m.F_CODE "
         "WHERE u.F_BUKKEN_TYPE IS NOT 5 OR m.F_BUKKEN_TYPE IS NOT 12 OR u.F_LINK_CODE<>s.F_LINK_CODE OR m.F_GROUP_CODE<>u.F_GROUP_CODE", {}},
        {"a unit's site-right price is the sum of its site lines",
         "SELECT COUNT(*) FROM T_BUKKEN u WHERE u.F_BUKKEN_TYPE=5 AND "
         "ABS(u.F_SIKITI_KAKAKU-(SELECT IFNULL(SUM(F_SIKITI_KAKAKU), 0) FROM T_SIKITI s WHERE s.F_BUKKEN_CODE=u.F_CODE))>0.001", {}},
        {"a breakdown has 13 lines and belongs to land",
         "SELECT COUNT(*) FROM (SELECT F_BUKKEN_CODE c, COUNT(*) n FROM T_KOBETU GROUP BY F_BUKKEN_CODE, F_KAKUSA_KBN) x "
         "LEFT JOIN T_BUKKEN b ON x.c=b.F_CODE WHERE x.n<>13 OR b.F_BUKKEN_TYPE IS NOT 2", {}},
        {"a breakdown's total line is the rate of its property",
         "SELECT COUNT(*) FROM T_KOBETU k JOIN T_BUKKEN b ON k.F_BUKKEN_CODE=b.F_CODE WHERE k.F_ROW=13 AND "
         "ABS(CAST(k.F_KAKUSA AS REAL)-CASE k.F_KAKUSA_KBN WHEN 0 THEN b.F_KOBETU_RITU ELSE b.F_SIJO_RITU1 END)>1e-9", {}},
        {"a standard lot belongs to a sale group of its case",
         "SELECT COUNT(*) FROM T_HYOJUN h LEFT JOIN T_BAIKYAKU g ON h.F_GROUP_CODE=g.F_CODE AND h.F_LINK_CODE=g.F_LINK_CODE "
         "WHERE g.F_CODE IS NULL OR h.F_BUKKEN_CODE<>h.F_GROUP_CODE OR h.F_BUKKEN_TYPE<>9", {}},
        {"land is priced from a standard lot of its sale group",
         "SELECT COUNT(*) FROM T_BUKKEN b LEFT JOIN T_HYOJUN h ON b.F_HYOJUN_CODE=h.F_CODE WHERE b.F_BUKKEN_TYPE IN (2, 10, 12) "
         "AND (h.F_CODE IS NULL OR h.F_GROUP_CODE<>b.F_GROUP_CODE OR h.F_HYOJUN_KAKAKU<>b.F_HYOJUN_KAKAKU)", {}},
        {"a standard lot lists the codes of the land priced from it",
         "SELECT COUNT(*) FROM T_HYOJUN h WHERE h.F_TOTI_BUKKEN_CODES<>(SELECT group_concat(F_CODE, ',') FROM "
         "(SELECT F_CODE FROM T_BUKKEN b WHERE b.F_HYOJUN_CODE=h.F_CODE AND b.F_BUKKEN_TYPE IN (2, 10, 12) ORDER BY F_CODE))", {}},
        {"a sale group's appraised price is the sum of its properties' prices",
         "SELECT COUNT(*) FROM T_BAIKYAKU g WHERE "
         "ABS(g.F_IKKATU_KAKAKU-(SELECT IFNULL(SUM(F_IKKATU_KAKAKU), 0) FROM T_BUKKEN b WHERE b.F_GROUP_CODE=g.F_CODE))>500", {}},
        {"a sold group has a price, a sale date after the valuation and its attempt",
         "SELECT COUNT(*) FROM T_BAIKYAKU WHERE F_BAIKYAKU_KBN=? AND (F_BAIKYAKU_KAKAKU<=0 OR F_BAIKYAKU_KAISU<1 "
         "OR F_BAIKYAKU_YYYYMMDD<=F_HYOKA_YYYYMMDD OR F_KAISATU_YYYYMMDD1='')", {sold}},
        {"only a sold group has a sale price", "SELECT COUNT(*) FROM T_BAIKYAKU WHERE F_BAIKYAKU_KBN<>? AND F_BAIKYAKU_KAKAKU<>0", {sold}},
        {"a building is valued by cost, floor area and residual-value rate",
         "SELECT COUNT(*) FROM T_BUKKEN WHERE F_BUKKEN_TYPE IN (3, 4, 5) AND (F_TATE_SAICHITATU_GENKA<=0 OR F_YUKA_MEN_CALC<=0 "
         "OR F_GENKA_RITU<=0 OR F_GENKA_RITU>1 OR F_KEIKA_NEN>=F_ZEN_NEN)", {}},
        {"land has a price, an area and rates within reason",
         "SELECT COUNT(*) FROM T_BUKKEN WHERE F_BUKKEN_TYPE IN (2, 10) AND (F_HYOJUN_KAKAKU<=0 OR F_TISEKI_CALC<=0 "
         "OR F_KOBETU_RITU<=0 OR F_KOBETU_RITU>1.2 OR F_SIJO_RITU1<=0 OR F_SIJO_RITU1>1 OR F_SIJO_RITU2<=0 OR F_SIJO_RITU2>1)", {}},
    };
    // EXPECT keeps the loop going, so one run reports every broken rule, each with its own
    // description and the number of rows that break it.
    for (const auto &rule : rules)
        EXPECT_EQ(scalar(*db, QString::fromLatin1(rule.violations), rule.values), 0) << rule.rule;
}

TEST(DataGenerator, EraDatesAgreeWithTheirWesternColumns) {
    TestAppFolder app;
    ASSERT_EQ(run(app, {"generate", "1", "--cases", "60", "--seed", "5"}).code, 0);
    DatabasePtr mst = openReadOnly(app.file(QStringLiteral("Mst/QvMST.mdb")));
    ASSERT_TRUE(mst);
    const QList<EraRow> eras = LoadEraRows(*mst);
    // The era in effect on a day: the latest whose first day is not after it.
    auto eraOn = [&](const QDate &day) {
        // Days are compared as yyyyMMdd text, where alphabetical order is date order. With eras
        // starting on 19890108 and 20190501, the day 20190430 gets the first and 20190501 the
        // second. The running start makes the result independent of the order of the rows, and a
        // day before every era gives an empty name.
        QString era, start;
        for (const EraRow &row : eras)
            if (row.firstDay <= day.toString(QStringLiteral("yyyyMMdd")) && row.firstDay > start) {
                era = row.name;
                start = row.firstDay;
            }
        return era;
    };
    DatabasePtr db = openReadOnly(app.file(QStringLiteral("Dat/0001/QvHyoka.mdb")));
    ASSERT_TRUE(db);
    // Columns that together hold one date. The western column is null for tables checked on their
    // era parts alone.
    const struct {
        const char *table, *era, *year, *month, *day, *western;
    } dates[] = {
        {"T_JIKEN", "F_HYOKA_NENGO", "F_HYOKA_NEN", "F_HYOKA_TUKI", "F_HYOKA_HI", "F_HYOKA_YYYYMMDD"},
        {"T_BAIKYAKU", "F_HYOKA_NENGO", "F_HYOKA_NEN", "F_HYOKA_TUKI", "F_HYOKA_HI", "F_HYOKA_YYYYMMDD"},
        {"T_BAIKYAKU", "F_BAIKYAKU_NENGO", "F_BAIKYAKU_NEN", "F_BAIKYAKU_TUKI", "F_BAIKYAKU_HI", "F_BAIKYAKU_YYYYMMDD"},
        {"T_BAIKYAKU", "F_KAISATU_NENGO1", "F_KAISATU_NEN1", "F_KAISATU_TUKI1", "F_KAISATU_HI1", "F_KAISATU_YYYYMMDD1"},
        {"T_BAIKYAKU", "F_KAISATU_NENGO2", "F_KAISATU_NEN2", "F_KAISATU_TUKI2", "F_KAISATU_HI2", "F_KAISATU_YYYYMMDD2"},
        {"T_BUKKEN", "F_SHUZEN_NENGO1", "F_SHUZEN_NEN1", "F_SHUZEN_TUKI1", "F_SHUZEN_HI1", "F_SHUZEN_YYYYMMDD1"},
        {"T_BUKKEN", "F_KEIYAKU_NENGO", "F_KEIYAKU_NEN", "F_KEIYAKU_TUKI", "F_KEIYAKU_HI", "F_KEIYAKU_YYYYMMDD"},
        {"T_KENTIKU", "F_KEN_NENGO", "F_KEN_NEN", "F_KEN_TUKI", "F_KEN_HI", nullptr},
        {"T_HYOJUN", "F_JITEN_NENGO", "F_JITEN_NEN", "F_JITEN_TUKI", "F_JITEN_HI", nullptr},
    };
    for (const auto &d : dates) {
        // Rows whose month is 0 hold no date and are skipped. Where there is no western column, an
        // empty literal takes its place, so the statement has five columns in either case and the
        // indexes below stay the same.
        SqliteStatement rows = db->prepare(QStringLiteral("SELECT %1, %2, %3, %4, %5 FROM %6 WHERE %3<>0")
                                               .arg(QString::fromLatin1(d.era), QString::fromLatin1(d.year), QString::fromLatin1(d.month),
                                                    QString::fromLatin1(d.day), QString::fromLatin1(d.western ? d.western : "''"),
                                                    QString::fromLatin1(d.table)));
        int checked = 0;
        while (rows.step()) {
            const QString era = rows.text(0);
            const int year = int(rows.integer(1)), month = int(rows.integer(2)), day = int(rows.integer(3));
            const QString western = EraToWesternDate(&eras, era, year, month, day);
            // A day that does not exist, such as 30 February, does not parse and gives an invalid
            // date, which ends the test at once.
            const QDate date = QDate::fromString(western, QStringLiteral("yyyy/MM/dd"));
            ASSERT_TRUE(date.isValid()) << d.table << ' ' << d.era << ' ' << western.toStdString();
            // The conversion alone would accept a year past the end of an era. Year 31, month 5,
            // day 1 of the era that began in 1989 converts to 2019/05/01, a valid day, but one on
            // which the next era was already in effect; looking the era up again from the day
            // catches this.
            EXPECT_EQ(eraOn(date), era) << d.table << ' ' << western.toStdString();
            if (d.western) {
                // The stored western date is compared as text, so it must use the same yyyy/MM/dd
                // form as the converted one.
                EXPECT_EQ(rows.text(4), western) << d.table << ' ' << d.western;
            }
            ++checked;
        }
        // Each group of columns needs at least one dated row; otherwise the loop above would have
        // checked nothing for it.
        EXPECT_GT(checked, 0) << d.table << ' ' << d.era;
    }
    // The year in F_JIKEN_YYYY may be the valuation year or the one before: for a valuation in
    // 2015, both 2015 and 2014 are accepted, and a row with any other year is counted.
    EXPECT_EQ(scalar(*db, QStringLiteral("SELECT COUNT(*) FROM T_JIKEN WHERE F_JIKEN_YYYY<>CAST(substr(F_HYOKA_YYYYMMDD, 1, 4) AS INTEGER) "
                                         "AND F_JIKEN_YYYY<>CAST(substr(F_HYOKA_YYYYMMDD, 1, 4) AS INTEGER)-1")),
              0);
}

TEST(DataGenerator, ProportionsLookLikeAnOfficesCases) {
    TestAppFolder app;
    // The seed is fixed, so the shares tested below do not vary from run to run. The limits are
    // ranges, which leaves room for changes to the generator that shift single rows.
    const CliRun generated = run(app, {"generate", "1", "--cases", "200", "--seed", "2"});
    ASSERT_EQ(generated.code, 0) << generated.err.toStdString();
    DatabasePtr db = openReadOnly(app.file(QStringLiteral("Dat/0001/QvHyoka.mdb")));
    ASSERT_TRUE(db);
    // Returns a double so that the ratios below are not cut by integer division: 300 groups over
    // 200 cases gives 1.5, not 1.
    auto count = [&](const QString &sql, const QVariantList &values = {}) { return double(scalar(*db, sql, values)); };

    const double cases = count(QStringLiteral("SELECT COUNT(*) FROM T_JIKEN"));
    const double groups = count(QStringLiteral("SELECT COUNT(*) FROM T_BAIKYAKU"));
    const double properties = count(QStringLiteral("SELECT COUNT(*) FROM T_BUKKEN"));
    ASSERT_EQ(cases, 200);
    // For the 200 cases this allows 240 to 500 sale groups.
    EXPECT_GE(groups / cases, 1.2);
    EXPECT_LE(groups / cases, 2.5);
    // About ten properties a case, standard lots and income rows included.
    const double allKinds = properties + count(QStringLiteral("SELECT COUNT(*) FROM T_HYOJUN")) + count(QStringLiteral("SELECT COUNT(*) FROM T_SHUEKI"));
    // Between 1400 and 2800 rows in all for the 200 cases.
    EXPECT_GE(allKinds / cases, 7);
    EXPECT_LE(allKinds / cases, 14);

    // Every kind is there; land is the most common.
    std::map<int, double> kinds;
    SqliteStatement byKind = db->prepare(QStringLiteral("SELECT F_BUKKEN_TYPE, COUNT(*) FROM T_BUKKEN GROUP BY F_BUKKEN_TYPE"));
    while (byKind.step()) kinds[int(byKind.integer(0))] = double(byKind.integer(1));
    // Looking up a kind that the query did not return inserts it with 0, so an absent kind fails
    // this check like any other.
    for (int kind : {2, 3, 4, 5, 10, 12, 14}) EXPECT_GT(kinds[kind], 0) << "kind " << kind;
    EXPECT_GT(kinds[2] / properties, 0.35);
    EXPECT_LT(kinds[2] / properties, 0.75);
    EXPECT_GT(kinds[3], kinds[5]);
    EXPECT_GT(count(QStringLiteral("SELECT COUNT(*) FROM T_SHUEKI")), 0);
    for (const char *table : {"T_KOBETU", "T_KENTIKU", "T_SIKITI"})
        EXPECT_GT(count(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QString::fromLatin1(table))), 0) << table;

    // Most groups sell; some are withdrawn or stay unsold.
    auto share = [&](const char *result) {
        // The share is taken of all sale groups. The result word is Japanese, so it is converted
        // from UTF-8 and bound rather than written into the statement.
        return count(QStringLiteral("SELECT COUNT(*) FROM T_BAIKYAKU WHERE F_BAIKYAKU_KBN=?"), {QString::fromUtf8(result)}) / groups;
    };
    EXPECT_GT(share("売却"), 0.6);
    EXPECT_LT(share("売却"), 0.95);
    EXPECT_GT(share("取下"), 0.03);
    EXPECT_GT(share("不売"), 0.0);

    // Twenty years over two eras, several courts with the office's own the busiest, several persons.
    EXPECT_GE(count(QStringLiteral("SELECT COUNT(DISTINCT substr(F_HYOKA_YYYYMMDD, 1, 4)) FROM T_JIKEN")), 15);
    // Counts the era names used in the valuation dates, so the generated years must cross exactly
    // one change of era.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(DISTINCT F_HYOKA_NENGO) FROM T_JIKEN")), 2);
    EXPECT_GE(count(QStringLiteral("SELECT COUNT(DISTINCT F_SAIBAN) FROM T_JIKEN")), 6);
    // Sorting the courts by their number of cases and keeping one row gives the busiest.
    SqliteStatement busiest = db->prepare(QStringLiteral("SELECT F_SAIBAN FROM T_JIKEN GROUP BY F_SAIBAN ORDER BY COUNT(*) DESC LIMIT 1"));
    ASSERT_TRUE(busiest.step());
    EXPECT_EQ(busiest.text(0), QStringLiteral("東京地方裁判所"));
    EXPECT_GE(count(QStringLiteral("SELECT COUNT(DISTINCT F_TANTO_NAME) FROM T_BAIKYAKU")), 5);
    // One person in charge per case.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM (SELECT F_LINK_CODE FROM T_BAIKYAKU GROUP BY F_LINK_CODE HAVING COUNT(DISTINCT F_TANTO_NAME)>1)")), 0);
}

TEST(DataGenerator, CourtsAndPersonsComeFromTheMastersWhichAreFilledOnlyWhenEmpty) {
    TestAppFolder app;
    // Creates the masters, so that a court can be entered before the first generate looks for one.
    // The block that follows limits the life of the writable connection, which is closed before
    // generate opens the same file.
    ASSERT_EQ(run(app, {"init"}).code, 0);
    {
        // The office keeps one court of its own in the master.
        DatabasePtr mst = SqliteDatabase::open(app.file(QStringLiteral("Mst/QvMST.mdb")), SqliteDatabase::Mode::ReadWrite);
        ASSERT_TRUE(mst);
        ASSERT_TRUE(MstInfo().AddMst(mst.get(), QStringLiteral("裁判所"), 0, QStringLiteral("甲府地方裁判所")));
    }
    ASSERT_EQ(run(app, {"generate", "1", "--cases", "20"}).code, 0);

    DatabasePtr mst = openReadOnly(app.file(QStringLiteral("Mst/QvMST.mdb")));
    DatabasePtr db = openReadOnly(app.file(QStringLiteral("Dat/0001/QvHyoka.mdb")));
    ASSERT_TRUE(mst && db);
    // The court master was not empty, so the generator must leave it with the single row entered
    // above. All 20 cases then have to use that court, as there is no other to choose from.
    EXPECT_EQ(scalar(*mst, QStringLiteral("SELECT COUNT(*) FROM T_HONCHO")), 1);
    EXPECT_EQ(scalar(*db, QStringLiteral("SELECT COUNT(*) FROM T_JIKEN WHERE F_SAIBAN=?"), {QStringLiteral("甲府地方裁判所")}), 20);

    // The empty person master got the generator's persons, and every group names one of them.
    QStringList persons;
    MstInfo().GetMstListArray(persons, mst.get(), QStringLiteral("担当者"), 0, 1);
    // Unlike the courts, the person master was still empty after init, so the generator has to
    // supply persons of its own.
    EXPECT_GE(persons.size(), 5);
    SqliteStatement names = db->prepare(QStringLiteral("SELECT DISTINCT F_TANTO_NAME FROM T_BAIKYAKU"));
    while (names.step()) EXPECT_TRUE(persons.contains(names.text(0))) << names.text(0).toStdString();
    // The municipalities of the generated locations are in the master under their prefecture.
    SqliteStatement places = db->prepare(QStringLiteral("SELECT DISTINCT F_KEN_CODE, F_SIKU_CODE, F_SIKU FROM T_BAIKYAKU"));
    // The lookup takes the municipality code before the prefecture code, the reverse of the order
    // in the SELECT, hence column 1 ahead of column 0. The prefecture is needed because the
    // municipality is looked up under it.
    while (places.step())
        EXPECT_EQ(MstInfo().GetMstList(mst.get(), QStringLiteral("市区町村"), qint32(places.integer(1)), qint32(places.integer(0)), 2),
                  places.text(2));
}

TEST(DataGenerator, RefusesBadArgumentsAndAFolderThatHoldsCases) {
    TestAppFolder app;
    // Missing, malformed or unknown words give 2. Folder number 0 is well formed but not accepted
    // as a folder, which gives 1.
    const struct {
        QStringList words;
        int code;
    } cases[] = {
        {{"generate"}, 2},
        {{"generate", "1", "--cases", "0"}, 2},
        {{"generate", "1", "--cases", "many"}, 2},
        {{"generate", "1", "--seed", "-"}, 2},
        {{"generate", "1", "--colour", "red"}, 2},
        {{"generate", "0"}, 1},
    };
    for (const auto &c : cases) {
        const CliRun result = run(app, c.words);
        EXPECT_EQ(result.code, c.code) << c.words.join(u' ').toStdString();
        // A refusal has to say something on the error stream, not only return a code.
        EXPECT_FALSE(result.err.isEmpty()) << c.words.join(u' ').toStdString();
    }
    // The folder can also be given as a path instead of a number; the case database then lies
    // directly in that folder.
    ASSERT_EQ(run(app, {"generate", app.file(QStringLiteral("elsewhere")), "--cases", "3"}).code, 0);
    const CliRun again = run(app, {"generate", app.file(QStringLiteral("elsewhere")), "--cases", "3"});
    EXPECT_EQ(again.code, 1);
    EXPECT_TRUE(again.err.contains(QStringLiteral("already holds cases"))) << again.err.toStdString();
    DatabasePtr db = openReadOnly(app.file(QStringLiteral("elsewhere/QvHyoka.mdb")));
    ASSERT_TRUE(db);
    // Still 3 cases, neither 6 nor 0: the refused second run has added nothing and cleared
    // nothing.
    EXPECT_EQ(scalar(*db, QStringLiteral("SELECT COUNT(*) FROM T_JIKEN")), 3);
}

}  // namespace
