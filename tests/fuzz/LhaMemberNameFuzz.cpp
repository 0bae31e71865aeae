// The names of archive members, as a hostile archive would store them: any bytes, in the name
// field of a level-0 header or the folder and name fields of a level-2 one. An accepted name is
// a plain file under its path inside the target folder; an absolute path, a drive letter or ".."
// is refused.
#include "FuzzSupport.h"

#include "maintenance/HandMadeLha.h"
#include "maintenance/LhaArchiveReader.h"

#include "foundation/Cp932.h"

#include <QDir>
#include <QFileInfo>

namespace {

const QByteArray kContent = "member bytes\r\n";

void Put16(QByteArray &bytes, int value) {
    bytes += char(value & 0xff);
    bytes += char((value >> 8) & 0xff);
}

void Put32(QByteArray &bytes, quint32 value) {
    for (int i = 0; i < 4; ++i) bytes += char((value >> (8 * i)) & 0xff);
}

// A stored member with a level-0 header, its name as given (at most 255 bytes).
QByteArray LevelZeroArchive(const QByteArray &name) {
    QByteArray body = "-lh0-";
    Put32(body, quint32(kContent.size()));
    Put32(body, quint32(kContent.size()));
    Put32(body, 0x5a2b3c4d);  // an MS-DOS time stamp
    body += char(0x20);
    body += char(0);
    body += char(name.size());
    body += name;
    Put16(body, HandMadeLha::Crc16(kContent));
    unsigned char sum = 0;
    for (char c : body) sum = static_cast<unsigned char>(sum + static_cast<unsigned char>(c));
    QByteArray archive;
    archive += char(body.size());
    archive += char(sum);
    archive += body + kContent;
    archive += '\0';
    return archive;
}

// What the name says once folder separators are read as the readers of other systems read them.
QStringList Components(const QByteArray &stored) {
    QByteArray bytes = stored;
    bytes.replace('\xff', '/');
    QString path = Cp932::decode(bytes);
    path.replace(u'\\', u'/');
    return path.split(u'/');
}

bool Escapes(const QStringList &parts) {
    if (parts.first().isEmpty() && parts.size() > 1) return true;  // absolute
    if (parts.contains(QStringLiteral(".."))) return true;
    const QString &first = parts.first();
    return first.size() >= 2 && first.at(1) == u':' && first.at(0).isLetter();  // a drive
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    if (size < 1) return 0;
    QByteArray name = FuzzSupport::Bytes(data + 1, size - 1);
    const bool levelZero = data[0] & 1;
    if (levelZero) name.truncate(200);
    else if (name.isEmpty()) return 0;
    const QByteArray archiveBytes = levelZero ? LevelZeroArchive(name) : HandMadeLha::Archive({HandMadeLha::Member{name, kContent}});
    const QString archive = FuzzSupport::WriteScratchFile(QStringLiteral("name.lzh"), archiveBytes);
    const QString folder = FuzzSupport::EmptyScratchFolder(QStringLiteral("names"));

    QStringList written;
    ErrorInfo error;
    const bool extracted = LhaArchiveReader::ExtractAll(archive, folder, &written, &error);
    const QStringList present = QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    const QStringList parts = Components(name);
    if (!extracted) {
        FUZZ_CHECK(present.isEmpty(), "a refused member left files behind");
        return 0;
    }
    // A level-2 header of 256 bytes starts with a zero byte, which every reader takes for the end
    // mark: such an archive is empty.
    if (written.isEmpty() && present.isEmpty() && archiveBytes.at(0) == '\0') return 0;
    FUZZ_CHECK(!name.contains('\0'), "a name holding NUL was accepted");
    FUZZ_CHECK(!Escapes(parts), "a name leaving the folder was accepted: " + parts.join(u'/'));
    FUZZ_CHECK(written.size() == 1 && present.size() == 1, "one member gave other than one file");
    const QFileInfo file(written.first());
    FUZZ_CHECK(file.isFile() && !file.isSymLink(), "the member became no plain file");
    // The folders are the name's parts before its last, less the empty and "." ones.
    QStringList kept = parts.mid(0, parts.size() - 1);
    kept.removeAll(QString());
    kept.removeAll(QStringLiteral("."));
    kept << parts.last();
    FUZZ_CHECK(file.canonicalFilePath() == QFileInfo(folder).canonicalFilePath() + u'/' + kept.join(u'/'),
               "the member landed elsewhere than under its path inside the folder: " + written.first());
    FUZZ_CHECK(present.first() == kept.first(), "the folder holds another entry than the member's first part");
    FUZZ_CHECK(file.size() == kContent.size(), "the member's bytes differ");
    return 0;
}
