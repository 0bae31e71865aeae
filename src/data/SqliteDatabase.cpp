#include "data/SqliteDatabase.h"

#include "data/DbError.h"

#include <QFile>
#include <QFileInfo>

#include <sqlite3.h>

namespace {

// Open connections of this process by canonical path: compaction must not replace a file that
// another screen holds open.
QHash<QString, int> &openFiles() {
    // The SqliteDatabase constructor raises a path's count and the destructor lowers it; a path
    // without an entry counts as zero.
    static QHash<QString, int> files;
    return files;
}

QString canonical(const QString &path) {
    // Links and relative spellings of one file lead to one key. The canonical path is empty for a
    // file that does not exist, so the absolute path stands in.
    QString c = QFileInfo(path).canonicalFilePath();
    return c.isEmpty() ? QFileInfo(path).absoluteFilePath() : c;
}

// What the file's first bytes say it is.
enum class FileKind { Empty, Sqlite, CutSqlite, Jet, Other };

FileKind fileKindOf(const QString &path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return FileKind::Other;
    const QByteArray head = file.read(32);
    if (head.isEmpty()) return FileKind::Empty;
    if (head.startsWith(QByteArray("SQLite format 3\0", 16))) {
        // The engine writes whole pages and reads a cut last page as zeros, so a file cut inside a
        // page would open as sound and lose that page's rows at the next compaction.
        return SqliteDatabase::wholePageBytes(path) < file.size() ? FileKind::CutSqlite : FileKind::Sqlite;
    }
    if (head.size() >= 19 && (head.mid(4, 15) == "Standard Jet DB" || head.mid(4, 15) == "Standard ACE DB"))
        return FileKind::Jet;
    return FileKind::Other;
}

}  // namespace

namespace DbError {

ErrorInfo FromSqlite(int resultCode, const QString &description) {
    // The low byte of an extended code is its primary code: SQLITE_IOERR_READ is 266 = 256 + 10,
    // which gives 10, SQLITE_IOERR.
    const int primary = resultCode & 0xFF;
    long number = kGeneral + primary;
    // Engine codes whose number would read as one the system reacts to (an upgrade passes over
    // "table exists"; "no current record" means a missing row) are moved out of the way: a disk
    // error must never be taken for those.
    if (number == kTableExists || number == kNoCurrentRecord || (number == kFull && primary != SQLITE_FULL)) number += 500;
    // Cases below that set number replace the computed one; the others keep kGeneral plus the
    // primary code, moved by 500 where it collided.
    QString text;
    switch (primary) {
    case SQLITE_CORRUPT:
        number = kDamaged;
        text = QStringLiteral("データベースファイルが壊れています。");
        break;
    case SQLITE_NOTADB:
        number = kUnrecognisedFormat;
        text = QStringLiteral("データベースとして認識できない形式のファイルです。");
        break;
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        number = kLocked;
        text = QStringLiteral("データベースは他のプログラムが使用中のため、ロックされています。");
        break;
    case SQLITE_FULL:
        number = kFull;
        text = QStringLiteral("ディスクの容量が不足しています。");
        break;
    case SQLITE_READONLY: text = QStringLiteral("データベースは読み取り専用のため、書き込めません。"); break;
    case SQLITE_IOERR: text = QStringLiteral("ディスクの読み書きでエラーが発生しました。"); break;
    case SQLITE_CANTOPEN: text = QStringLiteral("データベースファイルを開けません。"); break;
    case SQLITE_NOMEM: text = QStringLiteral("メモリが不足しています。"); break;
    case SQLITE_CONSTRAINT: text = QStringLiteral("データが制約に反するため、書き込めません。"); break;
    default: text = QStringLiteral("データベースの処理でエラーが発生しました。"); break;
    }
    // The engine's own words only where they say more than its stock text for the code (which
    // table, which column, what a trigger refused).
    const bool stock = description == QString::fromUtf8(sqlite3_errstr(resultCode)) ||
                       description == QString::fromUtf8(sqlite3_errstr(primary));
    // For SQLITE_CONSTRAINT, "UNIQUE constraint failed: T.F" differs from the stock "constraint
    // failed" and is appended in brackets; the bare stock text is dropped.
    if (!description.isEmpty() && !stock) text += QStringLiteral("（%1）").arg(description);
    return {number, text};
}

}  // namespace DbError

