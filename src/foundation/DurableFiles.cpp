#include "foundation/DurableFiles.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace {

QByteArray nativePath(const QString &path) { return QFile::encodeName(path); }

// Serves for files and folders alike, since fsync needs no more than a read-only descriptor.
bool syncFile(const QString &path) {
    const int fd = ::open(nativePath(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

}  // namespace

namespace DurableFiles {

void SyncFolderOf(const QString &path) { syncFile(QFileInfo(path).absolutePath()); }

bool MoveIntoPlaceIfAbsent(const QString &from, const QString &to) {
    const QByteArray source = nativePath(from), target = nativePath(to);
    if (::renameat2(AT_FDCWD, source.constData(), AT_FDCWD, target.constData(), RENAME_NOREPLACE) == 0) {
        SyncFolderOf(to);
        return true;
    }
    // These two codes lead to the fallback; any other, such as EEXIST for a name already taken, is
    // final.
    if (errno != EINVAL && errno != ENOSYS) return false;
    // File systems without the no-replace rename: a hard link is refused when the name exists.
    if (::link(source.constData(), target.constData()) != 0) return false;
    ::unlink(source.constData());
    SyncFolderOf(to);
    return true;
}

bool CopyCompletely(const QString &from, const QString &to) {
    if (QFile::exists(to)) return false;
    const QString partial = to + QStringLiteral(".part");
    // A leftover from an interrupted copy would make QFile::copy fail, as it does not overwrite.
    QFile::remove(partial);
    if (!QFile::copy(from, partial)) return false;
    if (!syncFile(partial) || !MoveIntoPlaceIfAbsent(partial, to)) {
        QFile::remove(partial);
        return false;
    }
    return true;
}

bool Commit(QSaveFile &file) {
    // Qt 6.4's commit takes a failed flush of the last buffered bytes (a full disk) for success
    // and renames the cut-short file over the old one.
    if (!file.flush()) {
        file.cancelWriting();
        file.commit();
        return false;
    }
    return file.commit();
}

void RemoveWithJournal(const QString &path) {
    QFile::remove(path);
    QFile::remove(path + QStringLiteral("-journal"));
}

}  // namespace DurableFiles
