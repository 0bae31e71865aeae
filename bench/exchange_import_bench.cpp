// Importing the CSV set of the whole folder into an empty data folder, as the import wizard and
// `quorvel-cli import` do: `CsvCaseSetLoader::Load` into the scratch database of the Tmp folder,
// its cases listed, and `CaseCopyJob::Run` copying each with new codes in a transaction of its
// own. Against the bare work: the eight files read and decoded, each line split into its fields,
// and the same rows inserted raw under their own codes, one transaction per case.
#include "BenchHarness.h"

#include "data/MduDBCom.h"
#include "data/TableDefinitions.h"
#include "exchange/CaseCopyJob.h"
#include "exchange/CaseExchangeTables.h"
#include "exchange/CsvCaseExport.h"
#include "exchange/CsvCaseSetLoader.h"
#include "foundation/Cp932.h"

#include <QFile>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <algorithm>
#include <map>
#include <string>

namespace {

using namespace QuorvelBench;

// The CSV set of every case of the shared folder, written once.
const QString &CsvSet() {
    // Being static, the folder lasts until the program ends and is removed then. A local one would
    // delete the files as soon as the function returned.
    static QTemporaryDir dir;
    // The lambda runs on the first call only, so both sides import the very same files and later
    // calls cost nothing.
    static const QString path = [] {
        std::vector<CaseListRow> cases;
        ExchangeCaseList::ListFolder(Shared().dataFolder, {}, &cases);
        DatabasePtr db;
        CsvCaseExport::Outcome outcome;
        if (!OpenDatabaseByKind(db, Shared().dataFolder, DatabaseKind::kCase, false) ||
            !CsvCaseExport::Export(*db, cases, dir.path(), {}, &outcome))
            qFatal("the CSV set cannot be written");
        CloseDatabase(db, false);
        // The closing slash is needed because bareInserts appends the file name directly to this
        // path.
        return dir.path() + u'/';
    }();
    return path;
}

int CaseCount() {
    std::vector<CaseListRow> cases;
    ExchangeCaseList::ListFolder(Shared().dataFolder, {}, &cases);
    return int(cases.size());
}

void throughImport(benchmark::State &state) {
    const QString set = CsvSet();
    const int expected = CaseCount();
    for (auto _ : state) {
        // Creating the empty target folder is left out of the time, as is removing it at the end
        // of the run.
        state.PauseTiming();
        const QString folder = FreshDataFolder();
        state.ResumeTiming();
        const QString scratch = CsvCaseSetLoader::ScratchFolder();
        CsvCaseSetLoader::Report report;
        std::vector<CaseListRow> cases;
        CaseCopyJob::Outcome outcome;
        ErrorInfo error;
        // The order is fixed: Load fills the scratch folder, ListFolder reads the cases from it,
        // and Run copies them. The first failure stops the chain. The count is compared too, so a
        // run that copies fewer cases than the shared folder holds is not accepted as a result.
        if (!CsvCaseSetLoader::Load(set, scratch, &report, &error) || !ExchangeCaseList::ListFolder(scratch, {}, &cases, &error) ||
            !CaseCopyJob::Run(scratch, folder, cases, {}, &outcome, &error) || outcome.copied != expected) {
            // A wrong count can occur without any error being reported, so that case gets a text
            // of its own.
            state.SkipWithError(qPrintable(error.description.isEmpty() ? QStringLiteral("cases were not copied") : error.description));
            break;
        }
        state.PauseTiming();
        RemoveDataFolder(folder);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * expected);
}

// One line's fields: up to the next comma outside quotes; a quoted field loses its quotes and
// gives up its doubled ones; an empty unquoted field is no value.
struct Field {
    // A view into the line, not a copy: the decoded file text must outlive the field. Doubled
    // quotes are still in it.
    QStringView text;
    // Tells an empty text written as "" from an empty field without quotes, which is stored as
    // null.
    bool quoted = false;
    bool doubledQuotes = false;
};

// The line a,"b""c", gives three fields: a; then b""c, marked as quoted with doubled quotes; then
// an empty one after the last comma. The vector is passed in so that its memory is reused from
// line to line.
void SplitLine(QStringView line, std::vector<Field> *fields) {
    fields->clear();
    qsizetype at = 0;
    // The comparison includes the end of the line, so a trailing comma yields a last empty field.
    // Without it such a line would have one field too few for the insert.
    while (at <= line.size()) {
        Field field;
        if (at < line.size() && line[at] == u'"') {
            qsizetype end = at + 1;
            while (end < line.size()) {
                if (line[end] == u'"') {
                    // Two quotes in a row stand for one inside the text, so both are skipped and
                    // the scan goes on. A single quote ends the field.
                    if (end + 1 < line.size() && line[end + 1] == u'"') {
                        field.doubledQuotes = true;
                        end += 2;
                        continue;
                    }
                    break;
                }
                ++end;
            }
            field.text = line.mid(at + 1, end - at - 1);
            field.quoted = true;
            at = end + 1;
        } else {
            qsizetype end = line.indexOf(u',', at);
            if (end < 0) end = line.size();
            field.text = line.mid(at, end - at);
            at = end;
        }
        fields->push_back(field);
        ++at;  // the comma
    }
}

// Reads and groups all files first and inserts afterwards, because the lines of one case are
// spread over several files but must share a transaction.
void bareInserts(benchmark::State &state) {
    const QString set = CsvSet();
    const auto &tables = CaseExchangeTables::InOrder();
    qint64 rows = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const QString folder = FreshDataFolder();
        state.ResumeTiming();
        sqlite3 *db = nullptr;
        sqlite3_open_v2((folder + QStringLiteral("QvHyoka.mdb")).toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
        sqlite3_exec(db, "PRAGMA journal_mode=DELETE; PRAGMA synchronous=FULL", nullptr, nullptr, nullptr);
        // Every table's lines, grouped by the case they belong to.
        std::vector<QString> texts(tables.size());
        // The lines are views into texts, which is given its full size beforehand and stays alive
        // until the inserts are done. The map keeps the cases in ascending order of their codes.
        std::map<qint64, std::vector<std::vector<QStringView>>> linesByCase;  // case → per table, its lines
        std::vector<sqlite3_stmt *> inserts(tables.size(), nullptr);
        for (size_t t = 0; t < tables.size(); ++t) {
            const TableDefinition &table = *tables[t];
            QFile file(set + CaseExchangeTables::FileName(table));
            file.open(QIODevice::ReadOnly);
            texts[t] = Cp932::decode(file.readAll());
            // This is the number of commas to pass before the case code. The first table holds the
            // code as its own F_CODE, the others refer to it through F_LINK_CODE.
            const int link = table.indexOf(QString::fromLatin1(t == 0 ? "F_CODE" : "F_LINK_CODE")) - 1;
            for (QStringView line : QStringView(texts[t]).split(u"\r\n", Qt::SkipEmptyParts)) {
                qsizetype from = 0;
                for (int comma = 0; comma < link; ++comma) from = line.indexOf(u',', from) + 1;
                const qint64 caseCode = line.mid(from, line.indexOf(u',', from) - from).toLongLong();
                auto &perTable = linesByCase[caseCode];
                // Gives every case a slot for each table, even if it has no lines there; on later
                // lines of the same case it changes nothing.
                perTable.resize(tables.size());
                perTable[t].push_back(line);
            }
            std::string columns, marks;
            // Columns are named in the order of the table definition, and fields are bound by
            // position, so the files must list their columns in that same order.
            for (const ColumnDefinition &column : table.columns) {
                columns += std::string(columns.empty() ? "" : ",") + column.name;
                marks += marks.empty() ? "?" : ",?";
            }
            sqlite3_prepare_v2(db, (std::string("INSERT INTO ") + table.tableName + " (" + columns + ") VALUES (" + marks + ")").c_str(), -1,
                               &inserts[t], nullptr);
        }
        std::vector<Field> fields;
        for (const auto &[caseCode, perTable] : linesByCase) {
            sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
            // The tables are filled in the order of CaseExchangeTables::InOrder(), within the
            // transaction of the case.
            for (size_t t = 0; t < perTable.size(); ++t) {
                for (QStringView line : perTable[t]) {
                    SplitLine(line, &fields);
                    for (size_t f = 0; f < fields.size(); ++f) {
                        const Field &field = fields[f];
                        if (!field.quoted && field.text.isEmpty()) {
                            sqlite3_bind_null(inserts[t], int(f) + 1);
                            continue;
                        }
                        QString value = field.text.toString();
                        // The replacement is made only where the splitter saw doubled quotes,
                        // which spares the search for all other fields.
                        if (field.doubledQuotes) value.replace(QStringLiteral("\"\""), QStringLiteral("\""));
                        const QByteArray utf8 = value.toUtf8();
                        // SQLite has to copy the bytes, because utf8 is destroyed at the end of
                        // this loop pass, before the statement is stepped.
                        sqlite3_bind_text(inserts[t], int(f) + 1, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
                    }
                    if (sqlite3_step(inserts[t]) != SQLITE_DONE) state.SkipWithError(sqlite3_errmsg(db));
                    sqlite3_reset(inserts[t]);
                    ++rows;
                }
            }
            sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        }
        for (sqlite3_stmt *insert : inserts) sqlite3_finalize(insert);
        sqlite3_close(db);
        state.PauseTiming();
        RemoveDataFolder(folder);
        state.ResumeTiming();
    }
    // The average for one run; the lower bound of 1 avoids a division by zero when no iteration is
    // counted.
    state.counters["rows"] = double(rows) / double(std::max<qint64>(1, state.iterations()));
    state.SetItemsProcessed(state.iterations() * CaseCount());
}

}  // namespace

QUORVEL_BENCH_RATIO(exchange_import, (RatioOptions{2, benchmark::kMillisecond}), throughImport, bareInserts);
