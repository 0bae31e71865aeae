#pragma once

#include "GeneratorMasters.h"

#include <benchmark/benchmark.h>

#include <QString>

#include <cstdint>
#include <cstdio>
#include <functional>
#include <vector>

// The benchmark harness. Every operation is measured twice in the same run on the same data:
// once through the system's own code and once as the bare SQLite work beneath it. The report
// gives their ratio, with the peak memory of each side.
//
// Adding an operation: a file bench/<name>_bench.cpp with
//
//     QUORVEL_BENCH_RATIO(my_operation, {}, [](benchmark::State &state) { ... }, [](benchmark::State &state) { ... });
//
// Each body does its set-up, then runs `for (auto _ : state)` over the work. Shared() gives the
// generated folder to measure on.
namespace QuorvelBench {

struct RunSettings {
    int cases = 10000;        // cases of the shared folder, and of the generation benchmark
    std::uint64_t seed = 1;
    QString workFolder;       // where the application folder is made; a temporary folder when empty
};
RunSettings &Settings();

// The application folder with its master database, and data folder 0001 generated with the run's
// cases and seed. Made before the first benchmark.
struct SharedFolder {
    QString appFolder;
    QString dataFolder;   // ends with "/"
    GeneratorMasters masters;
    std::vector<qint32> caseCodes;  // a fixed sample of case codes, spread over the folder
    double generateSeconds = 0;
};
const SharedFolder &Shared();

// An empty data folder of its own (never 0001), with its case and title databases.
QString FreshDataFolder();
// Removes a folder made by FreshDataFolder.
void RemoveDataFolder(const QString &folder);

using Body = std::function<void(benchmark::State &)>;

struct RatioOptions {
    benchmark::IterationCount iterations = 0;  // 0: as many as Google Benchmark wants
    benchmark::TimeUnit unit = benchmark::kMillisecond;
};

// Registers "<operation>/quorvel" and "<operation>/bare"; the report divides the first by the second.
bool AddRatio(const char *operation, RatioOptions options, Body quorvel, Body bare);
// A measurement shown for information only, without a bare counterpart.
bool AddSingle(const char *name, RatioOptions options, Body body);

// Registers every operation with Google Benchmark (called once by main).
void RegisterAll();
// The console reporter that also keeps the times for the ratio table.
benchmark::BenchmarkReporter &Reporter(benchmark::ConsoleReporter::OutputOptions options);
// Prints the ratio table of what has run.
void PrintRatios(std::FILE *out);

}  // namespace QuorvelBench

#define QUORVEL_BENCH_RATIO(operation, options, quorvel, bare) \
    static const bool operation##_registered = QuorvelBench::AddRatio(#operation, options, quorvel, bare)
#define QUORVEL_BENCH_SINGLE(name, options, body) \
    static const bool name##_registered = QuorvelBench::AddSingle(#name, options, body)