std::unique_ptr<SqliteDatabase> SqliteDatabase::open(const QString &path, Mode mode, ErrorInfo *error) {
    auto fail = [&](ErrorInfo info) {
        if (error) *error = info;
        return std::unique_ptr<SqliteDatabase>();
    };
    if (mode != Mode::Create || QFile::exists(path)) {
        switch (fileKindOf(path)) {
        case FileKind::Jet:
            return fail({DbError::kUnrecognisedFormat,
                         QStringLiteral("%1 は別の形式のデータベースです。このまま開くことはできません。").arg(path)});
        case FileKind::Other:
            if (!QFile::exists(path)) return fail({DbError::kGeneral + SQLITE_CANTOPEN, QStringLiteral("%1 が見つかりません。").arg(path)});
            return fail({DbError::kUnrecognisedFormat, QStringLiteral("%1 はデータベースとして認識できない形式です。").arg(path)});
        case FileKind::CutSqlite:
            if (mode == Mode::Salvage || mode == Mode::Repair) break;
            return fail({DbError::kDamaged, QStringLiteral("%1 は壊れています。ファイルが途中で切れています。").arg(path)});
        default: break;
        }
    }
    // The engine's words name no file: the user must learn which one is damaged or held.
    auto naming = [&path](ErrorInfo info) {
        if (!info.description.contains(path)) info.description = QStringLiteral("%1\r\n%2").arg(path, info.description);
        return info;
    };
    int flags = mode == Mode::ReadOnly || mode == Mode::Salvage ? SQLITE_OPEN_READONLY
                : mode == Mode::Create ? SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE
                                       : SQLITE_OPEN_READWRITE;
    sqlite3 *db = nullptr;
    int rc = sqlite3_open_v2(path.toUtf8().constData(), &db, flags | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) {
        ErrorInfo info = DbError::FromSqlite(rc, db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString());
        sqlite3_close(db);
        return fail(naming(info));
    }
    sqlite3_extended_result_codes(db, 0);
    sqlite3_busy_timeout(db, 2000);
    std::unique_ptr<SqliteDatabase> database(new SqliteDatabase(db, path));
    // Reading the schema proves the file: a damaged one fails here, not in the middle of work.
    // writable_schema lets the engine read a file shorter than its header says, and tolerate a
    // broken schema entry, when a damaged file is read or written over.
    const char *setup = mode == Mode::ReadOnly ? "PRAGMA schema_version;"
                        : mode == Mode::Salvage ? "PRAGMA writable_schema=ON; PRAGMA cell_size_check=ON;"
                        : mode == Mode::Repair  ? "PRAGMA writable_schema=ON; PRAGMA synchronous=FULL;"
                                                : "PRAGMA journal_mode=DELETE; PRAGMA synchronous=FULL; PRAGMA schema_version;";
    if (!database->exec(QString::fromLatin1(setup))) return fail(naming(database->lastError()));
    return database;
}

qint64 SqliteDatabase::wholePageBytes(const QString &path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return 0;
    const QByteArray head = file.read(18);
    if (head.size() < 18 || !head.startsWith(QByteArray("SQLite format 3\0", 16))) return file.size();
    const int stored = quint8(head.at(16)) << 8 | quint8(head.at(17));
    const qint64 page = stored == 1 ? 65536 : stored;
    return page >= 512 ? file.size() / page * page : file.size();
}

namespace {

// One counter serves all connections, so a stamp names one schema state of one connection; the
// first is 1.
quint64 nextSchemaStamp() {
    static quint64 counter = 0;
    return ++counter;
}

}  // namespace

