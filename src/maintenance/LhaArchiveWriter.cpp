#include "maintenance/LhaArchiveWriter.h"

#include "foundation/Cp932.h"
#include "foundation/DurableFiles.h"
#include "maintenance/LhaCrc16.h"
#include "maintenance/LhaEncoder.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringList>

#include <algorithm>

namespace {

constexpr qint64 kMaxMemberSize = 0xFFFFFFFFLL;  // the sizes are 32-bit fields
// MS-DOS, as an archive made on Windows: the names are in its code page and no Unix permissions or
// owners are stored.
constexpr char kOsId = 'M';

bool Fail(ErrorInfo *error, const QString &message) {
    if (error) *error = {-1, message};
    return false;
}

void Put16(QByteArray &bytes, quint32 value) {
    bytes.append(static_cast<char>(value & 0xFF));
    bytes.append(static_cast<char>((value >> 8) & 0xFF));
}

void Put32(QByteArray &bytes, quint32 value) {
    Put16(bytes, value & 0xFFFF);
    Put16(bytes, value >> 16);
}

// The stored name: the file's own name, and its folders each followed by 0xFF (empty for a file
// at the top).
struct StoredName {
    QByteArray name;
    QByteArray folder;
};

// A level-2 header: the fixed part, then the header CRC, the name and the folder as extended
// headers.
QByteArray Header(const char *method, qint64 packedSize, qint64 size, qint64 modified, quint16 crc,
                  const StoredName &stored) {
    QByteArray header;
    Put16(header, 0);  // total size, set below
    header.append(method, 5);
    Put32(header, static_cast<quint32>(packedSize));
    Put32(header, static_cast<quint32>(size));
    Put32(header, static_cast<quint32>(std::clamp<qint64>(modified, 0, 0xFFFFFFFFLL)));
    header.append(char(0x20));
    header.append(char(2));
    Put16(header, crc);
    header.append(kOsId);
    Put16(header, 5);
    header.append(char(0x00));
    const qsizetype headerCrcAt = header.size();
    Put16(header, 0);
    Put16(header, static_cast<quint32>(3 + stored.name.size()));
    header.append(char(0x01));
    header.append(stored.name);
    if (!stored.folder.isEmpty()) {
        Put16(header, static_cast<quint32>(3 + stored.folder.size()));
        header.append(char(0x02));
        header.append(stored.folder);
    }
    Put16(header, 0);
    // A header whose size ends in a 0 byte would read as the end of the archive.
    if ((header.size() & 0xFF) == 0) header.append(char(0));
    header[0] = static_cast<char>(header.size() & 0xFF);
    header[1] = static_cast<char>(header.size() >> 8);
    const quint16 headerCrc = LhaCrc16::update(0, header.constData(), header.size());
    header[headerCrcAt] = static_cast<char>(headerCrc & 0xFF);
    header[headerCrcAt + 1] = static_cast<char>(headerCrc >> 8);
    return header;
}

bool EncodeName(const QString &path, StoredName *stored, ErrorInfo *error) {
    const QStringList parts = path.split(u'/');
    for (const QString &part : parts)
        if (part.isEmpty() || part == QLatin1String(".") || part == QLatin1String("..") || part.contains(u'\\') || part.contains(QChar(0)))
            return Fail(error, QStringLiteral("「%1」はLHA書庫に入れるファイル名になりません。").arg(QString(path).replace(QChar(0), u'?')));
    *stored = {};
    for (qsizetype i = 0; i < parts.size(); ++i) {
        const Cp932::Encoded cp932 = Cp932::encode(parts.at(i));
        if (!cp932.ok) return Fail(error, Cp932::refusalMessage(cp932.refusedCharacter));
        // 0xFF is never part of a CP932 character, so it cannot be mistaken inside a folder's name.
        if (i + 1 < parts.size()) stored->folder += cp932.bytes + '\xff';
        else stored->name = cp932.bytes;
    }
    if (stored->name.size() > 1024 || stored->folder.size() > 4096)
        return Fail(error, QStringLiteral("ファイル名「%1」が長すぎます。").arg(path));
    return true;
}

}  // namespace

bool LhaArchiveWriter::Write(const QString &archivePath, const std::vector<LhaEntry> &entries, ErrorInfo *error) {
    // Every name is checked before anything is read or written.
    std::vector<StoredName> names(entries.size());
    for (std::size_t i = 0; i < entries.size(); ++i)
        if (!EncodeName(entries[i].name, &names[i], error)) return false;

    QSaveFile archive(archivePath);
    if (!archive.open(QIODevice::WriteOnly))
        return Fail(error, QStringLiteral("LHA書庫「%1」を作成できません。%2").arg(archivePath, archive.errorString()));
    for (std::size_t i = 0; i < entries.size(); ++i) {
        QFile source(entries[i].sourcePath);
        if (!source.open(QIODevice::ReadOnly))
            return Fail(error, QStringLiteral("ファイル「%1」を読み込めません。%2").arg(entries[i].sourcePath, source.errorString()));
        if (source.size() > kMaxMemberSize)
            return Fail(error, QStringLiteral("ファイル「%1」はLHA書庫に入れるには大きすぎます。").arg(entries[i].sourcePath));
        const QByteArray data = source.readAll();
        if (source.error() != QFileDevice::NoError || data.size() != source.size())
            return Fail(error, QStringLiteral("ファイル「%1」を読み込めません。%2").arg(entries[i].sourcePath, source.errorString()));
        const qint64 modified = QFileInfo(source).lastModified().toSecsSinceEpoch();
        const quint16 crc = LhaCrc16::update(0, data.constData(), data.size());

        // Stored as it is whenever compression does not make it smaller.
        const std::optional<QByteArray> packed = LhaEncoder::encode(data, data.size() - 1);
        const QByteArray &body = packed ? *packed : data;
        const QByteArray header = Header(packed ? "-lh6-" : "-lh0-", body.size(), data.size(), modified, crc, names[i]);
        if (archive.write(header) != header.size() || archive.write(body) != body.size())
            return Fail(error, QStringLiteral("LHA書庫「%1」に書き込めません。%2").arg(archivePath, archive.errorString()));
    }
    if (!archive.putChar(0) || !DurableFiles::Commit(archive))
        return Fail(error, QStringLiteral("LHA書庫「%1」に書き込めません。%2").arg(archivePath, archive.errorString()));
    return true;
}
