/*
 * Collects the benchmark operations, builds the folder they run on, and turns the measured times
 * into a ratio table. AddRatio and AddSingle fill a registry, RegisterAll hands it to Google
 * Benchmark with each body wrapped to record peak memory, the reporter averages the runs by name,
 * and PrintRatios joins those results back to the registry. Registry and results meet only through
 * name strings, so the suffixes "/quorvel" and "/bare" must stay the same in RegisterAll and
 * PrintRatios. The shared folder is built on first use, so the run settings have to be filled in
 * before Shared or FreshDataFolder is called.
 */
#include "BenchHarness.h"

#include "DataGenerator.h"

#include "app/StartUpFolders.h"
#include "data/MduDBCom.h"
#include "foundation/FolderSettings.h"
#include "foundation/PathRoutines.h"
#include "maintenance/DataFolders.h"
#include "masters/MstDatabase.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

#include <algorithm>
#include <map>
#include <memory>
#include <string>

namespace QuorvelBench {

namespace {

struct Registered {
    std::string name;
    RatioOptions options;
    Body quorvel, bare;  // bare is empty for a single measurement
};

// A function-local static, because the registration macros call AddRatio and AddSingle while the
// static objects of other source files are being initialised, when a namespace-scope vector might
// not be constructed yet.
std::vector<Registered> &registry() {
    static std::vector<Registered> operations;
    return operations;
}

struct Measured {
    double seconds = 0;  // real time per iteration, the mean over repetitions
    double peakMiB = 0;  // the highest of the repetitions
    int repetitions = 0;
};
std::map<std::string, Measured> &measured() {
    static std::map<std::string, Measured> results;
    return results;
}

// Peak resident memory: the kernel's high-water mark, reset before each measurement.
void resetPeakMemory() {
    // On Linux, writing 5 here lowers the high-water mark to the present resident size. If the
    // file cannot be opened, the mark keeps the peak of the process so far.
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    if (clear.open(QIODevice::WriteOnly)) clear.write("5");
}

// The kernel gives the figure in kB, so "VmHWM: 204800 kB" yields 200. The result is 0 when the
// file or the line is not there.
double peakMemoryMiB() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) return 0;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:")) return line.mid(6).trimmed().split(' ').first().toDouble() / 1024.0;
    return 0;
}

// The reset comes before the body, so the memory of the body's own set-up is part of the peak.
Body withPeakMemory(Body body) {
    return [body](benchmark::State &state) {
        resetPeakMemory();
        body(state);
        state.counters["peak_MiB"] = benchmark::Counter(peakMemoryMiB());
    };
}

class RatioReporter : public benchmark::ConsoleReporter {
public:
    explicit RatioReporter(OutputOptions options) : benchmark::ConsoleReporter(options) {}

    void ReportRuns(const std::vector<Run> &runs) override {
        benchmark::ConsoleReporter::ReportRuns(runs);
        for (const Run &run : runs) {
            // With repetitions the library also reports aggregates such as the mean; counting
            // those would weigh the same runs twice.
            if (run.run_type != Run::RT_Iteration || run.error_occurred) continue;
            // The plain function name is the key, because the full run name also carries additions
            // such as "/real_time" that PrintRatios does not look for.
            Measured &m = measured()[run.run_name.function_name];
            const double seconds = run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
            // A running mean: 0.010 s after one repetition and a new 0.020 s give (0.010 * 1 +
            // 0.020) / 2 = 0.015 s.
            m.seconds = (m.seconds * m.repetitions + seconds) / (m.repetitions + 1);
            ++m.repetitions;
            const auto peak = run.counters.find("peak_MiB");
            if (peak != run.counters.end()) m.peakMiB = std::max(m.peakMiB, double(peak->second));
        }
    }
};

// Three significant digits in s, ms or us.
std::string formatTime(double seconds) {
    const char *unit = seconds >= 1 ? "s" : seconds >= 1e-3 ? "ms" : "us";
    const double value = seconds >= 1 ? seconds : seconds >= 1e-3 ? seconds * 1e3 : seconds * 1e6;
    char text[32];
    std::snprintf(text, sizeof text, "%.*f %s", value >= 100 ? 0 : value >= 10 ? 1 : 2, value, unit);
    return text;
}

// QTemporaryDir deletes its directory when destroyed, so the object is kept in a static until the
// program ends.
std::unique_ptr<QTemporaryDir> &temporaryAppFolder() {
    static std::unique_ptr<QTemporaryDir> folder;
    return folder;
}

