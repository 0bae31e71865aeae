#include "exchange/CaseCopier.h"
#include "exchange/CaseCopyJob.h"
#include "exchange/CaseExchangeTables.h"
#include "exchange/CsvCaseExport.h"
#include "exchange/CsvCaseSetLoader.h"
#include "exchange/ExchangeCaseList.h"

#include "DataGenerator.h"
#include "cases/CaseFolder.h"
#include "data/TableDefinitions.h"
#include "entry/EntryRoutines.h"
#include "foundation/ClsTextFile.h"
#include "foundation/Cp932.h"
#include "support/DatabaseContent.h"
#include "support/TestChildProcess.h"

#include <QDir>
#include <QSet>
#include <QThread>

#include <optional>

namespace {

QString Csv(const TableDefinition &table) { return CaseExchangeTables::FileName(table); }

// Cases moved between data folders: folder 1 of the fixture and folders made beside it.
class CaseExchange : public CaseFolder {
protected:
    QString makeFolder(int number) {
        EXPECT_TRUE(DataFolders::Create(number));
        return DataFolders::FolderPath(number);
    }
    QString generate(int number, int cases, std::uint64_t seed) {
        const QString made = number == 1 ? folder : makeFolder(number);
        QString error;
        EXPECT_TRUE(GenerateCases(made, {cases, seed}, nullptr, &error)) << error.toStdString();
        return made;
    }
    std::vector<CaseListRow> listed(const QString &from, const ExchangeCaseFilter &filter = {}) {
        std::vector<CaseListRow> cases;
        ErrorInfo error;
        EXPECT_TRUE(ExchangeCaseList::ListFolder(from, filter, &cases, &error)) << error.description.toStdString();
        return cases;
    }
    bool exportTo(const QString &from, const QString &dir, ErrorInfo *error = nullptr) {
        QDir().mkpath(dir);
        DatabasePtr source;
        if (!OpenDatabaseByKind(source, from, DatabaseKind::kCase, false)) return false;
        CsvCaseExport::Outcome outcome;
        const bool done = CsvCaseExport::Export(*source, listed(from), dir, {}, &outcome, error);
        CloseDatabase(source, false);
        return done;
    }
    void importInto(const QString &dir, const QString &to) {
        const QString scratch = app.file(QStringLiteral("Tmp/"));
        CsvCaseSetLoader::Report report;
        ErrorInfo error;
        ASSERT_TRUE(CsvCaseSetLoader::Load(dir, scratch, &report, &error)) << error.description.toStdString();
        EXPECT_EQ(report.skipped, 0);
        CaseCopyJob::Outcome outcome;
        ASSERT_TRUE(CaseCopyJob::Run(scratch, to, listed(scratch), {}, &outcome, &error)) << error.description.toStdString();
        EXPECT_TRUE(outcome.failures.isEmpty()) << outcome.failures.join(u'\n').toStdString();
    }
    // The lines of one file of a set, split into fields.
    QList<QStringList> records(const QString &dir, const TableDefinition &table) {
        QFile file(dir + Csv(table));
        EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << file.fileName().toStdString();
        QList<QStringList> lines;
        for (const QByteArray &line : file.readAll().split('\n'))
            if (!line.isEmpty()) lines.append(ClsTextFile::SplitLine(Cp932::decode(line.chopped(1))));
        return lines;
    }
    QList<QStringList> rowsOf(const QString &dataFolder, const QString &sql) { return CaseDatabaseRows(dataFolder, sql); }
    // References that point at no row, or at a row of another case.
    int dangling(const QString &dataFolder) {
        const QString sql = QStringLiteral(
            "SELECT (SELECT COUNT(*) FROM T_BAIKYAKU WHERE F_LINK_CODE NOT IN (SELECT F_CODE FROM T_JIKEN))"
            " + (SELECT COUNT(*) FROM T_BUKKEN p LEFT JOIN T_BAIKYAKU g ON g.F_CODE=p.F_GROUP_CODE"
            "    WHERE g.F_CODE IS NULL OR g.F_LINK_CODE<>p.F_LINK_CODE)"
            " + (SELECT COUNT(*) FROM T_BUKKEN p LEFT JOIN T_HYOJUN l ON l.F_CODE=p.F_HYOJUN_CODE"
            "    WHERE p.F_HYOJUN_CODE<>0 AND (l.F_CODE IS NULL OR l.F_LINK_CODE<>p.F_LINK_CODE))"
            " + (SELECT COUNT(*) FROM T_HYOJUN l LEFT JOIN T_BAIKYAKU g ON g.F_CODE=l.F_GROUP_CODE"
            "    WHERE g.F_CODE IS NULL OR g.F_LINK_CODE<>l.F_LINK_CODE)"
            " + (SELECT COUNT(*) FROM T_SHUEKI s LEFT JOIN T_BAIKYAKU g ON g.F_CODE=s.F_GROUP_CODE"
            "    WHERE g.F_CODE IS NULL OR g.F_LINK_CODE<>s.F_LINK_CODE)"
            " + (SELECT COUNT(*) FROM T_SIKITI s LEFT JOIN T_BUKKEN p ON p.F_CODE=s.F_BUKKEN_CODE"
            "    WHERE p.F_CODE IS NULL OR p.F_LINK_CODE<>s.F_LINK_CODE)"
            " + (SELECT COUNT(*) FROM T_SIKITI s LEFT JOIN T_BUKKEN p ON p.F_CODE=s.F_SANSHO_BUKKEN_CODE"
            "    WHERE s.F_SANSHO_BUKKEN_CODE<>0 AND (p.F_CODE IS NULL OR p.F_LINK_CODE<>s.F_LINK_CODE))"
            " + (SELECT COUNT(*) FROM T_SIKITI s LEFT JOIN T_HYOJUN l ON l.F_CODE=s.F_HYOJUN_CODE"
            "    WHERE s.F_HYOJUN_CODE<>0 AND (l.F_CODE IS NULL OR l.F_LINK_CODE<>s.F_LINK_CODE))"
            " + (SELECT COUNT(*) FROM T_KOBETU k LEFT JOIN T_BUKKEN p ON p.F_CODE=k.F_BUKKEN_CODE"
            "    WHERE p.F_CODE IS NULL OR p.F_LINK_CODE<>k.F_LINK_CODE)"
            " + (SELECT COUNT(*) FROM T_KENTIKU k LEFT JOIN T_BUKKEN p ON p.F_CODE=k.F_BUKKEN_CODE"
            "    WHERE p.F_CODE IS NULL OR p.F_LINK_CODE<>k.F_LINK_CODE)");
        int count = rowsOf(dataFolder, sql).value(0).value(0).toInt();
        // A lot's lands: properties of its own case.
        QHash<qint32, qint32> caseOfProperty;
        for (const QStringList &row : rowsOf(dataFolder, QStringLiteral("SELECT F_CODE, F_LINK_CODE FROM T_BUKKEN")))
            caseOfProperty.insert(row.at(0).toInt(), row.at(1).toInt());
        for (const QStringList &row : rowsOf(dataFolder, QStringLiteral("SELECT F_LINK_CODE, F_TOTI_BUKKEN_CODES FROM T_HYOJUN")))
            for (qint32 land : PropertyCodes(row.at(1))) count += caseOfProperty.value(land, -1) != row.at(0).toInt();
        return count;
    }
    QString tally(const QString &dataFolder) {
        QStringList counts;
        for (const TableDefinition *table : CaseExchangeTables::InOrder())
            counts.append(rowsOf(dataFolder, QStringLiteral("SELECT COUNT(*) FROM %1").arg(QString::fromLatin1(table->tableName))).value(0).value(0));
        return counts.join(u' ');
    }
};

// What each text column becomes in a line: quotes doubled, commas kept inside the quotes,
// half-width spaces at the end dropped (a full-width one kept), every line break taken out,
// nothing at all for an empty text.
TEST_F(CaseExchange, TextsAndNumbersAreWrittenInTheLineFormat) {
    // field is the expected item in UTF-8 and is turned into code page 932 before the comparison.
    // A text of one quote becomes four: two for the doubled quote and two around it.
    const struct {
        QVariant text;
        QByteArray field;
    } cases[] = {
        {QStringLiteral("東京地方裁判所"), "\"東京地方裁判所\""},
        {QStringLiteral("say \"yes\""), "\"say \"\"yes\"\"\""},
        {QStringLiteral("\""), "\"\"\"\""},
        {QStringLiteral("東京, 港区"), "\"東京, 港区\""},
        {QStringLiteral("trailing   "), "\"trailing\""},
        {QStringLiteral("全角　"), "\"全角　\""},
        {QStringLiteral("   "), ""},
        {QString(""), ""},
        {QVariant(), ""},
        {QStringLiteral("two\r\nlines"), "\"twolines\""},
        {QStringLiteral("a lone\nfeed"), "\"a lonefeed\""},
        {QStringLiteral("a lone\rreturn"), "\"a lonereturn\""},
    };
    qint32 code = 0;
    for (const auto &c : cases) {
        ++code;
        // The day falls from 39 for code 1 to 28 for code 12. Not all of these are real days, but
        // with two digits throughout they sort as text just as they do as numbers.
        exec(QStringLiteral("INSERT INTO T_JIKEN (F_CODE, F_SAIBAN, F_SIBU, F_JIKEN_NO, F_HYOKA_YYYYMMDD) VALUES (?,?,'x',?,?)"),
             {code, c.text, QString::number(code), QStringLiteral("2020/01/%1").arg(40 - code)});
    }
    // A NULL number is written as 0, unlike a NULL text, and a whole number gets no decimal part.
    // The twelve-digit value does not fit 32 bits and must not turn into exponent form.
    const struct {
        QVariant value;
        QByteArray field;
    } numbers[] = {{0.5, "0.5"}, {-1.25, "-1.25"}, {123456789012.0, "123456789012"}, {QVariant(), "0"}, {3, "3"}};
    int group = 0;
    for (const auto &n : numbers) exec(QStringLiteral("INSERT INTO T_BAIKYAKU (F_CODE, F_LINK_CODE, F_KEN_CODE) VALUES (?,1,?)"), {++group, n.value});
    const QString dir = app.file(QStringLiteral("out/"));
    ASSERT_TRUE(exportTo(folder, dir));

    QFile jiken(dir + QStringLiteral("T_JIKEN.csv"));
    ASSERT_TRUE(jiken.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = jiken.readAll().split('\n');
    ASSERT_EQ(lines.size(), std::size(cases) + 1);  // the last line end leaves an empty piece
    for (size_t i = 0; i < std::size(cases); ++i) {
        // The raw bytes are compared, not split items, so the quoting itself is tested. The fixed
        // "x" behind the item shows where it ends: the text of spaces has to give 7,,"x", with
        // nothing between the commas.
        const QByteArray expected = QByteArray::number(qint64(i + 1)) + ',' + Cp932::encode(QString::fromUtf8(cases[i].field)).bytes + ",\"x\",";
        EXPECT_TRUE(lines.at(qsizetype(i)).startsWith(expected)) << i << ": " << lines.at(qsizetype(i)).toStdString();
        // The split took the LF, so the CR of the line end must still be there.
        EXPECT_TRUE(lines.at(qsizetype(i)).endsWith('\r')) << i;
    }
    const QList<QStringList> groups = records(dir, TableDefinitions::T_BAIKYAKU());
    ASSERT_EQ(groups.size(), qsizetype(std::size(numbers)));
    // Items 0 to 2 are F_CODE, F_LINK_CODE and F_GROUP, which makes F_KEN_CODE item 3.
    for (size_t i = 0; i < std::size(numbers); ++i) EXPECT_EQ(groups.at(qsizetype(i)).at(3), QString::fromLatin1(numbers[i].field)) << i;
    // Every column in every line, and all eight files even where a table holds no rows.
    EXPECT_EQ(groups.first().size(), TableDefinitions::T_BAIKYAKU().columnCount());
    for (const TableDefinition *table : CaseExchangeTables::InOrder()) EXPECT_TRUE(QFile::exists(dir + Csv(*table))) << table->tableName;
    // A table without rows gives a file of no bytes, so there is no heading line either.
    EXPECT_EQ(QFileInfo(dir + QStringLiteral("T_KENTIKU.csv")).size(), 0);
}

// Lines written by hand, as another program might: quoted items keep commas and doubled quotes,
// a missing leading zero and missing trailing items are read, a line that cannot be stored is
// skipped.
TEST_F(CaseExchange, ASetIsReadBackItemByItem) {
    const QString dir = app.file(QStringLiteral("set/"));
    QDir().mkpath(dir);
    // Only two files of the set are written; the load has to treat the absent ones as empty
    // tables.
    app.writeFile(QStringLiteral("set/T_JIKEN.csv"), Cp932::encode(QStringLiteral("1,\"東京地方裁判所\",\"本庁\",\"令和\",5,\"ケ\",\"12\"\r\n")).bytes);
    app.writeFile(QStringLiteral("set/T_BAIKYAKU.csv"),
                  Cp932::encode(QStringLiteral("7,1,\"A,\"\"1\"\"\",.5,\"東京都\",-2.25,\"港区　\",,\r\n"
                                               "8,1,\"B\"\r\n"
                                               "\r\n"
                                               "7,1,\"again\"\r\n"))
                      .bytes);
    CsvCaseSetLoader::Report report;
    const QString scratch = app.file(QStringLiteral("Tmp/"));
    ASSERT_TRUE(CsvCaseSetLoader::Load(dir, scratch, &report, nullptr));
    // One case and the groups 7 and 8.
    EXPECT_EQ(report.loaded, 3);
    EXPECT_EQ(report.skipped, 2);  // the empty line and the second code 7
    EXPECT_EQ(rowsOf(scratch, QStringLiteral("SELECT F_CODE, F_GROUP, F_KEN_CODE, F_KEN, F_SIKU_CODE, F_SIKU, F_OAZA, F_AZA FROM T_BAIKYAKU")),
              (QList<QStringList>{{"7", "A,\"1\"", "0.5", "東京都", "-2.25", "港区　", "", ""}, {"8", "B", "0.0", "", "0.0", "", "", ""}}));
    EXPECT_EQ(listed(scratch).size(), 1u);

    // Loading again starts from an empty database.
    QFile::remove(dir + QStringLiteral("T_BAIKYAKU.csv"));
    // The scratch folder still holds groups 7 and 8 from the first load, and the set no longer has
    // a file for them, so a count of 0 shows that they were cleared.
    ASSERT_TRUE(CsvCaseSetLoader::Load(dir, scratch, &report, nullptr));
    EXPECT_EQ(rowsOf(scratch, QStringLiteral("SELECT COUNT(*) FROM T_BAIKYAKU")).value(0).value(0), QStringLiteral("0"));
    // A set directory that does not exist is no error: it loads as a set without cases.
    ASSERT_TRUE(CsvCaseSetLoader::Load(app.file(QStringLiteral("nowhere/")), scratch, &report, nullptr));
    EXPECT_TRUE(listed(scratch).empty());
}

// A text the set's code page cannot hold stops the export before any file is replaced, and the
// message says which case and which character.
TEST_F(CaseExchange, ATextCp932CannotHoldStopsTheExportAndReplacesNothing) {
    addCase(1, QStringLiteral("東京地方裁判所"), QStringLiteral("77"));
    // Only the group holds the Korean text; the case row could be written without trouble. An
    // export that wrote table by table would therefore have replaced T_JIKEN.csv before reaching
    // the failure.
    exec(QStringLiteral("INSERT INTO T_BAIKYAKU (F_CODE, F_LINK_CODE, F_GROUP, F_OAZA) VALUES (1, 1, 'A', '한남동')"));
    const QString dir = app.file(QStringLiteral("out/"));
    QDir().mkpath(dir);
    app.writeFile(QStringLiteral("out/T_JIKEN.csv"), "earlier export\r\n");
    ErrorInfo error;
    EXPECT_FALSE(exportTo(folder, dir, &error));
    EXPECT_TRUE(error.description.contains(QStringLiteral("本庁令和5（ケ）77"))) << error.description.toStdString();
    EXPECT_TRUE(error.description.contains(QStringLiteral("「한」"))) << error.description.toStdString();
    EXPECT_EQ(app.readFile(QStringLiteral("out/T_JIKEN.csv")), QByteArray("earlier export\r\n"));
    // No second file may be left behind, neither another table's nor a temporary one.
    EXPECT_EQ(QDir(dir).entryList(QDir::Files), QStringList{QStringLiteral("T_JIKEN.csv")});
}

// A generated folder exported, imported into an empty folder and exported again: every value
// arrives, and every reference points at the copy of the row it pointed at. A second round gives
// the same files byte for byte but for the old codes; importing a set again adds no case.
TEST_F(CaseExchange, ARoundTripKeepsEveryValueAndReference) {
    const QString source = generate(1, 40, 7);
    // The generated folder must have no broken reference itself, or the same check on the copy
    // would prove nothing.
    ASSERT_EQ(dangling(source), 0);
    const QString first = app.file(QStringLiteral("first/")), second = app.file(QStringLiteral("second/")),
                  third = app.file(QStringLiteral("third/"));
    ASSERT_TRUE(exportTo(source, first));
    const QString copy = makeFolder(2);
    importInto(first, copy);
    ASSERT_TRUE(exportTo(copy, second));
    EXPECT_EQ(tally(copy), tally(source));
    EXPECT_EQ(dangling(copy), 0);

    // Codes of the first export and the second, line by line.
    QHash<QString, QHash<QString, QString>> codes;
    // Makes an empty map for a table on first use. The reference is good only until another table
    // is added, since a growing QHash may move its values, so each caller uses it at once.
    auto mapOf = [&codes](const char *table) -> QHash<QString, QString> & { return codes[QString::fromLatin1(table)]; };
    mapOf("T_JIKEN").insert(QStringLiteral("0"), QStringLiteral("0"));
    // The table that a reference column points into. F_BUKKEN_CODE is not listed, because its
    // target depends on the table it stands in.
    const QHash<QString, const char *> references = {
        {QStringLiteral("F_LINK_CODE"), "T_JIKEN"},         {QStringLiteral("F_GROUP_CODE"), "T_BAIKYAKU"},
        {QStringLiteral("F_HYOJUN_CODE"), "T_HYOJUN"},      {QStringLiteral("F_SANSHO_BUKKEN_CODE"), "T_BUKKEN"},
        {QStringLiteral("F_TOTI_BUKKEN_CODES"), "T_BUKKEN"}};
    // The n-th line of both files is taken as the same row: if it starts with 12 in the first
    // export and 40 in the second, 12 maps to 40. All tables are gone through before any reference
    // is compared, because lots and properties point at each other and no single order would have
    // every code ready.
    for (const TableDefinition *table : CaseExchangeTables::InOrder()) {
        SCOPED_TRACE(table->tableName);
        const QList<QStringList> before = records(first, *table), after = records(second, *table);
        // Both lists are read with the same index below, so unequal lengths have to end the test
        // here.
        ASSERT_EQ(before.size(), after.size());
        for (qsizetype line = 0; line < before.size(); ++line) {
            ASSERT_EQ(before[line].size(), table->columnCount());
            ASSERT_EQ(after[line].size(), table->columnCount());
            mapOf(table->tableName).insert(before[line].at(0), after[line].at(0));
        }
    }
    // 0 stands for no reference and has to arrive as 0.
    for (auto &map : codes) map.insert(QStringLiteral("0"), QStringLiteral("0"));
    for (const TableDefinition *table : CaseExchangeTables::InOrder()) {
        SCOPED_TRACE(table->tableName);
        const QString name = QString::fromLatin1(table->tableName);
        const QList<QStringList> before = records(first, *table), after = records(second, *table);
        // Column 0 is the row's own code. It may change in the copy and was used above to build
        // the maps.
        for (qsizetype line = 0; line < before.size(); ++line)
            for (int column = 1; column < table->columnCount(); ++column) {
                const QString columnName = QString::fromLatin1(table->columns[size_t(column)].name);
                const QString was = before[line].at(column), is = after[line].at(column);
                // The old code names the row a copy was made from, so it differs between the two
                // exports by design.
                if (columnName == QLatin1String("F_OLD_CODE")) continue;
                const char *target = references.value(columnName);
                // In T_HYOJUN this column names a group, in the other tables a property.
                if (columnName == QLatin1String("F_BUKKEN_CODE"))
                    target = name == QLatin1String("T_HYOJUN") ? "T_BAIKYAKU" : "T_BUKKEN";
                if (!target) {
                    EXPECT_EQ(was, is) << columnName.toStdString() << " line " << line;
                } else if (columnName == QLatin1String("F_TOTI_BUKKEN_CODES")) {
                    // The list is translated code by code with its order kept: with 3 mapped to 13
                    // and 5 to 15, "3,5" must arrive as "13,15".
                    QStringList mapped;
                    for (qint32 land : PropertyCodes(was)) mapped.append(mapOf(target).value(QString::number(land)));
                    EXPECT_EQ(mapped.join(u','), is) << "line " << line;
                } else {
                    // The "?" equals no code, so a reference without a mapped row fails even where
                    // the copy holds an empty item.
                    EXPECT_EQ(mapOf(target).value(was, QStringLiteral("?")), is) << columnName.toStdString() << " line " << line;
                }
            }
    }

    // A second round: the same bytes but for the old codes.
    const QString again = makeFolder(3);
    importInto(second, again);
    ASSERT_TRUE(exportTo(again, third));
    for (const TableDefinition *table : CaseExchangeTables::InOrder()) {
        SCOPED_TRACE(table->tableName);
        // indexOf() counts from 1 here, while the items of a line count from 0. A table without
        // the column gives a negative position and is compared whole.
        const int oldCode = table->indexOf(QStringLiteral("F_OLD_CODE")) - 1;
        QList<QStringList> was = records(second, *table), is = records(third, *table);
        // The old codes are blanked in both lists, so that the comparison below covers everything
        // else.
        if (oldCode >= 0)
            for (QList<QStringList> *lines : {&was, &is})
                for (QStringList &fields : *lines) fields[oldCode].clear();
        EXPECT_EQ(was, is);
    }

    // The same set once more: each case once, its rows those of the set.
    importInto(first, copy);
    EXPECT_EQ(tally(copy), tally(source));
    EXPECT_EQ(dangling(copy), 0);
}

// Two generated folders merged: the destination holds every case of both, with every reference
// intact; a case it had already keeps its own case row but takes the source's rows below it.
TEST_F(CaseExchange, AMergeHoldsEveryCaseOfBothWithReferencesIntact) {
    const QString from = generate(1, 30, 11);
    const QString to = generate(2, 25, 12);
    // One row with two figures: [0][0] is the number of cases, [0][1] the number of properties.
    const QList<QStringList> fromCounts = rowsOf(from, QStringLiteral("SELECT (SELECT COUNT(*) FROM T_JIKEN), (SELECT COUNT(*) FROM T_BUKKEN)"));
    const QList<QStringList> toCounts = rowsOf(to, QStringLiteral("SELECT (SELECT COUNT(*) FROM T_JIKEN), (SELECT COUNT(*) FROM T_BUKKEN)"));
    // One case of the source names a case the destination has, with a title of its own.
    const QStringList shared = rowsOf(to, QStringLiteral("SELECT F_SAIBAN, F_SIBU, F_JIKEN_NENGO, F_JIKEN_NEN, F_JIKEN_KIGO, F_JIKEN_NO, F_CODE "
                                                         "FROM T_JIKEN ORDER BY F_CODE LIMIT 1"))
                                   .value(0);
    // exec() works on folder 1, the source here. The six columns taken from the destination make
    // case 1 the same case as its first one, while the era set in F_HYOKA_NENGO belongs to the
    // source row and must not reach the destination.
    exec(QStringLiteral("UPDATE T_JIKEN SET F_SAIBAN=?, F_SIBU=?, F_JIKEN_NENGO=?, F_JIKEN_NEN=?, F_JIKEN_KIGO=?, F_JIKEN_NO=?, "
                        "F_HYOKA_NENGO='平成' WHERE F_CODE=1"),
         {shared.at(0), shared.at(1), shared.at(2), shared.at(3), shared.at(4), shared.at(5)});
    // A site line whose referenced property is not among the copied rows.
    exec(QStringLiteral("INSERT INTO T_SIKITI (F_CODE, F_LINK_CODE, F_BUKKEN_CODE, F_ROW, F_SANSHO_BUKKEN_CODE, F_HYOJUN_CODE) "
                        "SELECT 900000, F_LINK_CODE, F_CODE, 99, 888888, 777777 FROM T_BUKKEN WHERE F_LINK_CODE=1 LIMIT 1"));
    const QString sharedCode = shared.at(6);
    const QString ownEra = rowsOf(to, QStringLiteral("SELECT F_HYOKA_NENGO FROM T_JIKEN WHERE F_CODE=") + sharedCode).value(0).value(0);
    // count() reads folder 1 as well, so this is the number of properties the shared case has in
    // the source.
    const int sourcePropertiesOfShared = count(QStringLiteral("T_BUKKEN"), QStringLiteral("F_LINK_CODE=1"));

    CaseCopyJob::Outcome outcome;
    ErrorInfo error;
    ASSERT_TRUE(CaseCopyJob::Run(from, to, listed(from), {}, &outcome, &error)) << error.description.toStdString();
    // The shared case counts as copied too, although it adds no row to T_JIKEN.
    EXPECT_EQ(outcome.copied, fromCounts[0][0].toInt());
    EXPECT_TRUE(outcome.failures.isEmpty());

    EXPECT_EQ(dangling(to), 0);
    const QList<QStringList> merged = rowsOf(to, QStringLiteral("SELECT (SELECT COUNT(*) FROM T_JIKEN), (SELECT COUNT(*) FROM T_BUKKEN)"));
    // The shared case is there once: 30 and 25 cases merge into 54.
    EXPECT_EQ(merged[0][0].toInt(), fromCounts[0][0].toInt() + toCounts[0][0].toInt() - 1);
    EXPECT_EQ(rowsOf(to, QStringLiteral("SELECT F_HYOKA_NENGO FROM T_JIKEN WHERE F_CODE=") + sharedCode).value(0).value(0), ownEra);
    // The destination's own properties of the shared case are gone and the source's stand in their
    // place.
    EXPECT_EQ(rowsOf(to, QStringLiteral("SELECT COUNT(*) FROM T_BUKKEN WHERE F_LINK_CODE=") + sharedCode).value(0).value(0).toInt(),
              sourcePropertiesOfShared);
    // Codes of the source mean nothing in the destination and could hit an unrelated row there, so
    // a reference that cannot be translated becomes 0.
    EXPECT_EQ(rowsOf(to, QStringLiteral("SELECT F_SANSHO_BUKKEN_CODE, F_HYOJUN_CODE FROM T_SIKITI WHERE F_ROW=99")),
              (QList<QStringList>{{"0", "0"}}));
    // Old codes name the source rows of this run only.
    EXPECT_EQ(rowsOf(to, QStringLiteral("SELECT COUNT(*) FROM T_BUKKEN WHERE F_OLD_CODE IS NOT NULL")).value(0).value(0).toInt(),
              fromCounts[0][1].toInt());
}

// A case whose copy fails half-way leaves the destination's case as it was; the run goes on with
// the next case. One folder for both is refused before anything is opened.
TEST_F(CaseExchange, AFailedCaseChangesNothingAndOneFolderForBothIsRefused) {
    const QString from = generate(1, 6, 3);
    const QString to = makeFolder(2);
    CaseCopyJob::Outcome outcome;
    // This first run fills the destination, so that the failing run below has earlier rows to
    // replace and to keep.
    ASSERT_TRUE(CaseCopyJob::Run(from, to, listed(from), {}, &outcome, nullptr));
    const QString before = tally(to);
    const QList<QStringList> rowsBefore = rowsOf(to, QStringLiteral("SELECT * FROM T_BUKKEN ORDER BY F_CODE"));
    {
        DatabasePtr other;
        ASSERT_TRUE(OpenDatabaseByKind(other, to, DatabaseKind::kCase, false));
        // The destination refuses the construction lines of one case.
        const QString failing = rowsOf(from, QStringLiteral("SELECT F_LINK_CODE FROM T_KENTIKU LIMIT 1")).value(0).value(0);
        ASSERT_FALSE(failing.isEmpty());
        // The copied case row carries its source code in F_OLD_CODE, which lets the trigger pick
        // out one case. It is stored in the database file and so also acts on the connection that
        // Run opens. RAISE(ABORT) undoes only the refused statement and leaves the transaction
        // open, so taking back the case's earlier rows is up to the copy.
        ASSERT_TRUE(other->exec(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON T_KENTIKU WHEN (SELECT F_OLD_CODE FROM T_JIKEN "
                                               "WHERE F_CODE=NEW.F_LINK_CODE)=%1 BEGIN SELECT RAISE(ABORT, 'refused'); END")
                                    .arg(failing)));
        CloseDatabase(other, false);
    }
    ASSERT_TRUE(CaseCopyJob::Run(from, to, listed(from), {}, &outcome, nullptr));
    EXPECT_EQ(outcome.failures.size(), 1);
    // One case is refused and the other five are copied, whatever their place in the list.
    EXPECT_EQ(outcome.copied, int(listed(from).size()) - 1);
    EXPECT_EQ(tally(to), before);
    EXPECT_EQ(rowsOf(to, QStringLiteral("SELECT * FROM T_BUKKEN ORDER BY F_CODE")).size(), rowsBefore.size());
    EXPECT_EQ(dangling(to), 0);

    ErrorInfo error;
    // The second path leads back to folder 1 in another spelling, so comparing the two texts would
    // not be enough to refuse it.
    EXPECT_FALSE(CaseCopyJob::Run(from, from + QStringLiteral("../0001/"), listed(from), {}, &outcome, &error));
    EXPECT_EQ(error.description, CaseCopyJob::kSameFolderMessage);
    // outcome still held the figures of the run before, so the 0 shows that a refused run resets
    // it.
    EXPECT_EQ(outcome.copied, 0);
    EXPECT_EQ(dangling(from), 0);
}

// Registered at namespace scope, so the name is known before main() looks for it. The arguments
// are the application folder, the source and the destination.
const TestChildRegistration caseMerger("merge-cases", [](const QStringList &arguments) {
    // The child is a new process that knows nothing of the fixture's folders, so they are set
    // before anything is opened.
    Folders().appFolder = arguments.value(0);
    Folders().mstFolder = arguments.value(0) + QStringLiteral("Mst/");
    std::vector<CaseListRow> cases;
    if (!ExchangeCaseList::ListFolder(arguments.value(1), {}, &cases)) return 1;
    CaseCopyJob::Outcome outcome;
    // The condition covers both parts: 0 only if the run succeeded and no case failed, otherwise
    // 2. An exit code of 1 means the source could not be listed.
    return CaseCopyJob::Run(arguments.value(1), arguments.value(2), cases, {}, &outcome) && outcome.failures.isEmpty() ? 0 : 2;
});

// Killed in the middle of a case: the destination holds the cases copied before it, whole, and
// the database is sound; the merge run again completes it.
TEST_F(CaseExchange, AKillDuringAMergeLeavesWholeCases) {
    const QString from = generate(1, 5, 21);
    const QString to = generate(2, 4, 22);
    const QString before = tally(to);
    // Starts as the opposite of what is expected, so a status that was never filled in fails the
    // test.
    QProcess::ExitStatus status = QProcess::NormalExit;
    // The named point is where the child is killed: the properties of a case are written, but the
    // case is not finished.
    RunTestChild(QStringLiteral("merge-cases"), {app.path(), from, to}, QStringLiteral("case-copy:properties-written"), nullptr, &status);
    EXPECT_EQ(status, QProcess::CrashExit);
    // This is the first opening after the kill, when SQLite discards what the broken-off
    // transaction left. A sound database answers with the single row "ok".
    EXPECT_EQ(rowsOf(to, QStringLiteral("PRAGMA integrity_check")).value(0).value(0), QStringLiteral("ok"));
    // The child dies the first time it reaches the point, within its first case, so no case had
    // been completed and the row counts are those from before.
    EXPECT_EQ(tally(to), before);
    EXPECT_EQ(dangling(to), 0);
    int exitCode = -1;
    RunTestChild(QStringLiteral("merge-cases"), {app.path(), from, to}, QString(), &exitCode);
    EXPECT_EQ(exitCode, 0);
    // Five cases from the source and four of its own: the broken-off run left nothing that the
    // second one could double.
    EXPECT_EQ(rowsOf(to, QStringLiteral("SELECT COUNT(*) FROM T_JIKEN")).value(0).value(0).toInt(), 9);
    EXPECT_EQ(dangling(to), 0);
}

}  // namespace

namespace {

// Another window saving into the destination while the merge runs: the merge waits for it, and
// both the window's row and every merged case are there afterwards.
TEST_F(CaseExchange, AMergeWaitsForAnotherWriterAndLosesNothingOfIt) {
    const QString from = generate(1, 5, 31);
    const QString to = makeFolder(2);
    DatabasePtr window;
    ASSERT_TRUE(OpenDatabaseByKind(window, to, DatabaseKind::kCase, false));
    // Held in an optional so that the transaction can be ended by reset() before its connection is
    // closed below. std::in_place builds it there, without moving one in.
    std::optional<SqliteTransaction> saving(std::in_place, *window);
    ASSERT_TRUE(saving->isActive());
    // From this insert until the commit the window holds SQLite's write lock, and the merge cannot
    // write.
    ASSERT_TRUE(window->exec(QStringLiteral("INSERT INTO T_JIKEN (F_CODE, F_SAIBAN, F_JIKEN_NO) VALUES (500, '窓の事件', '1')")));
    // Started without waiting for its end, because the child has to run while this test holds the
    // lock.
    std::unique_ptr<QProcess> merge = StartTestChild(QStringLiteral("merge-cases"), {app.path(), from, to});
    ASSERT_TRUE(merge->waitForStarted());
    // Gives the child time to reach the lock. A merge that gave up on a busy database would have
    // exited by the next check.
    QThread::msleep(600);
    EXPECT_EQ(merge->state(), QProcess::Running);
    ASSERT_TRUE(saving->commit());
    saving.reset();
    CloseDatabase(window, false);
    ASSERT_TRUE(merge->waitForFinished(30000));
    // Exit code 0 also means that no single case failed because of the wait.
    EXPECT_EQ(merge->exitCode(), 0) << merge->readAllStandardError().toStdString();
    EXPECT_EQ(rowsOf(to, QStringLiteral("SELECT COUNT(*) FROM T_JIKEN WHERE F_CODE=500")).value(0).value(0), QStringLiteral("1"));
    // Five merged cases and the window's own.
    EXPECT_EQ(rowsOf(to, QStringLiteral("SELECT COUNT(*) FROM T_JIKEN")).value(0).value(0).toInt(), 6);
    EXPECT_EQ(dangling(to), 0);
}

}  // namespace

namespace {

// A folder whose "QvHyoka.mdb" belongs to another program: listing it and copying from it find
// no case and leave the file byte for byte as it was.
TEST_F(CaseExchange, AForeignDatabaseUnderTheSameNameIsOnlyRead) {
    const QString foreign = app.file(QStringLiteral("other/"));
    QDir().mkpath(foreign);
    {
        DatabasePtr made;
        // The name is that of a case database, but the only table is a T_TREE, so every query on
        // the case tables meets a table that does not exist.
        ASSERT_TRUE(CreateDatabaseFile(made, foreign + QStringLiteral("QvHyoka.mdb")));
        ASSERT_TRUE(made->exec(QStringLiteral("CREATE TABLE T_TREE (F_CODE INTEGER PRIMARY KEY, F_TITLE TEXT); "
                                              "INSERT INTO T_TREE VALUES (1, '評価書')")));
        CloseDatabase(made, false);
    }
    // Read after the connection is closed, so that the bytes are those of the finished file.
    const QByteArray before = app.readFile(QStringLiteral("other/QvHyoka.mdb"));
    // listed() also expects the listing to succeed, so a file without case tables counts as an
    // empty folder, not as an error.
    EXPECT_TRUE(listed(foreign).empty());
    CaseCopyJob::Outcome outcome;
    // The listing offers no case, so a row is made by hand to push the copy as far as reading the
    // foreign file.
    CaseListRow row;
    row.code = 1;
    // The run itself succeeds; the case that cannot be read is reported in failures.
    ASSERT_TRUE(CaseCopyJob::Run(foreign, folder, {row}, {}, &outcome, nullptr));
    EXPECT_EQ(outcome.copied, 0);
    EXPECT_EQ(outcome.failures.size(), 1);
    // The copy of a single case must refuse this source as well, and like the run it may not write
    // to it.
    EXPECT_FALSE(CopyCaseRenumbered(foreign, folder, 1));
    // Opening the file as a case database and adding the absent tables or columns would show up
    // here as changed bytes.
    EXPECT_EQ(app.readFile(QStringLiteral("other/QvHyoka.mdb")), before);
    // Neither attempt may leave a half-made case in folder 1, the destination here.
    EXPECT_EQ(count(QStringLiteral("T_JIKEN")), 0);
}

}  // namespace
