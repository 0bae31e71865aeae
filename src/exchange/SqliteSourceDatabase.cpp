/*
 * Serves reads of a foreign SQLite file through one read-only connection. The table names are
 * listed once when the object is made, the columns of a table on first use. ReadRows matches the
 * requested names against both lists, builds a SELECT from what exists and feeds the rows to the
 * visitor one at a time.
 */
#include "exchange/SqliteSourceDatabase.h"

#include "data/DbError.h"
#include "data/SqliteDatabase.h"

namespace {

QString Quoted(const QString &name) { return u'"' + QString(name).replace(u'"', QStringLiteral("\"\"")) + u'"'; }

// Table names compared as the other system's engine does, without regard to case.
QString Stored(const QStringList &names, const QString &name) {
    for (const QString &stored : names)
        if (stored.compare(name, Qt::CaseInsensitive) == 0) return stored;
    return QString();
}

}  // namespace

SqliteSourceDatabase::SqliteSourceDatabase(std::unique_ptr<SqliteDatabase> db) : db_(std::move(db)) {
    tables_ = db_->tableNames();
}

SqliteSourceDatabase::~SqliteSourceDatabase() = default;

std::unique_ptr<SourceDatabase> SqliteSourceDatabase::Open(const QString &path, ErrorInfo *error) {
    std::unique_ptr<SqliteDatabase> db = SqliteDatabase::open(path, SqliteDatabase::Mode::ReadOnly, error);
    if (!db) return nullptr;
    // Another program may be writing: wait for it rather than fail at once.
    db->setBusyTimeout(5000);
    return std::unique_ptr<SourceDatabase>(new SqliteSourceDatabase(std::move(db)));
}

QString SqliteSourceDatabase::Path() const { return db_->path(); }

QStringList SqliteSourceDatabase::TableNames() const { return tables_; }

QStringList SqliteSourceDatabase::ColumnNames(const QString &table) const {
    const QString stored = Stored(tables_, table);
    if (stored.isEmpty()) return {};
    auto found = columns_.find(stored);
    // Filed under the stored spelling, so "t_title" and "T_TITLE" share one entry.
    if (found == columns_.end()) found = columns_.insert(stored, db_->columnsOf(stored));
    return found.value();
}

bool SqliteSourceDatabase::ReadRows(const QString &table, const QStringList &columns, const std::optional<Match> &match,
                                    const std::function<bool(const QVariantList &row)> &visit, ErrorInfo *error) const {
    const QString stored = Stored(tables_, table);
    if (stored.isEmpty()) {
        if (error) *error = {DbError::kGeneral, QStringLiteral("%1 にテーブル %2 がありません。").arg(db_->path(), table)};
        return false;
    }
    const QStringList present = ColumnNames(stored);
    // Columns the table lacks read as null; the others by their stored names.
    QStringList selected;
    QList<bool> has;
    for (const QString &column : columns) {
        const QString name = Stored(present, column);
        has.append(!name.isEmpty());
        // Missing names must stay out of the SQL: SQLite can take an unknown double-quoted name
        // for a string and would return the name itself as the value.
        if (!name.isEmpty()) selected.append(Quoted(name));
    }
    // With none of the columns present a constant is selected, so that visit still gets a row of
    // nulls for each row found.
    QString sql = QStringLiteral("SELECT %1 FROM %2").arg(selected.isEmpty() ? QStringLiteral("1") : selected.join(u','), Quoted(stored));
    if (match) {
        const QString name = Stored(present, match->column);
        if (name.isEmpty()) return true;  // no row can match a column the table lacks
        sql += QStringLiteral(" WHERE %1 = ?").arg(Quoted(name));
    }
    SqliteStatement statement = db_->prepare(sql);
    if (match) statement.bind(match->value);
    QVariantList row;
    while (statement.step()) {
        row.clear();
        int at = 0;
        // at moves only over columns that were selected: asked for A, X, B with X missing, the
        // statement yields two values and the row becomes A, null, B.
        for (bool present : has) row.append(present ? statement.value(at++) : QVariant());
        if (!visit(row)) return true;
    }
    // The loop ends both after the last row and on an error, so the two are told apart here.
    if (statement.isValid() && !statement.failed()) return true;
    if (error) *error = db_->takeError(statement);
    return false;
}