SqliteDatabase::SqliteDatabase(sqlite3 *db, QString path) : db_(db), path_(std::move(path)), schemaStamp_(nextSchemaStamp()) {
    openFiles()[canonical(path_)] += 1;
}

SqliteDatabase::~SqliteDatabase() {
    // Statements from cached() are only borrowed by their SqliteStatement, whose destructor still
    // resets them; such wrappers must be gone before the connection is.
    for (sqlite3_stmt *statement : std::as_const(statements_)) sqlite3_finalize(statement);
    statements_.clear();
    // close_v2 tolerates statements from prepare() that still live: the engine keeps the
    // connection until the last of them is finalised.
    sqlite3_close_v2(db_);
    const QString key = canonical(path_);
    if (--openFiles()[key] <= 0) openFiles().remove(key);
}

void SqliteDatabase::setError(int rc) { lastError_ = DbError::FromSqlite(rc, QString::fromUtf8(sqlite3_errmsg(db_))); }

// Success clears lastError_, whereas prepare() and cached() leave an older error in place when
// they succeed. The engine allocates the message, so it has to be released with sqlite3_free.
bool SqliteDatabase::exec(const QString &sql) {
    char *message = nullptr;
    int rc = sqlite3_exec(db_, sql.toUtf8().constData(), nullptr, nullptr, &message);
    if (rc != SQLITE_OK) {
        lastError_ = DbError::FromSqlite(rc, message ? QString::fromUtf8(message) : QString());
        sqlite3_free(message);
        return false;
    }
    lastError_ = ErrorInfo();
    return true;
}

SqliteStatement SqliteDatabase::prepare(const QString &sql) {
    sqlite3_stmt *statement = nullptr;
    const QByteArray utf8 = sql.toUtf8();
    int rc = sqlite3_prepare_v2(db_, utf8.constData(), static_cast<int>(utf8.size()), &statement, nullptr);
    if (rc != SQLITE_OK) {
        setError(rc);
        return SqliteStatement();
    }
    return SqliteStatement(db_, statement, true);
}

SqliteStatement SqliteDatabase::cached(const QString &sql) {
    // The SQL text is the key, and there is one engine statement per text: asking for the same
    // text while an earlier result is still being stepped resets that one as well.
    if (sqlite3_stmt *found = statements_.value(sql)) {
        sqlite3_reset(found);
        sqlite3_clear_bindings(found);
        return SqliteStatement(db_, found, false);
    }
    const QByteArray utf8 = sql.toUtf8();
    sqlite3_stmt *statement = nullptr;
    int rc = sqlite3_prepare_v3(db_, utf8.constData(), static_cast<int>(utf8.size()), SQLITE_PREPARE_PERSISTENT, &statement, nullptr);
    if (rc != SQLITE_OK) {
        setError(rc);
        return SqliteStatement();
    }
    statements_.insert(sql, statement);
    return SqliteStatement(db_, statement, false);
}

ErrorInfo SqliteDatabase::takeError(const SqliteStatement &statement) {
    // When prepare() or cached() failed, the error is already in lastError_ and there is no result
    // code to read.
    if (!statement.isValid()) return lastError_;
    // The engine's message describes the latest call on the connection, so this has to come before
    // any other SQL on it.
    setError(statement.resultCode());
    return lastError_;
}

bool SqliteDatabase::tableExists(const QString &table) {
    SqliteStatement query = cached(QStringLiteral("SELECT 1 FROM sqlite_master WHERE type='table' AND name=?"));
    query.bind(table);
    if (query.step()) return true;
    // A file another program holds locked, or a damaged one, is told in lastError(): the caller
    // must not take it for a missing table.
    if (query.failed()) setError(query.resultCode());
    return false;
}

