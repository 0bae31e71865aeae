#include "maintenance/LhaArchiveReader.h"

#include "maintenance/LhaCrc16.h"

#include "foundation/Cp932.h"
#include "foundation/DurableFiles.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <lhasa.h>

#include <array>
#include <cstring>
#include <functional>
#include <memory>
#include <utility>

namespace {

ErrorInfo Refusal(const QString &text) { return {-1, text}; }

QString NotAnArchive(const QString &path) {
    return QStringLiteral("%1 はLHA書庫ではないか、途中で切れています。").arg(QDir::toNativeSeparators(path));
}

// The member's path as its header stores it, read from the raw header: the library smooths
// names over (it drops "..", lowers all-capital names, cuts at NUL), and a name has to be judged
// as written. Folder separators become "/".
struct StoredPath {
    QString path;
    bool holdsNul = false;
    bool readable = true;
};

StoredPath ReadStoredPath(const LHAFileHeader &header) {
    const uint8_t *raw = header.raw_data;
    const size_t length = header.raw_data_len;
    QByteArray name, folder;
    size_t next = 0;  // where the size of the first extended header lies
    bool hasExtended = true;
    if (header.header_level <= 1 && length >= 22) {
        const size_t nameLength = raw[21];
        if (22 + nameLength > length) return {{}, false, false};
        name = QByteArray(reinterpret_cast<const char *>(raw + 22), qsizetype(nameLength));
        hasExtended = header.header_level == 1;
        next = size_t(raw[0]);
    } else if (header.header_level == 2) {
        next = 24;
    } else {
        // Level 3 keeps 32-bit sizes; its names are judged as the library gives them.
        StoredPath stored;
        stored.path = Cp932::decode(QByteArray(header.path ? header.path : "") + QByteArray(header.filename ? header.filename : ""));
        return stored;
    }
    // Each extended header: its size in the two bytes before it (counting its type byte, its data
    // and the size of the next), then the type and the data.
    while (hasExtended && next + 2 <= length) {
        const size_t size = raw[next] | (size_t(raw[next + 1]) << 8);
        if (size == 0) break;
        const size_t start = next + 2;
        if (size < 3 || start + size > length) return {{}, false, false};
        const QByteArray data(reinterpret_cast<const char *>(raw + start + 1), qsizetype(size - 3));
        if (raw[start] == 0x01) name = data;
        if (raw[start] == 0x02) folder = data;
        next = start + size - 2;
    }
    StoredPath stored;
    QByteArray whole = folder;
    if (!whole.isEmpty() && !whole.endsWith('\xff') && !whole.endsWith('/') && !whole.endsWith('\\')) whole += '\xff';
    whole += name;
    stored.holdsNul = whole.contains('\0');
    whole.replace('\xff', '/');  // never part of a CP932 character
    stored.path = Cp932::decode(whole);
    stored.path.replace(u'\\', u'/');  // after decoding, so the second byte of a character stays
    return stored;
}

// The relative path a member may be written under ("sub/file.txt", empty and "." folders left
// out), or "" with the reason in *why.
QString SafePath(const LHAFileHeader &header, QString *why) {
    const StoredPath stored = ReadStoredPath(header);
    const QString shown = stored.path.isEmpty() ? QStringLiteral("(名前なし)") : stored.path;
    auto refuse = [&](const QString &reason) {
        *why = QStringLiteral("書庫の「%1」は%2ため展開できません。").arg(QString(shown).replace(QChar(0), u'?'), reason);
        return QString();
    };
    if (!stored.readable) return refuse(QStringLiteral("見出しが壊れている"));
    if (header.symlink_target) return refuse(QStringLiteral("シンボリックリンクの"));
    if (std::strcmp(header.compress_method, LHA_COMPRESS_TYPE_DIR) == 0 || !header.filename)
        return refuse(QStringLiteral("フォルダの"));
    if (stored.holdsNul) return refuse(QStringLiteral("名前にNUL文字を含む"));
    const QString &path = stored.path;
    if (path.startsWith(u'/')) return refuse(QStringLiteral("絶対パスの"));
    QStringList parts = path.split(u'/');
    if (parts.first().size() >= 2 && parts.first().at(1) == u':' && parts.first().at(0).isLetter())
        return refuse(QStringLiteral("ドライブ名を含む"));
    if (parts.contains(QStringLiteral(".."))) return refuse(QStringLiteral("上位フォルダ（..）を指す"));
    const QString name = parts.takeLast();
    if (name.isEmpty() || name == QStringLiteral(".")) return refuse(QStringLiteral("ファイル名が空の"));
    parts.removeAll(QString());
    parts.removeAll(QStringLiteral("."));
    parts << name;
    for (const QString &part : std::as_const(parts))
        if (part.contains(u':')) return refuse(QStringLiteral("名前に「:」を含む"));
    return parts.join(u'/');
}

QString LastComponent(const QString &path) { return path.mid(path.lastIndexOf(u'/') + 1); }

// Makes the folders of a member's path below target that are missing, noting each one made. A
// part that is a file or a link already refuses the member: nothing is written through a link.
bool MakeFolders(const QDir &target, const QString &relativePath, QStringList *made) {
    const QStringList parts = relativePath.split(u'/');
    QString folder;
    for (qsizetype i = 0; i + 1 < parts.size(); ++i) {
        folder += (folder.isEmpty() ? QString() : QStringLiteral("/")) + parts.at(i);
        const QString path = target.filePath(folder);
        const QFileInfo info(path);
        if (info.isSymLink()) return false;
        if (info.exists()) {
            if (!info.isDir()) return false;
            continue;
        }
        if (!QDir().mkdir(path)) return false;
        made->append(path);
    }
    return true;
}

// One pass over an archive: each member's header checked, its bytes handed on and its length and
// CRC compared; at the end the archive must stop at its end mark or its last byte.
class ArchivePass {
public:
    explicit ArchivePass(const QString &archivePath) : path_(archivePath) {}
    ~ArchivePass() {
        if (reader_) lha_reader_free(reader_);
        if (stream_) lha_input_stream_free(stream_);
    }

