// Opening a case database as every screen does (OpenDatabaseByKind "H": open, header check,
// journal settings, upgrade check against the version row) and closing it, against a bare
// sqlite3_open_v2 with the same settings that reads the version row and closes.
#include "BenchHarness.h"

#include "data/MduDBCom.h"

#include <sqlite3.h>

#include <string>

namespace {

using namespace QuorvelBench;

void openByKind(benchmark::State &state) {
    const QString folder = Shared().dataFolder;
    for (auto _ : state) {
        DatabasePtr db;
        if (!OpenDatabaseByKind(db, folder, DatabaseKind::kCase, false)) {
            state.SkipWithError("the case database does not open");
            break;
        }
        CloseDatabase(db, false);
    }
}

void bareOpen(benchmark::State &state) {
    const std::string path = (Shared().dataFolder + QStringLiteral("QvHyoka.mdb")).toStdString();
    for (auto _ : state) {
        sqlite3 *db = nullptr;
        sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
        sqlite3_exec(db, "PRAGMA journal_mode=DELETE; PRAGMA synchronous=FULL", nullptr, nullptr, nullptr);
        sqlite3_stmt *version = nullptr;
        sqlite3_prepare_v2(db, "SELECT F_MAJOR, F_MINOR, F_REVISION FROM T_VER ORDER BY F_CODE LIMIT 1", -1, &version, nullptr);
        if (sqlite3_step(version) != SQLITE_ROW) {
            state.SkipWithError("no version row");
            sqlite3_finalize(version);
            sqlite3_close(db);
            break;
        }
        benchmark::DoNotOptimize(sqlite3_column_int(version, 0));
        sqlite3_finalize(version);
        sqlite3_close(db);
    }
}

}  // namespace

QUORVEL_BENCH_RATIO(open_case_database, (RatioOptions{0, benchmark::kMicrosecond}), openByKind, bareOpen);
