// Writing every case of the folder as a CSV set, as the export wizard and `quorvel-cli export` do:
// `CsvCaseExport::Export` case by case, each table's rows of the case read into row objects and
// formatted (texts quoted, trailing blanks and line breaks taken out, CP932), the eight files
// replaced at the end. Against the bare work: the same rows read per case with one prepared
// statement per table (every column as text), joined with commas and written to eight files.
#include "BenchHarness.h"

#include "data/MduDBCom.h"
#include "exchange/CsvCaseExport.h"
#include "exchange/ExchangeCaseList.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <array>
#include <memory>
#include <string>

namespace {

using namespace QuorvelBench;

constexpr std::array<const char *, 8> kTables = {"T_JIKEN", "T_BAIKYAKU", "T_HYOJUN", "T_BUKKEN",
                                                 "T_KOBETU", "T_KENTIKU", "T_SHUEKI", "T_SIKITI"};

// Every case of the folder in the order the wizard lists them.
std::vector<CaseListRow> ListedCases() {
    std::vector<CaseListRow> cases;
    ExchangeCaseList::ListFolder(Shared().dataFolder, {}, &cases);
    return cases;
}

qint64 FolderBytes(const QString &dir) {
    qint64 bytes = 0;
    for (const QFileInfo &file : QDir(dir).entryInfoList(QDir::Files)) bytes += file.size();
    return bytes;
}

void throughExport(benchmark::State &state) {
    const std::vector<CaseListRow> cases = ListedCases();
    QTemporaryDir dir;
    DatabasePtr db;
    if (cases.empty() || !OpenDatabaseByKind(db, Shared().dataFolder, DatabaseKind::kCase, false)) {
        state.SkipWithError("the folder does not list");
        return;
    }
    for (auto _ : state) {
        CsvCaseExport::Outcome outcome;
        ErrorInfo error;
        if (!CsvCaseExport::Export(*db, cases, dir.path(), {}, &outcome, &error) || outcome.written != int(cases.size())) {
            state.SkipWithError(qPrintable(error.description));
            break;
        }
    }
    CloseDatabase(db, false);
    state.counters["bytes"] = double(FolderBytes(dir.path()));
    state.SetItemsProcessed(state.iterations() * qint64(cases.size()));
}

void bareExport(benchmark::State &state) {
    const std::vector<CaseListRow> cases = ListedCases();
    QTemporaryDir dir;
    sqlite3 *db = nullptr;
    sqlite3_open_v2((Shared().dataFolder + QStringLiteral("QvHyoka.mdb")).toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    std::array<sqlite3_stmt *, kTables.size()> reads{};
    for (size_t t = 0; t < kTables.size(); ++t)
        sqlite3_prepare_v2(db,
                           (std::string("SELECT * FROM ") + kTables[t] + " WHERE " + (t == 0 ? "F_CODE" : "F_LINK_CODE") +
                            "=? ORDER BY F_CODE")
                               .c_str(),
                           -1, &reads[t], nullptr);
    std::array<std::unique_ptr<QFile>, kTables.size()> files;
    for (auto _ : state) {
        for (size_t t = 0; t < kTables.size(); ++t) {
            files[t] = std::make_unique<QFile>(dir.filePath(QString::fromLatin1(kTables[t]) + QStringLiteral(".csv")));
            files[t]->open(QIODevice::WriteOnly);
        }
        QByteArray lines;
        for (const CaseListRow &row : cases) {
            for (size_t t = 0; t < kTables.size(); ++t) {
                sqlite3_stmt *read = reads[t];
                sqlite3_bind_int64(read, 1, row.code);
                lines.clear();
                while (sqlite3_step(read) == SQLITE_ROW) {
                    const int columns = sqlite3_column_count(read);
                    for (int c = 0; c < columns; ++c) {
                        if (c > 0) lines += ',';
                        const unsigned char *text = sqlite3_column_text(read, c);
                        if (text) lines += reinterpret_cast<const char *>(text);
                    }
                    lines += "\r\n";
                }
                sqlite3_reset(read);
                files[t]->write(lines);
            }
        }
        for (auto &file : files) file->close();
    }
    for (sqlite3_stmt *read : reads) sqlite3_finalize(read);
    sqlite3_close(db);
    state.counters["bytes"] = double(FolderBytes(dir.path()));
    state.SetItemsProcessed(state.iterations() * qint64(cases.size()));
}

}  // namespace

QUORVEL_BENCH_RATIO(exchange_export, (RatioOptions{3, benchmark::kMillisecond}), throughExport, bareExport);