bool SqliteDatabase::indexExists(const QString &index) {
    SqliteStatement query = cached(QStringLiteral("SELECT 1 FROM sqlite_master WHERE type='index' AND name=?"));
    query.bind(index);
    return query.step();
}

const QStringList &SqliteDatabase::columnsOf(const QString &table) {
    auto found = columns_.find(table);
    if (found != columns_.end()) return *found;
    QStringList names;
    SqliteStatement query = prepare(QStringLiteral("SELECT name FROM pragma_table_info(?)"));
    query.bind(table);
    while (query.step()) names.append(query.text(0));
    if (query.failed() || !query.isValid()) {
        // A read another program's lock stopped is told and not remembered as a table without columns.
        if (query.isValid()) setError(query.resultCode());  // else prepare() has set it
        static const QStringList none;
        return none;
    }
    return *columns_.insert(table, names);
}

bool SqliteDatabase::hasColumn(const QString &table, const QString &column) {
    return columnsOf(table).contains(column);
}

// Has to follow each CREATE or ALTER: it drops the column lists, and the new stamp makes layouts
// built on the old schema miss.
void SqliteDatabase::schemaChanged() {
    columns_.clear();
    schemaStamp_ = nextSchemaStamp();
}

// Tables the engine keeps for itself, such as sqlite_stat1, are of type 'table' too and appear
// when the file has them.
QStringList SqliteDatabase::tableNames() {
    QStringList names;
    SqliteStatement query = prepare(QStringLiteral("SELECT name FROM sqlite_master WHERE type='table' ORDER BY rowid"));
    while (query.step()) names.append(query.text(0));
    return names;
}

qlonglong SqliteDatabase::changes() const { return sqlite3_changes64(db_); }

void SqliteDatabase::setBusyTimeout(int milliseconds) { sqlite3_busy_timeout(db_, milliseconds); }

bool SqliteDatabase::isOpenElsewhere(const QString &path, const SqliteDatabase *except) {
    int count = openCount(path);
    // except is taken off only if it holds this very file: two openings, one of them except, leave
    // 1 and the answer is true.
    if (except && canonical(except->path()) == canonical(path)) --count;
    return count > 0;
}

int SqliteDatabase::openCount(const QString &path) { return openFiles().value(canonical(path), 0); }

SqliteTransaction::SqliteTransaction(SqliteDatabase &db) : db_(db) {
    // IMMEDIATE takes the write lock at once, so a busy file shows here and not at the first
    // write; isActive() tells. BEGIN fails inside an open transaction, so these objects do not
    // nest.
    active_ = db_.exec(QStringLiteral("BEGIN IMMEDIATE"));
}

SqliteTransaction::~SqliteTransaction() { rollback(); }

// A plain BEGIN takes no lock yet; the state seen is fixed by the first read after it.
SqliteReadSnapshot::SqliteReadSnapshot(SqliteDatabase &db) : db_(db) { active_ = db_.exec(QStringLiteral("BEGIN")); }

SqliteReadSnapshot::~SqliteReadSnapshot() {
    if (active_) db_.exec(QStringLiteral("COMMIT"));
}

bool SqliteTransaction::commit() {
    if (!active_) return false;
    active_ = false;
    if (db_.exec(QStringLiteral("COMMIT"))) return true;
    const ErrorInfo cause = db_.lastError_;  // a full disk, not the rollback's outcome, is what the user is told
    db_.exec(QStringLiteral("ROLLBACK"));
    db_.schemaChanged();
    db_.lastError_ = cause;
    return false;
}

void SqliteTransaction::rollback() {
    if (!active_) return;
    active_ = false;
    const ErrorInfo cause = db_.lastError_;  // the error that made us roll back stays visible
    // exec() overwrites lastError_, hence the copy before and the restore after.
    db_.exec(QStringLiteral("ROLLBACK"));
    // Tables and columns made inside the transaction are gone again, so whatever was cached about
    // them must go too.
    db_.schemaChanged();
    db_.lastError_ = cause;
}
