#include "exchange/AccessSourceDatabase.h"

#include "data/DbError.h"

#include <QFile>

#include <mdbtools.h>

#include <bit>
#include <cstring>
#include <mutex>
#include <vector>

struct AccessSourceDatabase::Library {
    MdbHandle *mdb = nullptr;
    // The user tables of the catalog, by their stored names. The catalog is read here rather than
    // by the library, which also parses every object's properties and can loop for ever on a
    // damaged property page.
    std::vector<std::unique_ptr<MdbCatalogEntry>> catalog;
    QHash<QString, MdbCatalogEntry *> entries;

    ~Library() {
        if (mdb) mdb_close(mdb);
    }
};

namespace {

constexpr int kOffsetMask = 0x1fff;  // a row offset's low bits; the high ones are flags
constexpr quint32 kInlineValue = 0x80000000;
constexpr quint32 kSinglePageValue = 0x40000000;

// Names are compared as the engine that wrote them does, without regard to case.
int IndexOf(const QStringList &names, const QString &name) {
    for (int at = 0; at < names.size(); ++at)
        if (names.at(at).compare(name, Qt::CaseInsensitive) == 0) return at;
    return -1;
}

QString Stored(const QStringList &names, const QString &name) {
    const int at = IndexOf(names, name);
    return at < 0 ? QString() : names.at(at);
}

// The appraisers' Jet 3 files hold Shift_JIS text whatever code page their header names; texts
// come out as UTF-8 whatever the user's environment asks for.
void PrepareLibrary() {
    static std::once_flag once;
    std::call_once(once, [] {
        qputenv("MDB_JET3_CHARSET", "CP932");
        qputenv("MDBICONV", "UTF-8");
    });
}

quint32 Le32(const unsigned char *at) { return at[0] | at[1] << 8 | at[2] << 16 | quint32(at[3]) << 24; }

template <typename T>
T Raw(const unsigned char *at) {
    unsigned char bytes[sizeof(T)];
    std::memcpy(bytes, at, sizeof(T));
    return std::bit_cast<T>(bytes);  // the file is little-endian, as is every platform we build for
}

// Bytes that must describe whole pages: a file cut short or padded is refused before libmdb
// reads past what it holds.
bool HasWholePages(const QString &path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return false;
    const QByteArray head = file.read(0x15);
    if (head.size() < 0x15) return false;
    const qint64 pageSize = head.at(0x14) == 0 ? 2048 : 4096;
    return file.size() >= 3 * pageSize && file.size() % pageSize == 0;
}

QString Text(MdbHandle *mdb, const char *bytes, qsizetype size) {
    if (size <= 0) return QStringLiteral("");
    // Each stored byte becomes at most three bytes of UTF-8 (a compressed Unicode or Shift_JIS
    // byte one character, two UCS-2 bytes one character).
    std::vector<char> out(size_t(size) * 3 + 16);
    const int length = mdb_unicode2ascii(mdb, bytes, size_t(size), out.data(), out.size());
    return QString::fromUtf8(out.data(), length);
}

// The bytes of a memo or OLE value, inline or on their own pages; nothing when the chain of
// pages is broken.
std::optional<QByteArray> LongValue(MdbHandle *mdb, const unsigned char *at, int size) {
    if (size < MDB_MEMO_OVERHEAD) return std::nullopt;
    const quint32 header = Le32(at);
    if (header & kInlineValue) return QByteArray(reinterpret_cast<const char *>(at) + MDB_MEMO_OVERHEAD, size - MDB_MEMO_OVERHEAD);
    void *page = nullptr;
    int start = 0;
    size_t length = 0;
    qint32 pageRow = qint32(Le32(at + 4));
    if (header & kSinglePageValue) {
        if (mdb_find_pg_row(mdb, pageRow, &page, &start, &length) != 0) return std::nullopt;
        return QByteArray(static_cast<const char *>(page) + start, qsizetype(length));
    }
    if (header & 0xff000000) return std::nullopt;
    const qsizetype total = header;
    QByteArray bytes;
    while (bytes.size() < total) {
        // Each piece starts with the page and row of the next one.
        if (pageRow == 0 || mdb_find_pg_row(mdb, pageRow, &page, &start, &length) != 0 || length <= 4) return std::nullopt;
        const unsigned char *piece = static_cast<const unsigned char *>(page) + start;
        bytes.append(reinterpret_cast<const char *>(piece) + 4, qMin(qsizetype(length) - 4, total - bytes.size()));
        pageRow = qint32(Le32(piece));
    }
    return bytes;
}

QString ReplicationId(const unsigned char *at) {
    return QString::asprintf("{%02X%02X%02X%02X-%02X%02X-%02X%02X-%02X%02X%02X%02X%02X%02X%02X%02X}", at[3], at[2], at[1], at[0],
                             at[5], at[4], at[7], at[6], at[8], at[9], at[10], at[11], at[12], at[13], at[14], at[15]);
}

bool IsNumeric(int type) {
    switch (type) {
    case MDB_BOOL: case MDB_BYTE: case MDB_INT: case MDB_LONGINT: case MDB_MONEY: case MDB_FLOAT:
    case MDB_DOUBLE: case MDB_DATETIME: case MDB_NUMERIC: case MDB_COMPLEX: return true;
    default: return false;
    }
}

// One value of the row libmdb has just cracked on its current page; nothing when the bytes
// cannot be the column's.
std::optional<QVariant> ValueOf(MdbHandle *mdb, const MdbColumn *column, const MdbField &field) {
    // A yes/no column keeps its value in the row's null bits: set is yes.
    if (column->col_type == MDB_BOOL) return QVariant(qlonglong(field.is_null ? 0 : -1));
    if (field.is_null) return QVariant();
    const int size = field.siz;
    if (size < 0 || field.start < 0 || field.start + size > mdb->fmt->pg_size) return std::nullopt;
    const unsigned char *at = mdb->pg_buf + field.start;
    const auto fixed = [&](int needed, auto read) -> std::optional<QVariant> {
        if (size < needed) return std::nullopt;
        return read();
    };
    switch (column->col_type) {
    case MDB_BYTE: return fixed(1, [&] { return QVariant(qlonglong(at[0])); });
    case MDB_INT: return fixed(2, [&] { return QVariant(qlonglong(Raw<qint16>(at))); });
    case MDB_LONGINT:
    case MDB_COMPLEX: return fixed(4, [&] { return QVariant(qlonglong(Raw<qint32>(at))); });
    case MDB_MONEY: return fixed(8, [&] { return QVariant(double(Raw<qint64>(at)) / 10000.0); });
    case MDB_FLOAT: return fixed(4, [&] { return QVariant(double(Raw<float>(at))); });
    case MDB_DOUBLE:
    case MDB_DATETIME: return fixed(8, [&] { return QVariant(Raw<double>(at)); });
    case MDB_REPID: return fixed(16, [&] { return QVariant(ReplicationId(at)); });
    case MDB_NUMERIC:
        if (size < 17 || column->col_prec > 28 || column->col_scale > column->col_prec) return std::nullopt;
        {
            // The library's decimal text of the scaled integer is exact; only its reading rounds.
            gchar *text = mdb_numeric_to_string(mdb, field.start, column->col_scale, column->col_prec);
            const double value = QByteArray(text).toDouble();
            g_free(text);
            return QVariant(value);
        }
    case MDB_TEXT: return QVariant(Text(mdb, reinterpret_cast<const char *>(at), size));
    case MDB_BINARY: return QVariant(QByteArray(reinterpret_cast<const char *>(at), size));
    case MDB_MEMO:
    case MDB_OLE: {
        const std::optional<QByteArray> bytes = LongValue(mdb, at, size);
        if (!bytes) return std::nullopt;
        if (column->col_type == MDB_OLE) return QVariant(*bytes);
        return QVariant(Text(mdb, bytes->constData(), bytes->size()));
    }
    default: return QVariant();
    }
}

// The key under which a value is grouped for matching: numbers by their value whatever their
// type, texts as they are; nothing for a null, which matches no row.
std::optional<QString> KeyOf(const QVariant &value, bool numericColumn) {
    if (value.isNull() || !value.isValid()) return std::nullopt;
    if (numericColumn) {
        bool ok = false;
        double number = value.toDouble(&ok);
        if (!ok) return std::nullopt;
        if (number == 0) number = 0;  // -0 equals 0
        return u'#' + QString::number(number, 'g', 17);
    }
    if (value.typeId() == QMetaType::QByteArray) return u'%' + QString::fromLatin1(value.toByteArray().toHex());
    return u'$' + value.toString();
}

struct TableDefinition {
    MdbTableDef *table = nullptr;
    ~TableDefinition() {
        if (table) mdb_free_tabledef(table);
    }
};

// The table's definition with its columns; false when its pages cannot be read.
bool ReadDefinition(MdbCatalogEntry *entry, TableDefinition *definition) {
    definition->table = mdb_read_table(entry);
    if (!definition->table || !mdb_read_columns(definition->table)) return false;
    return definition->table->columns->len == definition->table->num_cols;
}

// Every row of the table with the values of the columns wanted (-1: null); false when the
// table's pages cannot be read.
bool ScanEntry(MdbHandle *mdb, MdbCatalogEntry *entry, const QList<int> &wanted,
               const std::function<bool(const QVariantList &row)> &visit) {
    TableDefinition definition;
    if (!ReadDefinition(entry, &definition)) return false;
    MdbTableDef *table = definition.table;
    for (int c : wanted)
        if (c >= int(table->num_cols)) return false;
    std::vector<MdbField> fields(table->num_cols);
    mdb_rewind_table(table);
    unsigned int rows = 0;
    QVariantList row;
    while (mdb_fetch_row(table)) {
        ++rows;
        // The row just fetched, cracked again for its raw bytes and its null bits.
        int start = 0;
        size_t size = 0;
        if (mdb_find_row(mdb, int(table->cur_row) - 1, &start, &size) != 0 ||
            mdb_crack_row(table, start & kOffsetMask, size, fields.data()) < 0)
            return false;
        row.clear();
        for (int c : wanted) {
            if (c < 0) {
                row.append(QVariant());
                continue;
            }
            const auto *column = static_cast<const MdbColumn *>(g_ptr_array_index(table->columns, c));
            const std::optional<QVariant> value = ValueOf(mdb, column, fields[size_t(c)]);
            if (!value) return false;
            row.append(*value);
        }
        if (!visit(row)) return true;
    }
    // Rows on pages that could not be read are passed over without a word from the library: the
    // count the table keeps tells they are missing.
    return rows >= table->num_rows;
}

// The catalog's user tables, from the system table of objects on page 2.
bool ReadCatalog(MdbHandle *mdb, std::vector<std::unique_ptr<MdbCatalogEntry>> *catalog) {
    MdbCatalogEntry objects{};
    objects.mdb = mdb;
    objects.object_type = MDB_TABLE;
    objects.table_pg = 2;
    std::strcpy(objects.object_name, "MSysObjects");
    QStringList names;
    {
        TableDefinition definition;
        if (!ReadDefinition(&objects, &definition)) return false;
        for (guint c = 0; c < definition.table->num_cols; ++c)
            names.append(QString::fromUtf8(static_cast<const MdbColumn *>(g_ptr_array_index(definition.table->columns, c))->name));
    }
    QList<int> wanted;
    for (const char *name : {"Id", "Name", "Type", "Flags"}) {
        wanted.append(IndexOf(names, QString::fromLatin1(name)));
        if (wanted.last() < 0) return false;
    }
    return ScanEntry(mdb, &objects, wanted, [&](const QVariantList &row) {
        const qlonglong type = row.at(2).toLongLong(), flags = row.at(3).toLongLong();
        // System and hidden tables are none of the data.
        if ((type & 0x7f) != MDB_TABLE || (flags & 0x80000002)) return true;
        const QByteArray name = row.at(1).toString().toUtf8();
        if (name.isEmpty() || name.size() > MDB_MAX_OBJ_NAME) return true;
        auto entry = std::make_unique<MdbCatalogEntry>();
        entry->mdb = mdb;
        entry->object_type = MDB_TABLE;
        entry->table_pg = static_cast<unsigned long>(row.at(0).toLongLong() & 0x00ffffff);
        std::memcpy(entry->object_name, name.constData(), size_t(name.size()));
        catalog->push_back(std::move(entry));
        return true;
    });
}

}  // namespace

