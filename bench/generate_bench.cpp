// Generating a data folder: the rows through the table classes (UpdatePrimary) in one
// transaction, against plain inserts of the same rows in one transaction.
#include "BenchHarness.h"
#include "DataGenerator.h"
#include "RowSinks.h"

#include <sqlite3.h>

#include <string>

namespace {

using namespace QuorvelBench;

GeneratorSettings runSettings() { return {Settings().cases, Settings().seed}; }

void throughTableClasses(benchmark::State &state) {
    const SharedFolder &shared = Shared();
    qint64 rows = 0;
    for (auto _ : state) {
        // Making and removing the folder stay out of the measured time, so an iteration counts the
        // generation itself.
        state.PauseTiming();
        const QString folder = FreshDataFolder();
        state.ResumeTiming();
        GeneratedCounts counts;
        QString error;
        // The result is held in ok so that the folder is removed on failure as well, before the
        // loop is left.
        const bool ok = GenerateCasesWith(shared.masters, folder, runSettings(), &counts, &error);
        state.PauseTiming();
        RemoveDataFolder(folder);
        state.ResumeTiming();
        if (!ok) {
            state.SkipWithError(error.toStdString().c_str());
            break;
        }
        // Each iteration overwrites the count. With the same settings every time, the last one
        // stands for all of them.
        rows = counts.rows();
    }
    state.counters["rows"] = benchmark::Counter(double(rows));
}

void plainInserts(benchmark::State &state) {
    const SharedFolder &shared = Shared();
    qint64 rows = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const QString folder = FreshDataFolder();
        const std::string path = (folder + QStringLiteral("QvHyoka.mdb")).toStdString();
        state.ResumeTiming();
        sqlite3 *db = nullptr;
        bool ok = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr) == SQLITE_OK &&
                  sqlite3_exec(db, "PRAGMA journal_mode=DELETE; PRAGMA synchronous=FULL; BEGIN", nullptr, nullptr, nullptr) == SQLITE_OK;
        // The message is copied into a string because SQLite owns the original, which is gone once
        // the connection is closed below.
        std::string error = ok ? std::string() : sqlite3_errmsg(db);
        if (ok) {
            // The sink is built on the open connection, so this block ends its life before the
            // commit and the close.
            BareInsertSink sink(db);
            DataGenerator generator(shared.masters, runSettings());
            ok = generator.Run(sink);
            if (!ok) error = sink.Error().toStdString();
            rows = generator.Counts().rows();
        }
        // A failed run skips the COMMIT, and closing the connection then rolls the open
        // transaction back.
        ok = ok && sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
        sqlite3_close(db);
        state.PauseTiming();
        RemoveDataFolder(folder);
        state.ResumeTiming();
        if (!ok) {
            state.SkipWithError(error.c_str());
            break;
        }
    }
    state.counters["rows"] = benchmark::Counter(double(rows));
}

// The same rows made and dropped: the share of both sides that is not database work.
void valuesOnly(benchmark::State &state) {
    const SharedFolder &shared = Shared();
    for (auto _ : state) {
        DiscardSink sink;
        DataGenerator generator(shared.masters, runSettings());
        generator.Run(sink);
        // Handing the count to the benchmark library keeps the compiler from dropping the
        // generator's work as unused.
        benchmark::DoNotOptimize(generator.Counts().rows());
    }
}

}  // namespace

QUORVEL_BENCH_RATIO(generate, (RatioOptions{1, benchmark::kMillisecond}), throughTableClasses, plainInserts);
QUORVEL_BENCH_SINGLE(generate_values_only, (RatioOptions{1, benchmark::kMillisecond}), valuesOnly);
