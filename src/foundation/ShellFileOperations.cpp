#include "foundation/ShellFileOperations.h"

#include "foundation/PathRoutines.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <filesystem>
#include <system_error>
#include <vector>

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

std::filesystem::path besideTarget(const std::filesystem::path &target);

// The entries of a folder, listed before any of them is touched.
bool entriesOf(const std::filesystem::path &folder, std::vector<std::filesystem::path> *entries) {
    std::error_code error;
    for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end; it.increment(error))
        entries->push_back(it->path());
    return !error;
}

// A file copied over an existing one is written beside it and renamed over it when complete, so a
// copy that fails part way (a full disk, a vanished source) leaves the old file whole. Folders are
// copied entry by entry under the same rule.
bool copyOne(const std::filesystem::path &source, const std::filesystem::path &target) {
    std::error_code error;
    if (std::filesystem::is_directory(std::filesystem::symlink_status(source, error))) {
        if (!std::filesystem::is_directory(target, error) && !std::filesystem::create_directory(target, error)) return false;
        std::vector<std::filesystem::path> entries;
        if (!entriesOf(source, &entries)) return false;
        for (const std::filesystem::path &entry : entries)
            if (!copyOne(entry, target / entry.filename())) return false;
        return true;
    }
    const std::filesystem::path replacement = besideTarget(target);
    std::filesystem::copy(source, replacement, std::filesystem::copy_options::copy_symlinks, error);
    if (!error) std::filesystem::rename(replacement, target, error);
    if (error) {
        std::error_code ignored;
        std::filesystem::remove(replacement, ignored);
        return false;
    }
    return true;
}

bool copyOne(const QString &source, const QString &target) {
    if (!ParentFolder(target).isEmpty() && !FolderExists(ParentFolder(target)) && !CreateFolderPath(ParentFolder(target)))
        return false;
    return copyOne(fsPath(source), fsPath(target));
}

bool moveOne(const std::filesystem::path &source, const std::filesystem::path &target);

// A name beside target that nothing bears, where its replacement is assembled.
std::filesystem::path besideTarget(const std::filesystem::path &target) {
    std::error_code error;
    for (;;) {
        const std::filesystem::path candidate =
            target.parent_path() /
            (u"." + target.filename().u16string() + u".moving-" +
             QString::number(QRandomGenerator::global()->generate64(), 16).toStdU16String());
        if (!std::filesystem::exists(std::filesystem::symlink_status(candidate, error))) return candidate;
    }
}

// Moves every entry of a folder into a folder that already holds some, then removes the emptied
// source folder. Each entry moves whole, so a merge that stops part way loses nothing: every file
// is either where it was or where it went.
bool mergeInto(const std::filesystem::path &source, const std::filesystem::path &target) {
    std::vector<std::filesystem::path> entries;
    if (!entriesOf(source, &entries)) return false;
    for (const std::filesystem::path &entry : entries)
        if (!moveOne(entry, target / entry.filename())) return false;
    std::error_code error;
    return std::filesystem::remove(source, error) && !error;
}

// Another file system cannot take a rename: the source is copied beside the target and renamed
// over it only when the copy is complete, and the source goes last.
bool moveAcrossFileSystems(const std::filesystem::path &source, const std::filesystem::path &target) {
    std::error_code error;
    if (std::filesystem::is_directory(std::filesystem::symlink_status(source, error)) &&
        std::filesystem::is_directory(std::filesystem::symlink_status(target, error)) && !std::filesystem::is_empty(target, error))
        return mergeInto(source, target);
    const std::filesystem::path replacement = besideTarget(target);
    std::filesystem::copy(source, replacement,
                          std::filesystem::copy_options::recursive | std::filesystem::copy_options::copy_symlinks, error);
    if (!error) std::filesystem::rename(replacement, target, error);
    if (error) {
        std::error_code ignored;
        std::filesystem::remove_all(replacement, ignored);
        return false;
    }
    std::filesystem::remove_all(source, error);
    return !error;
}

// Moves first and replaces last: rename(2) replaces an existing file in one step, so the target
// is never gone while its replacement is incomplete, and a move that fails leaves both as they were.
bool moveOne(const std::filesystem::path &source, const std::filesystem::path &target) {
    std::error_code error;
    std::filesystem::rename(source, target, error);
    if (!error) return true;
    if (error == std::errc::cross_device_link) return moveAcrossFileSystems(source, target);
    // A folder moved onto a folder that holds entries of its own merges into it.
    if ((error == std::errc::directory_not_empty || error == std::errc::file_exists) &&
        std::filesystem::is_directory(std::filesystem::symlink_status(source, error)) &&
        std::filesystem::is_directory(std::filesystem::symlink_status(target, error)))
        return mergeInto(source, target);
    return false;
}

bool moveOne(const QString &source, const QString &target) {
    if (!ParentFolder(target).isEmpty() && !FolderExists(ParentFolder(target)) && !CreateFolderPath(ParentFolder(target)))
        return false;
    return moveOne(fsPath(source), fsPath(target));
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
