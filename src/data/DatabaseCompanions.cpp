#include "data/DatabaseCompanions.h"

#include "foundation/DurableFiles.h"
#include "foundation/PathRoutines.h"

#include <QFile>
#include <QFileInfo>

namespace {

const QString kJournal = QStringLiteral("-journal");

bool isDatabaseFile(const QString &path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) && file.read(16) == QByteArray("SQLite format 3\0", 16);
}

// "QvHyoka.000", "QvHyoka.001", ...: copies that an older compaction wrote beside the file; a
// file of that name that is no database belongs to someone else.
QStringList olderCompactionCopies(const QString &path) {
    QStringList copies;
    const QString base = StripExtension(path);
    for (int n = 0; n < 1000; ++n) {
        const QString candidate = base + QStringLiteral(".%1").arg(n, 3, 10, QLatin1Char('0'));
        if (!QFile::exists(candidate)) break;
        if (isDatabaseFile(candidate)) copies.append(candidate);
    }
    return copies;
}

QString keptOriginal(const QString &path, int n) { return path + QStringLiteral(".damaged%1").arg(n, 3, 10, QLatin1Char('0')); }

// The kept originals in order; the first missing number ends the list and is the next free name.
QStringList keptOriginals(const QString &path) {
    QStringList kept;
    for (int n = 0; QFile::exists(keptOriginal(path, n)); ++n) kept.append(keptOriginal(path, n));
    return kept;
}

}  // namespace

namespace DatabaseCompanions {

QString Creating(const QString &path) { return path + QStringLiteral(".new"); }

QString Rescue(const QString &path) { return path + QStringLiteral(".rescue"); }

QString NextKeptOriginal(const QString &path) { return keptOriginal(path, int(keptOriginals(path).size())); }

QStringList RecoveryCopies(const QString &path) {
    QStringList copies;
    if (isDatabaseFile(Rescue(path))) copies.append(Rescue(path));
    copies += keptOriginals(path);
    copies += olderCompactionCopies(path);
    return copies;
}

QStringList RemoveLeftovers(const QString &path) {
    QStringList removed;
    auto remove = [&](const QString &leftover) {
        for (const QString &file : {leftover, leftover + kJournal}) {
            if (QFile::exists(file) && QFile::remove(file)) removed.append(FileNameOf(file));
        }
    };
    remove(Creating(path));
    remove(Rescue(path));
    for (const QString &copy : olderCompactionCopies(path)) remove(copy);
    remove(NextKeptOriginal(path) + QStringLiteral(".part"));
    return removed;
}

}  // namespace DatabaseCompanions
