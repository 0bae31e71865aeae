// A CSV set (the eight case-table files of an export) loaded into the import wizard's scratch
// database and listed as the wizard lists its cases. The input holds the eight files in the
// set's order, T_JIKEN.csv first, separated by NUL bytes (which no CP932 text holds); a file
// cut off before its turn is missing from the set.
#include "FuzzSupport.h"

#include "data/SqliteDatabase.h"
#include "exchange/CaseExchangeTables.h"
#include "exchange/CsvCaseExport.h"
#include "exchange/CsvCaseSetLoader.h"
#include "exchange/ExchangeCaseList.h"

#include <QFile>

#include <QDir>

namespace {

qint64 RowsOf(SqliteDatabase &db, const QString &table) {
    SqliteStatement count = db.prepare(QStringLiteral("SELECT COUNT(*) FROM \"%1\"").arg(table));
    return count.step() ? count.integer(0) : -1;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const QList<QByteArray> files = FuzzSupport::Bytes(data, size).split('\0');
    const QString set = FuzzSupport::ScratchFolder() + QStringLiteral("set/");
    const QString scratch = FuzzSupport::ScratchFolder() + QStringLiteral("Tmp/");
    static const bool folders = QDir().mkpath(set) && QDir().mkpath(scratch);
    FUZZ_CHECK(folders, "no folders for the set");
    const auto &tables = CaseExchangeTables::InOrder();
    for (size_t i = 0; i < tables.size(); ++i) {
        const QString name = CaseExchangeTables::FileName(*tables[i]);
        if (qsizetype(i) < files.size()) FuzzSupport::WriteScratchFile(QStringLiteral("set/") + name, files.at(qsizetype(i)));
        else QFile::remove(set + name);
    }

    CsvCaseSetLoader::Report report;
    ErrorInfo error;
    const bool loaded = CsvCaseSetLoader::Load(set, scratch, &report, &error);
    FUZZ_CHECK(loaded, "a readable set did not load: " + error.description);
    FUZZ_CHECK(report.loaded >= 0 && report.skipped >= 0, "negative counts");

    // Every row counted as loaded is in the scratch database, and nothing else is.
    {
        std::unique_ptr<SqliteDatabase> db = SqliteDatabase::open(scratch + QStringLiteral("QvHyoka.mdb"), SqliteDatabase::Mode::ReadOnly);
        FUZZ_CHECK(db != nullptr, "the scratch database cannot be opened");
        qint64 rows = 0;
        for (const TableDefinition *table : tables) rows += RowsOf(*db, QString::fromLatin1(table->tableName));
        FUZZ_CHECK(rows == report.loaded, QStringLiteral("%1 rows counted, %2 stored").arg(report.loaded).arg(rows));
    }

    std::vector<CaseListRow> cases;
    FUZZ_CHECK(ExchangeCaseList::ListFolder(scratch, ExchangeCaseFilter{}, &cases, &error), "the loaded set cannot be listed: " + error.description);
    for (size_t i = 0; i < cases.size(); ++i) {
        FUZZ_CHECK(cases[i].code > 0, "a listed case without code");
        for (size_t j = 0; j < i; ++j) FUZZ_CHECK(cases[i].code != cases[j].code, "a case listed twice");
        ExchangeCaseList::ProgressText(cases[i]);
    }

    // What was loaded can be written out as a set again.
    if (!cases.empty()) {
        const QString out = FuzzSupport::EmptyScratchFolder(QStringLiteral("again"));
        std::unique_ptr<SqliteDatabase> db;
        FUZZ_CHECK(ExchangeCaseList::OpenToRead(scratch, db, &error), "the scratch database cannot be read: " + error.description);
        CsvCaseExport::Outcome outcome;
        const bool exported = CsvCaseExport::Export(*db, cases, out, [](int, const CaseListRow &) { return true; }, &outcome, &error);
        FUZZ_CHECK(exported, "loaded cases cannot be exported again: " + error.description);
        FUZZ_CHECK(outcome.written == int(cases.size()), "not every loaded case was exported");
    }
    return 0;
}