    bool Open(ErrorInfo *error) {
        QFileInfo info(path_);
        if (!info.isFile()) return Fail(error, QStringLiteral("%1 が見つかりません。").arg(QDir::toNativeSeparators(path_)));
        size_ = info.size();
        QByteArray local = QFile::encodeName(path_);
        stream_ = lha_input_stream_from(local.data());
        if (stream_) reader_ = lha_reader_new(stream_);
        if (!reader_) return Fail(error, NotAnArchive(path_));
        return true;
    }

    // For each member: begin gets its safe relative path and gives the device for its bytes
    // (nullptr to only check them); done is called once they were read whole with the right CRC.
    bool Run(const std::function<QIODevice *(const QString &name, const LHAFileHeader &header)> &begin,
             const std::function<bool(QIODevice *out)> &done, ErrorInfo *error) {
        qint64 consumed = 0;  // header and packed bytes of the members so far
        while (LHAFileHeader *header = lha_reader_next_file(reader_)) {
            consumed += qint64(header->raw_data_len) + qint64(header->compressed_length);
            if (consumed > size_) return Fail(error, NotAnArchive(path_));
            QString why;
            const QString name = SafePath(*header, &why);
            if (name.isEmpty()) return Fail(error, why);
            QIODevice *out = begin(name, *header);
            quint16 crc = 0;
            qint64 total = 0;
            std::array<char, 65536> buffer;
            for (;;) {
                const size_t got = lha_reader_read(reader_, buffer.data(), buffer.size());
                if (got == 0) break;
                total += qint64(got);
                if (total > qint64(header->length)) break;
                crc = LhaCrc16::update(crc, buffer.data(), qsizetype(got));
                if (out && out->write(buffer.data(), qint64(got)) != qint64(got))
                    return Fail(error, QStringLiteral("「%1」を書き込めません。").arg(name));
            }
            if (total != qint64(header->length))
                return Fail(error, QStringLiteral("書庫の「%1」は途中で切れているか壊れています。").arg(name));
            if (crc != header->crc)
                return Fail(error, QStringLiteral("書庫の「%1」はCRCが一致しません（壊れています）。").arg(name));
            if (!done(out)) return Fail(error, QStringLiteral("「%1」を書き込めません。").arg(name));
        }
        // The library stops at the end mark, at the file's end, and at a header it cannot read:
        // only the first two are a whole archive.
        if (consumed < size_) {
            QFile file(path_);
            char mark = 1;
            if (!file.open(QIODevice::ReadOnly) || !file.seek(consumed) || file.read(&mark, 1) != 1 || mark != 0)
                return Fail(error, NotAnArchive(path_));
        }
        return true;
    }

private:
    static bool Fail(ErrorInfo *error, const QString &text) {
        if (error) *error = Refusal(text);
        return false;
    }

