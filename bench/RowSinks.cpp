/*
 * Writes generated rows through the SQLite C API, one prepared statement per table. Write asks
 * insertFor for the statement, which is built from the table definition at the first row of that
 * table and then kept in the map; it binds every column by position, steps and resets. The sink
 * finalizes its statements but does not own the connection, so it must be destroyed before the
 * connection is closed.
 */
#include "RowSinks.h"

#include "data/TableClass.h"
#include "foundation/ColumnValue.h"

#include <sqlite3.h>

BareInsertSink::~BareInsertSink() {
    for (auto &[table, insert] : inserts_) sqlite3_finalize(insert.statement);
}

const BareInsertSink::Insert *BareInsertSink::insertFor(const TableClass &row) {
    const TableDefinition &definition = row.Definition();
    auto found = inserts_.find(definition.tableName);
    if (found != inserts_.end()) return &found->second;
    Insert insert;
    std::string columns, marks;
    for (const ColumnDefinition &column : definition.columns) {
        columns += (columns.empty() ? "\"" : ",\"") + std::string(column.name) + '"';
        marks += marks.empty() ? "?" : ",?";
        const QString type = QString::fromLatin1(column.type);
        // Boolean must be told apart from the other integer columns, because its values are bound
        // differently in Write.
        insert.binds.push_back(ColumnValue::isTextType(type)              ? Bind::Text
                               : TableClass::SqlTypeOf(type) == "REAL"     ? Bind::Real
                               : type == QLatin1String("Boolean")          ? Bind::Boolean
                                                                            : Bind::Integer);
    }
    const std::string sql = "INSERT INTO \"" + std::string(definition.tableName) + "\" (" + columns + ") VALUES (" + marks + ")";
    if (sqlite3_prepare_v3(db_, sql.c_str(), -1, SQLITE_PREPARE_PERSISTENT, &insert.statement, nullptr) != SQLITE_OK) {
        error_ = QString::fromUtf8(sqlite3_errmsg(db_));
        sqlite3_finalize(insert.statement);
        return nullptr;
    }
    // Map nodes stay in place when other tables are added, so the returned pointer remains valid.
    return &(inserts_[definition.tableName] = insert);
}

bool BareInsertSink::Write(TableClass &row) {
    const Insert *insert = insertFor(row);
    if (!insert) return false;
    sqlite3_stmt *statement = insert->statement;
    for (int i = 0; i < int(insert->binds.size()); ++i) {
        // COLDATA and the SQLite parameters count from 1, binds from 0.
        const QVariant value = row.COLDATA(i + 1);
        switch (insert->binds[std::size_t(i)]) {
        case Bind::Text: {
            const QByteArray text = value.toString().toUtf8();
            // SQLite must copy the text, since the buffer ends with this case.
            sqlite3_bind_text(statement, i + 1, text.constData(), int(text.size()), SQLITE_TRANSIENT);
            break;
        }
        case Bind::Real: sqlite3_bind_double(statement, i + 1, value.toDouble()); break;
        // True is stored as -1, false as 0.
        case Bind::Boolean: sqlite3_bind_int(statement, i + 1, value.toBool() ? -1 : 0); break;
        case Bind::Integer: sqlite3_bind_int64(statement, i + 1, value.toLongLong()); break;
        }
    }
    const int rc = sqlite3_step(statement);
    // Resetting before the check leaves the statement ready for the next row even after a failed
    // step.
    sqlite3_reset(statement);
    if (rc != SQLITE_DONE) {
        error_ = QString::fromUtf8(sqlite3_errmsg(db_));
        return false;
    }
    return true;
}
