// A database file of unknown origin, told apart by its first bytes: SQLite, Access (the "Standard
// Jet DB" / "Standard ACE DB" header) or neither. Our own databases refuse an Access file; the
// source-database reader opens either kind read only and walks every table.
#include "FuzzSupport.h"

#include "data/DbError.h"
#include "data/SqliteDatabase.h"
#include "exchange/SourceDatabase.h"

namespace {

bool AccessHeader(const QByteArray &bytes) {
    const QByteArray name = bytes.mid(4, 15);
    return bytes.size() >= 19 && (name == "Standard Jet DB" || name == "Standard ACE DB");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const QByteArray bytes = FuzzSupport::Bytes(data, size);
    const QString path = FuzzSupport::WriteScratchFile(QStringLiteral("source.mdb"), bytes);
    const bool access = AccessHeader(bytes);
    const bool sqlite = bytes.startsWith(QByteArray("SQLite format 3\0", 16));

    ErrorInfo error;
    {
        // Read only, so a hostile file is never written to.
        std::unique_ptr<SqliteDatabase> own = SqliteDatabase::open(path, SqliteDatabase::Mode::ReadOnly, &error);
        if (access || (!sqlite && !bytes.isEmpty())) {
            FUZZ_CHECK(!own, "a file of another kind opened as our database");
            FUZZ_CHECK(error.number == DbError::kUnrecognisedFormat, "another kind not named as such: " + error.description);
        }
        if (own) own->tableNames();
    }

    std::unique_ptr<SourceDatabase> source = SourceDatabase::Open(path, &error);
    if (!access && !sqlite) FUZZ_CHECK(!source, "a file of neither kind opened as a source");
    if (!source) {
        FUZZ_CHECK(error.isError(), "a refused source gave no reason");
        return 0;
    }
    // A bounded walk over what the file says it holds.
    const QStringList tables = source->TableNames();
    for (const QString &table : tables.mid(0, 16)) {
        const QStringList columns = source->ColumnNames(table);
        int rows = 0;
        source->ReadRows(table, columns.mid(0, 64), std::nullopt, [&](const QVariantList &row) {
            FUZZ_CHECK(row.size() == columns.mid(0, 64).size(), "a row with other columns than asked for");
            return ++rows < 256;
        });
        if (!columns.isEmpty()) source->ReadRows(table, {columns.first()}, SourceDatabase::Match{columns.first(), QVariant(1)}, [&](const QVariantList &) { return ++rows < 512; });
    }
    return 0;
}