    QString path_;
    qint64 size_ = 0;
    LHAInputStream *stream_ = nullptr;
    LHAReader *reader_ = nullptr;
};

}  // namespace

bool LhaArchiveReader::List(const QString &archivePath, std::vector<LhaMember> *members, ErrorInfo *error) {
    members->clear();
    ArchivePass pass(archivePath);
    if (!pass.Open(error)) return false;
    std::vector<LhaMember> found;
    const bool whole = pass.Run(
        [&](const QString &name, const LHAFileHeader &header) {
            found.push_back({name, qint64(header.length)});
            return static_cast<QIODevice *>(nullptr);
        },
        [](QIODevice *) { return true; }, error);
    if (whole) *members = std::move(found);
    return whole;
}

bool LhaArchiveReader::ExtractAll(const QString &archivePath, const QString &folder, QStringList *written, ErrorInfo *error) {
    if (written) written->clear();
    if (!QFileInfo(folder).isDir()) {
        if (error) *error = Refusal(QStringLiteral("%1 が見つかりません。").arg(QDir::toNativeSeparators(folder)));
        return false;
    }
    const QDir target(folder);
    ArchivePass pass(archivePath);
    if (!pass.Open(error)) return false;
    QStringList made, folders;
    std::unique_ptr<QSaveFile> current;
    bool clash = false;
    unsigned int modified = 0;
    const bool whole = pass.Run(
        [&](const QString &name, const LHAFileHeader &header) -> QIODevice * {
            modified = header.timestamp;
            const QString path = target.filePath(name);
            // Two members of one path (in any case) would overwrite each other's bytes.
            for (const QString &earlier : made) clash = clash || earlier.compare(path, Qt::CaseInsensitive) == 0;
            if (clash || !MakeFolders(target, name, &folders)) return nullptr;
            current = std::make_unique<QSaveFile>(path);
            if (!current->open(QIODevice::WriteOnly)) return nullptr;
            return current.get();
        },
        [&](QIODevice *out) {
            if (clash || !out || !current || !DurableFiles::Commit(*current)) return false;
            made << current->fileName();
            current.reset();
            // A restored file keeps the time it was last changed, as the archive recorded it.
            QFile file(made.last());
            if (modified != 0 && file.open(QIODevice::ReadWrite))
                file.setFileTime(QDateTime::fromSecsSinceEpoch(modified), QFileDevice::FileModificationTime);
            return true;
        },
        error);
    if (whole) {
        if (written) *written = made;
        return true;
    }
    current.reset();  // an uncommitted file is dropped
    for (const QString &path : std::as_const(made)) QFile::remove(path);
    // The folders made, deepest first; one holding anything not ours stays.
    for (qsizetype i = folders.size() - 1; i >= 0; --i) QDir().rmdir(folders.at(i));
    return false;
}

bool LhaArchiveReader::ExtractMember(const QString &archivePath, const QString &memberName, const QString &targetPath,
                                     ErrorInfo *error) {
    ArchivePass pass(archivePath);
    if (!pass.Open(error)) return false;
    std::unique_ptr<QSaveFile> current;
    bool found = false, committed = false;
    const bool whole = pass.Run(
        [&](const QString &name, const LHAFileHeader &) -> QIODevice * {
            if (found || LastComponent(name).compare(memberName, Qt::CaseInsensitive) != 0) return nullptr;
            found = true;
            current = std::make_unique<QSaveFile>(targetPath);
            return current->open(QIODevice::WriteOnly) ? current.get() : nullptr;
        },
        [&](QIODevice *out) {
            if (!out) return !current;  // another member, or the one whose file could not be opened
            committed = DurableFiles::Commit(*current);
            current.reset();
            return committed;
        },
        error);
    if (!whole) return false;
    if (!found) {
        if (error) *error = Refusal(QStringLiteral("書庫に「%1」がありません。").arg(memberName));
        return false;
    }
    return committed;
}
