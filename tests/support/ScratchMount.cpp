/*
 * Mounts a size-limited tmpfs over a temporary folder, so a test can exhaust its space or switch
 * it to read-only. The constructor records failure in why_ instead of throwing, and mounted_
 * decides whether the destructor unmounts. Filling measures progress through statvfs and keeps its
 * data in one file, which unfilling deletes.
 */
#include "support/ScratchMount.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <sys/mount.h>
#include <sys/statvfs.h>

namespace {

const char *const kFiller = ".filler";

QString errnoText() { return QString::fromLocal8Bit(std::strerror(errno)); }

}  // namespace

ScratchMount::ScratchMount(qint64 bytes) : bytes_(bytes) {
    if (!dir_.isValid()) {
        why_ = QStringLiteral("no temporary folder");
        return;
    }
    const QByteArray options = "size=" + QByteArray::number(bytes) + ",mode=0755";
    if (::mount("tmpfs", QFile::encodeName(dir_.path()).constData(), "tmpfs", MS_NOSUID | MS_NODEV, options.constData()) != 0) {
        why_ = QStringLiteral("cannot mount a tmpfs (%1); run as root for the disk tests").arg(errnoText());
        return;
    }
    mounted_ = true;
}

ScratchMount::~ScratchMount() {
    // Runs before dir_ is destroyed, so the folder is no longer a mount point when QTemporaryDir
    // removes it.
    if (!mounted_) return;
    ::umount2(QFile::encodeName(dir_.path()).constData(), MNT_DETACH);
}

bool ScratchMount::setReadOnly(bool readOnly) {
    const QByteArray options = "size=" + QByteArray::number(bytes_) + ",mode=0755";
    // A remount replaces the flags, so nosuid and nodev are passed again.
    const unsigned long flags = MS_REMOUNT | MS_NOSUID | MS_NODEV | (readOnly ? MS_RDONLY : 0);
    if (::mount("tmpfs", QFile::encodeName(dir_.path()).constData(), "tmpfs", flags, options.constData()) == 0) return true;
    why_ = QStringLiteral("cannot remount: %1").arg(errnoText());
    return false;
}

qint64 ScratchMount::freeBytes() const {
    struct statvfs info {};
    if (::statvfs(QFile::encodeName(dir_.path()).constData(), &info) != 0) return -1;
    return qint64(info.f_bavail) * qint64(info.f_frsize);
}

qint64 ScratchMount::fill(qint64 leave) {
    QFile filler(file(QString::fromLatin1(kFiller)));
    if (!filler.open(QIODevice::WriteOnly | QIODevice::Append)) return freeBytes();
    // Each block is flushed so that statvfs counts it; with 4096-byte pages, 12288 free and leave
    // 10000 end at 8192. A failed write also ends the loop.
    const QByteArray block(4096, '\0');
    while (freeBytes() > leave && filler.write(block) == block.size()) filler.flush();
    filler.close();
    return freeBytes();
}

void ScratchMount::unfill() { QFile::remove(file(QString::fromLatin1(kFiller))); }
