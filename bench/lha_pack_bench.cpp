// Packing the shared data folder into an LHA archive as the backup does (LhaArchiveWriter: each
// file read, -lh6- compressed, CRC-16, written through a temporary file), against deflate at
// level 6 (what gzip -6 does) of the same files in memory. Both sides report the bytes they make;
// the Quorvel side also gives its size as a ratio of deflate's.
#include "BenchHarness.h"

#include "maintenance/LhaArchiveWriter.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <vector>

namespace {

using namespace QuorvelBench;

std::vector<LhaEntry> FolderEntries() {
    std::vector<LhaEntry> entries;
    const QDir folder(Shared().dataFolder);
    for (const QString &name : folder.entryList(QDir::Files, QDir::Name)) entries.push_back({name, folder.filePath(name)});
    return entries;
}

qint64 DeflatedBytes(const std::vector<LhaEntry> &entries) {
    qint64 bytes = 0;
    for (const LhaEntry &entry : entries) {
        QFile file(entry.sourcePath);
        if (!file.open(QIODevice::ReadOnly)) return -1;
        // qCompress adds a 4-byte length to zlib's 6 bytes of frame: taken off to compare the streams.
        bytes += qCompress(file.readAll(), 6).size() - 10;
    }
    return bytes;
}

void packArchive(benchmark::State &state) {
    const std::vector<LhaEntry> entries = FolderEntries();
    QTemporaryDir scratch;
    const QString archive = scratch.filePath(QStringLiteral("QvSorvatDMHyoka.lzh"));
    for (auto _ : state) {
        ErrorInfo error;
        if (!LhaArchiveWriter::Write(archive, entries, &error)) {
            state.SkipWithError(error.description.toStdString().c_str());
            break;
        }
    }
    const qint64 bytes = QFileInfo(archive).size();
    state.counters["bytes"] = double(bytes);
    state.counters["size_vs_deflate"] = double(bytes) / double(DeflatedBytes(entries));
}

void deflateFiles(benchmark::State &state) {
    const std::vector<LhaEntry> entries = FolderEntries();
    qint64 bytes = 0;
    for (auto _ : state) {
        bytes = DeflatedBytes(entries);
        benchmark::DoNotOptimize(bytes);
    }
    state.counters["bytes"] = double(bytes);
}

}  // namespace

QUORVEL_BENCH_RATIO(lha_pack, (RatioOptions{3, benchmark::kMillisecond}), packArchive, deflateFiles);
