#include "foundation/ShellFileOperations.h"

#include "foundation/PathRoutines.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <filesystem>
#include <system_error>

namespace {

constexpr int kNothingMatched = 1;
constexpr int kFailed = 2;

std::filesystem::path fsPath(const QString &path) { return std::filesystem::path(path.toStdU16String()); }

QString withoutTrailingSlash(const QString &path) {
    QString p = path;
    while (p.size() > 1 && p.endsWith(u'/')) p.chop(1);
    return p;
}

// The paths a source pattern names: itself, or the matches of its wildcards.
QStringList expand(const QString &pattern) {
    QString path = withoutTrailingSlash(pattern);
    QString name = LastPathComponent(path);
    if (!name.contains(u'*') && !name.contains(u'?')) return FileExists(path) ? QStringList{path} : QStringList{};
    QDir dir(ParentFolder(path).isEmpty() ? QStringLiteral("/") : ParentFolder(path));
    QStringList result;
    for (const QString &match : dir.entryList({name}, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System))
        result.append(dir.filePath(match));
    return result;
}

// Where a source goes: into the destination when that is an existing folder or when several
// sources go there, else to the destination itself.
QString targetFor(const QString &source, const QString &to, bool several) {
    QString dest = withoutTrailingSlash(to);
    if (several || FolderExists(dest)) return AddPathSeparator(dest) + LastPathComponent(source);
    return dest;
}

bool copyOne(const QString &source, const QString &target) {
    if (!ParentFolder(target).isEmpty() && !FolderExists(ParentFolder(target)) && !CreateFolderPath(ParentFolder(target)))
        return false;
    std::error_code error;
    std::filesystem::copy(fsPath(source), fsPath(target),
                          std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing,
                          error);
    return !error;
}

bool moveOne(const QString &source, const QString &target) {
    std::error_code error;
    if (FileExists(target) && !FolderExists(target)) std::filesystem::remove(fsPath(target), error);
    std::filesystem::rename(fsPath(source), fsPath(target), error);
    if (!error) return true;
    // Across file systems a rename fails: copy, then remove the source.
    if (!copyOne(source, target)) return false;
    std::filesystem::remove_all(fsPath(source), error);
    return !error;
}

}  // namespace

int ShellCopy(const QString &from, const QString &to, int /*flags*/) {
    const QStringList sources = expand(from);
    if (sources.isEmpty()) return kNothingMatched;
    const bool several = sources.size() > 1;
    if (several && !FolderExists(to) && !CreateFolderPath(to)) return kFailed;
    for (const QString &source : sources)
        if (!copyOne(source, targetFor(source, to, several))) return kFailed;
    return 0;
}

int ShellMove(const QString &from, const QString &to, int /*flags*/) {
    const QStringList sources = expand(from);
    if (sources.isEmpty()) return kNothingMatched;
    const bool several = sources.size() > 1;
    if (several && !FolderExists(to) && !CreateFolderPath(to)) return kFailed;
    for (const QString &source : sources)
        if (!moveOne(source, targetFor(source, to, several))) return kFailed;
    return 0;
}

int ShellDelete(const QString &from, int flags) {
    const QStringList sources = expand(from);
    if (sources.isEmpty()) return kNothingMatched;
    for (const QString &source : sources) {
        if (flags & ShellFlags::kAllowUndo) {
            if (!QFile::moveToTrash(source)) return kFailed;
            continue;
        }
        std::error_code error;
        std::filesystem::remove_all(fsPath(source), error);
        if (error) return kFailed;
    }
    return 0;
}

int ShellRename(const QString &from, const QString &to, int /*flags*/) {
    QString source = withoutTrailingSlash(from);
    if (!FileExists(source)) return kNothingMatched;
    std::error_code error;
    std::filesystem::rename(fsPath(source), fsPath(withoutTrailingSlash(to)), error);
    return error ? kFailed : 0;
}