SharedFolder makeShared() {
    SharedFolder shared;
    const RunSettings &settings = Settings();
    QString appFolder = settings.workFolder;
    if (appFolder.isEmpty()) {
        temporaryAppFolder() = std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/quorvel-bench-XXXXXX"));
        appFolder = temporaryAppFolder()->path();
    }
    appFolder = AddPathSeparator(QDir(appFolder).absolutePath());
    // The per-user settings store stays inside the run's folder.
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, appFolder + QStringLiteral("UserSettings"));
    // Has to follow setPath, which does not affect QSettings objects that already exist.
    StartUpFolders::Prepare(appFolder, QStringLiteral("quorvel-bench"), &Folders());
    shared.appFolder = appFolder;

    DatabasePtr mst;
    QString error;
    if (!OpenDatabaseByKind(mst, appFolder, DatabaseKind::kMaster, true) || !LoadGeneratorMasters(*mst, &shared.masters, &error))
        qFatal("cannot prepare the master database in %s: %s", qPrintable(appFolder), qPrintable(error));
    CloseDatabase(mst, false);

    // A kept work folder is reused when it was generated with the same cases and seed.
    shared.dataFolder = DataFolders::FolderPath(1);
    const QString marker = shared.dataFolder + QStringLiteral("bench-generated.txt");
    const QByteArray wanted = QByteArray::number(settings.cases) + ' ' + QByteArray::number(qulonglong(settings.seed));
    QFile markerFile(marker);
    const bool reusable = markerFile.open(QIODevice::ReadOnly) && markerFile.readAll() == wanted;
    // Closed here because the same QFile is opened again for writing after a generation.
    markerFile.close();
    if (!reusable) {
        // GenerateCasesWith refuses a folder that already holds cases, so a folder made with other
        // settings is removed as a whole, its marker included.
        QDir(shared.dataFolder).removeRecursively();
        if (!DataFolders::Create(1, &error)) qFatal("%s", qPrintable(error));
        QElapsedTimer timer;
        timer.start();
        if (!GenerateCasesWith(shared.masters, shared.dataFolder, {settings.cases, settings.seed}, nullptr, &error))
            qFatal("%s", qPrintable(error));
        shared.generateSeconds = timer.elapsed() / 1000.0;
        // Written last, so that a generation cut short leaves no marker and the next run starts
        // afresh.
        if (markerFile.open(QIODevice::WriteOnly)) markerFile.write(wanted);
    }

    DatabasePtr db;
    if (!OpenDatabaseByKind(db, shared.dataFolder, DatabaseKind::kCase, false)) qFatal("cannot open the shared case database");
    std::vector<qint32> all;
    SqliteStatement codes = db->prepare(QStringLiteral("SELECT F_CODE FROM T_JIKEN ORDER BY F_CODE"));
    while (codes.step()) all.push_back(qint32(codes.integer(0)));
    CloseDatabase(db, false);
    // Up to 1,000 cases, evenly spread, so that every load reads other pages of the file.
    const std::size_t step = std::max<std::size_t>(1, all.size() / 1000);
    for (std::size_t i = 0; i < all.size(); i += step) shared.caseCodes.push_back(all[i]);
    return shared;
}

}  // namespace

RunSettings &Settings() {
    static RunSettings settings;
    return settings;
}

const SharedFolder &Shared() {
    static const SharedFolder shared = makeShared();
    return shared;
}

// Calls Shared first so that the application folders are prepared before a folder path is asked
// for. Numbers count up from 100; a folder left under the same number by an earlier run is removed
// first.
QString FreshDataFolder() {
    static int next = 100;
    Shared();
    QString error;
    const int number = next++;
    QDir(DataFolders::FolderPath(number)).removeRecursively();
    if (!DataFolders::Create(number, &error)) qFatal("%s", qPrintable(error));
    return DataFolders::FolderPath(number);
}

void RemoveDataFolder(const QString &folder) { QDir(folder).removeRecursively(); }

// The result carries no news of success; it gives the registration macro a value with which to
// initialise its static bool.
bool AddRatio(const char *operation, RatioOptions options, Body quorvel, Body bare) {
    registry().push_back({operation, options, std::move(quorvel), std::move(bare)});
    return true;
}

bool AddSingle(const char *name, RatioOptions options, Body body) {
    registry().push_back({name, options, std::move(body), {}});
    return true;
}

void RegisterAll() {
    auto add = [](const std::string &name, const RatioOptions &options, const Body &body) {
        benchmark::internal::Benchmark *b = benchmark::RegisterBenchmark(name.c_str(), withPeakMemory(body));
        b->Unit(options.unit)->UseRealTime();
        if (options.iterations > 0) b->Iterations(options.iterations);
    };
    for (const Registered &r : registry()) {
        if (!r.bare) {
            add(r.name, r.options, r.quorvel);
            continue;
        }
        add(r.name + "/quorvel", r.options, r.quorvel);
        add(r.name + "/bare", r.options, r.bare);
    }
}

benchmark::BenchmarkReporter &Reporter(benchmark::ConsoleReporter::OutputOptions options) {
    // Made once, so the options of the first call stay in force.
    static RatioReporter reporter(options);
    return reporter;
}

void PrintRatios(std::FILE *out) {
    std::fprintf(out, "\n%-22s %12s %12s %8s   %s\n", "operation", "quorvel", "bare", "ratio", "peak MiB quorvel / bare");
    bool info = false;
    for (const Registered &r : registry()) {
        if (!r.bare) {
            info = true;
            continue;
        }
        const auto q = measured().find(r.name + "/quorvel"), b = measured().find(r.name + "/bare");
        // An operation whose two sides did not both run, for example because of a filter, gets no
        // line.
        if (q == measured().end() || b == measured().end()) continue;
        std::fprintf(out, "%-22s %12s %12s %8.2f   %.0f / %.0f\n", r.name.c_str(), formatTime(q->second.seconds).c_str(),
                     formatTime(b->second.seconds).c_str(), b->second.seconds > 0 ? q->second.seconds / b->second.seconds : 0.0,
                     q->second.peakMiB, b->second.peakMiB);
    }
    // Single measurements follow in a second pass, below the ratios, with blanks for the bare time
    // and the ratio.
    if (info) {
        for (const Registered &r : registry()) {
            const auto m = measured().find(r.name);
            if (r.bare || m == measured().end()) continue;
            std::fprintf(out, "%-22s %12s %12s %8s   %.0f\n", r.name.c_str(), formatTime(m->second.seconds).c_str(), "", "",
                         m->second.peakMiB);
        }
    }
}

}  // namespace QuorvelBench
