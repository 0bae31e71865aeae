#include "HostileFolder.h"

#include "exchange/AppraisalImport.h"
#include "exchange/CaseCopyJob.h"
#include "exchange/CsvCaseExport.h"
#include "exchange/CsvCaseSetLoader.h"
#include "exchange/ExchangeCaseList.h"
#include "exchange/SourceDatabase.h"
#include "foundation/Cp932.h"
#include "support/DatabaseContent.h"
#include "masters/EraTable.h"

#include "exchange/AppraisalSourceBuilder.h"

namespace {

class HostileExchange : public HostileFolder {
protected:
    std::vector<CaseListRow> listed(const QString &from) {
        std::vector<CaseListRow> cases;
        ErrorInfo error;
        EXPECT_TRUE(ExchangeCaseList::ListFolder(from, {}, &cases, &error)) << error.description.toStdString();
        return cases;
    }
    bool exportFolder(const QString &dir, ErrorInfo *error) {
        QDir().mkpath(dir);
        CsvCaseExport::Outcome outcome;
        return CsvCaseExport::Export(*db, listed(folder), dir, {}, &outcome, error);
    }
    QList<QStringList> rowsOf(const QString &dataFolder, const QString &sql) { return CaseDatabaseRows(dataFolder, sql); }
    // A CP932 file can carry a NUL byte, which the encoder refuses to write.
    static QByteArray Quoted(const QString &text) {
        QByteArray bytes;
        for (const QString &part : QString(text).replace(u'"', QStringLiteral("\"\"")).split(QChar(0)))
            bytes += (bytes.isNull() ? QByteArray("") : QByteArray(1, '\0')) + Cp932::encode(part).bytes;
        return '"' + bytes + '"';
    }
    static bool InHandWrittenSet(const HostileText &input) {
        return (input.fitsCp932 || input.text.contains(QChar(0))) && !input.breaksLines;
    }
    // A NUL is no CP932 text: the set reader skips and counts such a line, so that every case
    // it loads can be exported again.
    static bool LoadsWhole(const HostileText &input) { return !input.text.contains(QChar(0)); }
};

// A CSV set written by another program: every text CP932 holds arrives whole in the scratch
// database, quoted with its quotes doubled, commas and full-width marks kept; a line holding a
// NUL is skipped and counted. A quoted text broken over two lines is no record of the
// line-based set: its rest is skipped and counted.
TEST_F(HostileExchange, CsvSetTextsLoadWholeAndABrokenRecordIsCounted) {
    const QString dir = app.file(QStringLiteral("set/"));
    QDir().mkpath(dir);
    QByteArray lines;
    QStringList expected;
    qint32 code = 0;
    int skipped = 0;
    const QByteArray middle = Cp932::encode(QStringLiteral(",\"本庁\",\"令和\",5,\"ケ\",")).bytes;
    for (const HostileText &input : HostileTexts()) {
        if (!InHandWrittenSet(input)) continue;
        ++code;
        lines += QByteArray::number(code) + ',' + Quoted(input.text) + middle + Quoted(input.text) + "\r\n";
        if (LoadsWhole(input)) expected.append(input.text);
        else ++skipped;
    }
    app.writeFile(QStringLiteral("set/T_JIKEN.csv"), lines);
    const QString scratch = app.file(QStringLiteral("Tmp/"));
    const auto outside = Tree(app.path(), {dir, scratch});
    CsvCaseSetLoader::Report report;
    ErrorInfo error;
    ASSERT_TRUE(CsvCaseSetLoader::Load(dir, scratch, &report, &error)) << error.description.toStdString();
    EXPECT_EQ(report.skipped, skipped);
    EXPECT_EQ(report.loaded, expected.size());
    const QList<QStringList> loaded = rowsOf(scratch, QStringLiteral("SELECT F_SAIBAN, F_JIKEN_NO FROM T_JIKEN ORDER BY F_CODE"));
    ASSERT_EQ(loaded.size(), expected.size());
    qsizetype index = 0;
    for (const HostileText &input : HostileTexts()) {
        if (!InHandWrittenSet(input) || !LoadsWhole(input)) continue;
        SCOPED_TRACE(input.name);
        EXPECT_EQ(loaded.at(index), (QStringList{input.text, input.text}));
        ++index;
    }
    const auto after = Tree(app.path(), {dir, scratch});
    EXPECT_TRUE(after == outside) << "nothing changed beside the set and the scratch database: "
                                  << Changed(outside, after);

    app.writeFile(QStringLiteral("set/T_JIKEN.csv"),
                  Cp932::encode(QStringLiteral("1,\"one\r\ntwo\",\"本庁\"\r\n2,\"東京地方裁判所\",\"本庁\"\r\n")).bytes);
    ASSERT_TRUE(CsvCaseSetLoader::Load(dir, scratch, &report, &error)) << error.description.toStdString();
    EXPECT_EQ(report.skipped, 1) << "the record's second line";
    EXPECT_EQ(rowsOf(scratch, QStringLiteral("SELECT F_CODE, F_SAIBAN FROM T_JIKEN ORDER BY F_CODE")).value(1),
              (QStringList{"2", "東京地方裁判所"}));
}

// Cases exported and imported again: each text comes back as the set's line format keeps it
// (half-width spaces at the end and line breaks taken out); a text CP932 cannot hold stops the
// export with the character named and leaves the export folder empty.
TEST_F(HostileExchange, CsvRoundTripKeepsEveryTextOrRefusesTheExport) {
    seedUniverse();
    for (const HostileText &input : HostileTexts()) {
        if (input.fitsCp932) continue;
        SCOPED_TRACE(input.name);
        const QString dir = app.file(QStringLiteral("refused/"));
        ErrorInfo error;
        EXPECT_FALSE(exportFolder(dir, &error));
        EXPECT_FALSE(error.description.isEmpty());
        EXPECT_TRUE(QDir(dir).entryList(QDir::Files).isEmpty());
        // Take the case out of the way for the next one.
        exec(QStringLiteral("UPDATE T_JIKEN SET F_SAIBAN='', F_SIBU='', F_JIKEN_KIGO='', F_JIKEN_NO='' WHERE F_SAIBAN=?"), {input.text});
        exec(QStringLiteral("UPDATE T_BAIKYAKU SET F_TANTO_NAME='', F_OAZA='', F_KEN='', F_SIKU='', F_BAIKYAKU_KBN='', "
                            "F_BKN_SHURUI='' WHERE F_TANTO_NAME=?"),
             {input.text});
    }
    const QString dir = app.file(QStringLiteral("out/"));
    ErrorInfo error;
    ASSERT_TRUE(exportFolder(dir, &error)) << error.description.toStdString();
    ASSERT_TRUE(DataFolders::Create(2));
    const QString to = DataFolders::FolderPath(2);
    const QString scratch = app.file(QStringLiteral("Tmp/"));
    CsvCaseSetLoader::Report report;
    ASSERT_TRUE(CsvCaseSetLoader::Load(dir, scratch, &report, &error)) << error.description.toStdString();
    EXPECT_EQ(report.skipped, 0);
    CaseCopyJob::Outcome outcome;
    ASSERT_TRUE(CaseCopyJob::Run(scratch, to, listed(scratch), {}, &outcome, &error)) << error.description.toStdString();
    EXPECT_TRUE(outcome.failures.isEmpty()) << outcome.failures.join(u'\n').toStdString();
    const auto inLineFormat = [](QString text) {
        text.remove(u'\r').remove(u'\n');
        while (text.endsWith(u' ')) text.chop(1);
        return text;
    };
    QSet<QString> arrived;
    for (const QStringList &row : rowsOf(to, QStringLiteral("SELECT j.F_SAIBAN, j.F_JIKEN_NO, g.F_TANTO_NAME, g.F_OAZA FROM T_JIKEN j "
                                                            "JOIN T_BAIKYAKU g ON g.F_LINK_CODE=j.F_CODE"))) {
        EXPECT_EQ(QSet<QString>(row.cbegin(), row.cend()).size(), 1) << row.join(u'|').toStdString();
        arrived.insert(row.value(0));
    }
    for (const HostileText &input : HostileTexts()) {
        if (!input.fitsCp932) continue;
        SCOPED_TRACE(input.name);
        EXPECT_TRUE(arrived.contains(inLineFormat(input.text)));
    }
    EXPECT_EQ(count(QStringLiteral("sqlite_master"), QStringLiteral("name='T_JIKEN'")), 1);
}

// Reports of the appraisal-report system whose person in charge and location hold the texts:
// each arrives as it stands in the new case's sale group, and the cases imported before stay.
TEST_F(HostileExchange, AppraisalImportStoresSourceTextsWhole) {
    QTemporaryDir temp;
    const QString sourcePath = temp.filePath(QStringLiteral("QvHyoka.mdb"));
    {
        AppraisalSourceBuilder source(sourcePath);
        qint32 report = 0;
        for (const HostileText &input : HostileTexts()) {
            ++report;
            source.report(report, {{"F_SAIBAN_NAME", QStringLiteral("東京地方裁判所御中")}, {"F_JIKEN_NENGO", QStringLiteral("令和")},
                                   {"F_JIKEN_NEN", 5}, {"F_JIKEN_KIGO", QStringLiteral("（ケ）")}, {"F_JIKEN_NO", QString::number(report)},
                                   {"F_HYOKA_NENGO", QStringLiteral("令和")}, {"F_HYOKA_NEN", 5}, {"F_HYOKA_TUKI", 6}, {"F_HYOKA_HI", 7},
                                   {"F_TANTO_NAME", input.text}, {"F_HYOKA_TYPE", 1}});
            source.node(report, 10, 1, QStringLiteral("A"));
            source.node(report, 20, 2, QStringLiteral("1"), {{"F_GROUP_NO", 10}, {"F_PARENT_NO", 10}, {"F_KAKUTI_NO", QStringLiteral("100")}});
            source.of(QStringLiteral("T_TOTI"), report, 20, {{"F_SHOZAI", input.text}, {"F_TIBAN", input.text}, {"F_TISEKI_CALC", 10}});
        }
    }
    ClsTTitle title;
    title.Clear();
    DatabasePtr masters;
    ASSERT_TRUE(OpenDatabaseByKind(masters, folder, DatabaseKind::kMaster, false));
    const QList<EraRow> eras = LoadEraRows(*masters);
    CloseDatabase(masters, false);
    ErrorInfo error;
    std::unique_ptr<SourceDatabase> source = SourceDatabase::Open(sourcePath, &error);
    ASSERT_TRUE(source) << error.description.toStdString();
    qint32 report = 0;
    for (const HostileText &input : HostileTexts()) {
        ++report;
        SCOPED_TRACE(input.name);
        const QList<QStringList> before = everything();
        AppraisalImport run(*source, *db, title, eras);
        qint32 caseCode = 0;
        ASSERT_TRUE(run.ImportReport(report, &caseCode, &error)) << error.description.toStdString();
        EXPECT_EQ(rows(QStringLiteral("SELECT F_TANTO_NAME, F_OAZA, F_TIBAN FROM T_BAIKYAKU WHERE F_LINK_CODE=?"), {caseCode}),
                  (QList<QStringList>{{input.text, input.text, input.text}}));
        EXPECT_EQ(count(QStringLiteral("T_JIKEN")), report);
        QList<QStringList> kept = everything();
        kept.removeIf([&](const QStringList &row) {
            return row.value(0) == QString::number(caseCode) || row.value(1) == QString::number(caseCode);
        });
        for (const QStringList &row : before) EXPECT_TRUE(kept.contains(row)) << "a row of an earlier case changed";
    }
}

}  // namespace