AccessSourceDatabase::AccessSourceDatabase(const QString &path, std::unique_ptr<Library> library)
    : path_(path), library_(std::move(library)) {
    for (const std::unique_ptr<MdbCatalogEntry> &entry : library_->catalog) {
        const QString name = QString::fromUtf8(entry->object_name);
        tables_.append(name);
        library_->entries.insert(name, entry.get());
    }
}

AccessSourceDatabase::~AccessSourceDatabase() = default;

std::unique_ptr<SourceDatabase> AccessSourceDatabase::Open(const QString &path, ErrorInfo *error) {
    const auto refuse = [&]() -> std::unique_ptr<SourceDatabase> {
        if (error) *error = {DbError::kDamaged, QStringLiteral("%1 は壊れているため読めません。").arg(path)};
        return nullptr;
    };
    if (!HasWholePages(path)) return refuse();
    PrepareLibrary();
    auto library = std::make_unique<Library>();
    library->mdb = mdb_open(QFile::encodeName(path).constData(), MDB_NOFLAGS);
    if (!library->mdb || !ReadCatalog(library->mdb, &library->catalog)) return refuse();
    return std::unique_ptr<SourceDatabase>(new AccessSourceDatabase(path, std::move(library)));
}

QString AccessSourceDatabase::Path() const { return path_; }

