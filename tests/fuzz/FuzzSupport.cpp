/*
 * Support for the fuzz targets: it keeps one scratch folder per process, puts input bytes into
 * files there and ends the run when a property fails. The file helpers build their paths on
 * ScratchFolder(), whose first call also creates the application object. A file or folder that
 * cannot be made aborts the process too.
 */
#include "FuzzSupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>

namespace FuzzSupport {

namespace {

// Settings and folders of the core look for an application; one for the process.
void EnsureApplication() {
    if (QCoreApplication::instance()) return;
    // QCoreApplication keeps references to argc and argv, so both must live as long as it does.
    static int argc = 1;
    static char name[] = "quorvel-fuzz";
    static char *argv[] = {name, nullptr};
    static QCoreApplication application(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Quorvel"));
}

}  // namespace

QString ScratchFolder() {
    static const QString folder = [] {
        EnsureApplication();
        // Constructed after the application, so destroyed before it at a normal exit.
        static QTemporaryDir dir(QDir::tempPath() + QStringLiteral("/quorvel-fuzz-XXXXXX"));
        if (!dir.isValid()) {
            std::fprintf(stderr, "no scratch folder under %s\n", qPrintable(QDir::tempPath()));
            std::abort();
        }
        return dir.path() + QLatin1Char('/');
    }();
    return folder;
}

QString WriteScratchFile(const QString &name, const QByteArray &bytes) {
    const QString path = ScratchFolder() + name;
    QFile file(path);
    // Truncating drops the tail of a longer earlier input; a subfolder in name must already exist.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size()) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        std::abort();
    }
    return path;
}

QString EmptyScratchFolder(const QString &name) {
    const QString path = ScratchFolder() + name + QLatin1Char('/');
    QDir dir(path);
    if (dir.exists()) dir.removeRecursively();
    if (!QDir().mkpath(path)) {
        std::fprintf(stderr, "cannot make %s\n", qPrintable(path));
        std::abort();
    }
    return path;
}

QByteArray Bytes(const uint8_t *data, size_t size) {
    // Copies the bytes, so callers may change or keep the result.
    return QByteArray(reinterpret_cast<const char *>(data), qsizetype(size));
}

void Fail(const char *file, int line, const char *condition, const QString &detail) {
    std::fprintf(stderr, "%s:%d: property broken: %s\n  %s\n", file, line, condition, qPrintable(detail));
    // abort() need not flush streams.
    std::fflush(stderr);
    std::abort();
}

}  // namespace FuzzSupport
