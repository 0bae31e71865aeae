#include "maintenance/DatabaseSnapshot.h"

#include <QDir>
#include <QFile>

#include <sqlite3.h>

namespace DatabaseSnapshot {

namespace {

struct Connection {
    sqlite3 *handle = nullptr;
    ~Connection() { sqlite3_close_v2(handle); }
};

}  // namespace

bool IsSqliteFile(const QString &path) {
    QFile file(path);
    static const QByteArray kMagic("SQLite format 3\0", 16);
    return file.open(QIODevice::ReadOnly) && file.read(kMagic.size()) == kMagic;
}

bool Copy(const QString &sourcePath, const QString &targetPath, ErrorInfo *error) {
    QFile::remove(targetPath);
    Connection source, target;
    // Read-write so that a transaction a crashed writer left behind is rolled back first, as any
    // opening would: the copy holds what was committed.
    int rc = sqlite3_open_v2(QFile::encodeName(sourcePath).constData(), &source.handle, SQLITE_OPEN_READWRITE, nullptr);
    if (rc == SQLITE_OK) rc = sqlite3_busy_timeout(source.handle, 5000);
    if (rc == SQLITE_OK)
        rc = sqlite3_open_v2(QFile::encodeName(targetPath).constData(), &target.handle, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc == SQLITE_OK) {
        sqlite3_backup *backup = sqlite3_backup_init(target.handle, "main", source.handle, "main");
        if (!backup) {
            rc = sqlite3_errcode(target.handle);
        } else {
            // A writer holding its lock is waited for a while (about ten seconds), not for ever.
            for (int tries = 0;; ++tries) {
                rc = sqlite3_backup_step(backup, -1);
                if ((rc != SQLITE_BUSY && rc != SQLITE_LOCKED) || tries == 200) break;
                sqlite3_sleep(50);
            }
            const int finished = sqlite3_backup_finish(backup);
            rc = rc == SQLITE_DONE ? finished : rc;
        }
    }
    if (rc == SQLITE_OK) return true;
    const QString reason = QString::fromUtf8(sqlite3_errstr(rc));
    if (error) *error = {rc, QStringLiteral("%1 の写しを作れません（%2）。").arg(QDir::toNativeSeparators(sourcePath), reason)};
    QFile::remove(targetPath);
    return false;
}

}  // namespace DatabaseSnapshot
