// quorvel-bench: every operation of bench/*_bench.cpp against the bare SQLite work beneath it.
//   --cases=N       cases of the generated folder (default 10000)
//   --seed=S        seed of the generator (default 1)
//   --work=DIR      make the application folder in DIR and keep it; a later run with the same
//                   cases and seed reuses its generated folder
// Google Benchmark's own options (--benchmark_filter=REGEX, --benchmark_repetitions=N, ...) apply.
#include "BenchHarness.h"

#include <QCoreApplication>

#include <cstdio>
#include <vector>

#include <unistd.h>

namespace {

// Colour only on a terminal, and not when --benchmark_color says otherwise.
benchmark::ConsoleReporter::OutputOptions outputOptions(int argc, char **argv) {
    bool colour = isatty(STDOUT_FILENO);
    for (int i = 1; i < argc; ++i) {
        const QByteArray argument(argv[i]);
        if (argument.startsWith("--benchmark_color="))
            colour = argument.endsWith("=true") || argument.endsWith("=yes") || argument.endsWith("=1") || (colour && argument.endsWith("=auto"));
    }
    return colour ? benchmark::ConsoleReporter::OO_ColorTabular : benchmark::ConsoleReporter::OO_Tabular;
}

// Takes our options out of argv; false on a malformed one.
bool takeOwnOptions(int *argc, char **argv) {
    std::vector<char *> rest;
    QuorvelBench::RunSettings &settings = QuorvelBench::Settings();
    for (int i = 0; i < *argc; ++i) {
        const QString argument = QString::fromLocal8Bit(argv[i]);
        bool ok = true;
        if (argument.startsWith(QLatin1String("--cases="))) settings.cases = argument.mid(8).toInt(&ok);
        else if (argument.startsWith(QLatin1String("--seed="))) settings.seed = argument.mid(7).toULongLong(&ok);
        else if (argument.startsWith(QLatin1String("--work="))) settings.workFolder = argument.mid(7);
        else rest.push_back(argv[i]);
        if (!ok || settings.cases < 1) {
            std::fprintf(stderr, "quorvel-bench: cannot use %s\n", argv[i]);
            return false;
        }
    }
    for (std::size_t i = 0; i < rest.size(); ++i) argv[i] = rest[i];
    *argc = int(rest.size());
    return true;
}

}  // namespace

int main(int argc, char *argv[]) {
    if (!takeOwnOptions(&argc, argv)) return 2;
    const auto output = outputOptions(argc, argv);  // before Google Benchmark takes its options out
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 2;
    QCoreApplication application(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Quorvel"));

    const QuorvelBench::SharedFolder &shared = QuorvelBench::Shared();
    if (shared.generateSeconds > 0)
        std::printf("generated %d cases (seed %llu) in %.2f s into %s\n", QuorvelBench::Settings().cases,
                    static_cast<unsigned long long>(QuorvelBench::Settings().seed), shared.generateSeconds,
                    qPrintable(shared.dataFolder));
    else
        std::printf("reusing the generated folder %s\n", qPrintable(shared.dataFolder));
    std::fflush(stdout);

    QuorvelBench::RegisterAll();
    benchmark::RunSpecifiedBenchmarks(&QuorvelBench::Reporter(output));
    QuorvelBench::PrintRatios(stdout);
    benchmark::Shutdown();
    return 0;
}
