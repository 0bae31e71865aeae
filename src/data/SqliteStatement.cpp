/*
 * Wraps one compiled SQLite statement: values go in through bind(), step() moves from row to row,
 * and the getters read the current row. A failed binding stays in resultCode_ and makes step()
 * refuse to run, so bindings can be chained and checked once at the end. A wrapper either owns its
 * statement and finalises it, or borrows it from the connection's cache and only resets it.
 */
#include "data/SqliteStatement.h"

#include <sqlite3.h>

SqliteStatement::SqliteStatement(sqlite3 *db, sqlite3_stmt *statement, bool owned)
    : db_(db), statement_(statement), owned_(owned) {}

SqliteStatement::~SqliteStatement() {
    if (!statement_) return;
    if (owned_) {
        sqlite3_finalize(statement_);
    } else {
        // A cached statement left in mid-run would keep its read lock, and its bound values would
        // stay in memory.
        sqlite3_reset(statement_);
        sqlite3_clear_bindings(statement_);
    }
}

SqliteStatement::SqliteStatement(SqliteStatement &&other) noexcept
    : db_(other.db_), statement_(other.statement_), owned_(other.owned_), bound_(other.bound_),
      resultCode_(other.resultCode_) {
    // Without its pointer the source is invalid and its destructor does nothing, so the statement
    // is released once.
    other.statement_ = nullptr;
}

SqliteStatement &SqliteStatement::operator=(SqliteStatement &&other) noexcept {
    if (this != &other) {
        // Gives up the statement held so far, by finalising or resetting it, before the other's is
        // taken over.
        this->~SqliteStatement();
        db_ = other.db_;
        statement_ = other.statement_;
        owned_ = other.owned_;
        bound_ = other.bound_;
        resultCode_ = other.resultCode_;
        other.statement_ = nullptr;
    }
    return *this;
}

SqliteStatement &SqliteStatement::bind(int position, const QVariant &value) {
    if (!statement_) return *this;
    // Keeps bind(value) in step with explicit positions: after bind(3, x), bind(y) goes to
    // position 4.
    if (position > bound_) bound_ = position;
    int rc = SQLITE_OK;
    // In Qt 6 a QVariant holding a null QString is not itself null, so it takes the text branch
    // below.
    if (value.isNull() || !value.isValid()) {
        rc = sqlite3_bind_null(statement_, position);
    } else {
        switch (value.typeId()) {
        case QMetaType::Bool:
            // True is stored as -1, so SQL that compares with 1 would miss it.
            rc = sqlite3_bind_int(statement_, position, value.toBool() ? -1 : 0);
            break;
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::Short:
        case QMetaType::UShort:
        case QMetaType::UChar:
        case QMetaType::Long:
            rc = sqlite3_bind_int64(statement_, position, value.toLongLong());
            break;
        case QMetaType::Double:
        case QMetaType::Float:
            rc = sqlite3_bind_double(statement_, position, value.toDouble());
            break;
        case QMetaType::QByteArray: {
            const QByteArray bytes = value.toByteArray();
            // TRANSIENT makes the engine copy the bytes at once; the local array is gone before
            // the statement runs.
            rc = sqlite3_bind_blob(statement_, position, bytes.constData(), static_cast<int>(bytes.size()), SQLITE_TRANSIENT);
            break;
        }
        // Types not named above, a QDate for example, go in as the text that toString() gives.
        default: {
            const QByteArray utf8 = value.toString().toUtf8();
            rc = sqlite3_bind_text(statement_, position, utf8.constData(), static_cast<int>(utf8.size()), SQLITE_TRANSIENT);
        }
        }
    }
    // A later binding that succeeds does not erase an earlier failure.
    if (rc != SQLITE_OK) resultCode_ = rc;
    return *this;
}

bool SqliteStatement::step() {
    if (!statement_) return false;
    if (failed()) return false;  // a binding failed
    // After an error no further step runs until reset(). After the end, another step would start
    // the statement over.
    int rc = sqlite3_step(statement_);
    resultCode_ = rc;
    return rc == SQLITE_ROW;
}

bool SqliteStatement::exec() {
    while (step()) {
    }
    // Only DONE counts as success; an invalid statement keeps 0 here and so gives false.
    return resultCode_ == SQLITE_DONE;
}

// Needed before the same statement is bound anew: bind(value) starts again at position 1 and an
// earlier failure is forgotten.
void SqliteStatement::reset() {
    if (!statement_) return;
    sqlite3_reset(statement_);
    sqlite3_clear_bindings(statement_);
    bound_ = 0;
    resultCode_ = 0;
}

bool SqliteStatement::failed() const {
    return resultCode_ != 0 && resultCode_ != SQLITE_ROW && resultCode_ != SQLITE_DONE && resultCode_ != SQLITE_OK;
}

int SqliteStatement::columnCount() const { return statement_ ? sqlite3_column_count(statement_) : 0; }

QString SqliteStatement::columnName(int index) const {
    return statement_ ? QString::fromUtf8(sqlite3_column_name(statement_, index)) : QString();
}

QVariant SqliteStatement::value(int index) const {
    // The type of the stored value decides, not the declared column type, since an ordinary SQLite
    // column can hold values of other types.
    switch (sqlite3_column_type(statement_, index)) {
    case SQLITE_INTEGER: return QVariant(static_cast<qlonglong>(sqlite3_column_int64(statement_, index)));
    case SQLITE_FLOAT: return QVariant(sqlite3_column_double(statement_, index));
    case SQLITE_NULL: return QVariant();
    case SQLITE_BLOB:
        return QByteArray(static_cast<const char *>(sqlite3_column_blob(statement_, index)), sqlite3_column_bytes(statement_, index));
    default: return text(index);
    }
}

// NULL reads as 0; only isNull() tells the two apart.
qlonglong SqliteStatement::integer(int index) const { return sqlite3_column_int64(statement_, index); }

double SqliteStatement::real(int index) const { return sqlite3_column_double(statement_, index); }

QString SqliteStatement::text(int index) const {
    // The text is fetched before its length, because fetching may convert the value and the byte
    // count must be that of the UTF-8 form.
    const auto *data = reinterpret_cast<const char *>(sqlite3_column_text(statement_, index));
    return data ? QString::fromUtf8(data, sqlite3_column_bytes(statement_, index)) : QString();
}

QByteArrayView SqliteStatement::utf8(int index) const {
    const auto *data = reinterpret_cast<const char *>(sqlite3_column_text(statement_, index));
    return data ? QByteArrayView(data, sqlite3_column_bytes(statement_, index)) : QByteArrayView();
}

bool SqliteStatement::isNull(int index) const { return sqlite3_column_type(statement_, index) == SQLITE_NULL; }