QStringList AccessSourceDatabase::TableNames() const { return tables_; }

ErrorInfo AccessSourceDatabase::Damaged(const QString &table) const {
    return {DbError::kDamaged, QStringLiteral("%1 のテーブル %2 は壊れているため読めません。").arg(path_, table)};
}

const AccessSourceDatabase::Shape *AccessSourceDatabase::ShapeOf(const QString &stored, ErrorInfo *error) const {
    if (auto found = shapes_.find(stored); found != shapes_.end()) return &found->second;
    TableDefinition definition;
    if (!ReadDefinition(library_->entries.value(stored), &definition)) {
        if (error) *error = Damaged(stored);
        return nullptr;
    }
    Shape shape;
    for (guint c = 0; c < definition.table->num_cols; ++c) {
        const auto *column = static_cast<const MdbColumn *>(g_ptr_array_index(definition.table->columns, c));
        shape.names.append(QString::fromUtf8(column->name));
        shape.numeric.append(IsNumeric(column->col_type));
    }
    return &shapes_.emplace(stored, shape).first->second;
}

QStringList AccessSourceDatabase::ColumnNames(const QString &table) const {
    const QString stored = Stored(tables_, table);
    if (stored.isEmpty()) return {};
    const Shape *shape = ShapeOf(stored, nullptr);
    return shape ? shape->names : QStringList();
}

