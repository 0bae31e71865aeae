/*
 * Picks the reader for a foreign database by its first bytes, whatever the file is called: KindOf
 * sorts the file, and Open hands it to the SQLite or the Access back end or reports why neither
 * applies.
 */
#include "exchange/SourceDatabase.h"

#include "data/DbError.h"
#include "exchange/AccessSourceDatabase.h"
#include "exchange/SqliteSourceDatabase.h"

#include <QFile>

namespace {

enum class SourceKind { Missing, Sqlite, Access, Other };

SourceKind KindOf(const QString &path) {
    QFile file(path);
    if (!file.exists()) return SourceKind::Missing;
    if (!file.open(QIODevice::ReadOnly)) return SourceKind::Other;
    const QByteArray head = file.read(32);
    // The explicit length 16 keeps the closing zero byte, which is part of the signature.
    if (head.startsWith(QByteArray("SQLite format 3\0", 16))) return SourceKind::Sqlite;
    // The text sits at offset 4 and is 15 bytes long, hence the 19.
    if (head.size() >= 19 && (head.mid(4, 15) == "Standard Jet DB" || head.mid(4, 15) == "Standard ACE DB")) return SourceKind::Access;
    return SourceKind::Other;
}

}  // namespace

std::unique_ptr<SourceDatabase> SourceDatabase::Open(const QString &path, ErrorInfo *error) {
    switch (KindOf(path)) {
    case SourceKind::Sqlite: return SqliteSourceDatabase::Open(path, error);
    case SourceKind::Missing:
        if (error) *error = {DbError::kGeneral, QStringLiteral("%1 が見つかりません。").arg(path)};
        return nullptr;
    case SourceKind::Access: return AccessSourceDatabase::Open(path, error);
    case SourceKind::Other: break;
    }
    if (error) *error = {DbError::kUnrecognisedFormat, QStringLiteral("%1 はデータベースではないか、壊れています。").arg(path)};
    return nullptr;
}
