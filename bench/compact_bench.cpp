// Compacting the shared case database as the repair command and the counted closing do
// (CompactDatabase: in-use check, header check, VACUUM in place under the engine's locks) against
// a bare VACUUM on the same file. Each run compacts a file that was already compact, so both
// sides rewrite the same pages.
#include "BenchHarness.h"

#include "data/MduDBCom.h"

#include <sqlite3.h>

#include <string>

namespace {

using namespace QuorvelBench;

QString casePath() { return Shared().dataFolder + QStringLiteral("QvHyoka.mdb"); }

void compactDatabase(benchmark::State &state) {
    const QString path = casePath();
    for (auto _ : state) {
        if (!CompactDatabase(path)) {
            state.SkipWithError("the case database was not compacted");
            break;
        }
    }
}

void bareVacuum(benchmark::State &state) {
    const std::string path = casePath().toStdString();
    for (auto _ : state) {
        sqlite3 *db = nullptr;
        sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
        const int rc = sqlite3_exec(db, "PRAGMA journal_mode=DELETE; PRAGMA synchronous=FULL; VACUUM", nullptr, nullptr, nullptr);
        sqlite3_close(db);
        if (rc != SQLITE_OK) {
            state.SkipWithError("VACUUM failed");
            break;
        }
    }
}

}  // namespace

QUORVEL_BENCH_RATIO(compact, (RatioOptions{3, benchmark::kMillisecond}), compactDatabase, bareVacuum);