bool AccessSourceDatabase::Scan(const QString &stored, const QList<int> &wanted,
                                const std::function<bool(const QVariantList &row)> &visit, ErrorInfo *error) const {
    if (ScanEntry(library_->mdb, library_->entries.value(stored), wanted, visit)) return true;
    if (error) *error = Damaged(stored);
    return false;
}

AccessSourceDatabase::Loaded *AccessSourceDatabase::LoadedTable(const QString &stored, ErrorInfo *error) const {
    if (auto found = loaded_.find(stored); found != loaded_.end()) return &found->second;
    const Shape *shape = ShapeOf(stored, error);
    if (!shape) return nullptr;
    QList<int> every;
    for (int c = 0; c < shape->names.size(); ++c) every.append(c);
    Loaded loaded;
    if (!Scan(stored, every, [&](const QVariantList &row) { loaded.rows.append(row); return true; }, error)) return nullptr;
    return &loaded_.emplace(stored, std::move(loaded)).first->second;
}

bool AccessSourceDatabase::ReadRows(const QString &table, const QStringList &columns, const std::optional<Match> &match,
                                    const std::function<bool(const QVariantList &row)> &visit, ErrorInfo *error) const {
    const QString stored = Stored(tables_, table);
    if (stored.isEmpty()) {
        if (error) *error = {DbError::kGeneral, QStringLiteral("%1 にテーブル %2 がありません。").arg(path_, table)};
        return false;
    }
    const Shape *shape = ShapeOf(stored, error);
    if (!shape) return false;
    // Columns the table lacks read as null.
    QList<int> wanted;
    for (const QString &column : columns) wanted.append(IndexOf(shape->names, column));
    if (!match) return Scan(stored, wanted, visit, error);

    const int matched = IndexOf(shape->names, match->column);
    if (matched < 0) return true;  // no row can match a column the table lacks
    const std::optional<QString> key = KeyOf(match->value, shape->numeric.at(matched));
    Loaded *loaded = LoadedTable(stored, error);
    if (!loaded) return false;
    if (!key) return true;
    auto groups = loaded->byColumn.find(matched);
    if (groups == loaded->byColumn.end()) {
        QHash<QString, QList<int>> byKey;
        for (int r = 0; r < loaded->rows.size(); ++r)
            if (const std::optional<QString> rowKey = KeyOf(loaded->rows.at(r).at(matched), shape->numeric.at(matched)))
                byKey[*rowKey].append(r);
        groups = loaded->byColumn.insert(matched, byKey);
    }
    QVariantList row;
    for (int r : groups.value().value(*key)) {
        const QVariantList &all = loaded->rows.at(r);
        row.clear();
        for (int c : wanted) row.append(c < 0 ? QVariant() : all.at(c));
        if (!visit(row)) return true;
    }
    return true;
}
