/*
 * Rebuilds a source database as a new SQLite file of a given kind. Convert opens the new file and
 * one transaction, in which Fill takes the source's tables one by one: PrepareTable creates the
 * target table and works out a TablePlan, and CopyRows follows that plan for the rows. Tables with
 * a definition get its columns plus the extra ones of the source, while others are taken over with
 * their own columns. Tables of the kind that the source lacks are created at the end. A failure in
 * filling or committing removes the new file.
 */
#include "exchange/DatabaseConverter.h"

#include "data/DatabaseKindTables.h"
#include "data/MduDBCom.h"
#include "data/SqliteDatabase.h"
#include "exchange/SourceDatabase.h"
#include "foundation/ColumnValue.h"
#include "foundation/DurableFiles.h"

#include <QFile>

namespace DatabaseConverter {

namespace {

// Quotes inside a name are doubled as SQL requires, so a"b becomes "a""b".
QString Quoted(const QString &name) { return u'"' + QString(name).replace(u'"', QStringLiteral("\"\"")) + u'"'; }

int IndexIgnoringCase(const QStringList &names, const QString &name) {
    for (int at = 0; at < names.size(); ++at)
        if (names.at(at).compare(name, Qt::CaseInsensitive) == 0) return at;
    return -1;
}

bool Fail(QString *error, const QString &message) {
    if (error) *error = message;
    return false;
}

// How one table of the source becomes a table of the new file: the columns written, in order,
// and for each the source column it is read from (-1: the value below instead).
struct TablePlan {
    QString target;
    // This list and the two below run in parallel: entry c of each describes the same target
    // column.
    QStringList columns;
    QList<int> sourceColumn;
    QVariantList fixedValue;
};

// Creates the table in db and says how its rows are filled.
bool PrepareTable(SqliteDatabase &db, const QString &sourceTable, const QStringList &sourceColumns, TableClass *known,
                  TablePlan *plan) {
    // Marks the source columns that a defined column has claimed; the unmarked ones are candidates
    // for adding afterwards.
    QList<bool> taken(sourceColumns.size(), false);
    if (known) {
        plan->target = known->TableName();
        if (!known->CreateTable(db)) return false;
        // Columns of a TableClass count from 1, those of the source list from 0.
        for (int column = 1; column <= known->ItemCount(); ++column) {
            const QString name = known->ColName(column);
            const int from = IndexIgnoringCase(sourceColumns, name);
            plan->columns.append(name);
            plan->sourceColumn.append(from);
            // A defined column the source lacks gets its type's empty value in storage form for
            // every row; for a column that is read, the entry is only a placeholder.
            plan->fixedValue.append(from >= 0 ? QVariant() : TableClass::StorageValue(known->ColType(column), ColumnValue::emptyValue(known->ColType(column))));
            if (from >= 0) taken[from] = true;
        }
        // Columns only the old file has are kept, untyped, after ours.
        for (int from = 0; from < sourceColumns.size(); ++from) {
            // SQLite ignores case in column names, so with "Memo" and "MEMO" both undefined in the
            // source, the first is added and the second passed over; adding both would fail.
            if (taken.at(from) || IndexIgnoringCase(plan->columns, sourceColumns.at(from)) >= 0) continue;
            if (!db.exec(QStringLiteral("ALTER TABLE %1 ADD COLUMN %2").arg(Quoted(plan->target), Quoted(sourceColumns.at(from))))) return false;
            plan->columns.append(sourceColumns.at(from));
            plan->sourceColumn.append(from);
            plan->fixedValue.append(QVariant());
        }
        db.schemaChanged();
        return true;
    }
    // A table of no definition keeps its columns without declared types: every value is stored
    // as it was read.
    plan->target = sourceTable;
    // Source and target columns match one to one here, so no row needs a fixed value.
    QStringList declared;
    for (int from = 0; from < sourceColumns.size(); ++from) {
        declared.append(Quoted(sourceColumns.at(from)));
        plan->columns.append(sourceColumns.at(from));
        plan->sourceColumn.append(from);
        plan->fixedValue.append(QVariant());
    }
    const bool created = db.exec(QStringLiteral("CREATE TABLE %1 (%2)").arg(Quoted(sourceTable), declared.join(u',')));
    db.schemaChanged();
    return created;
}

bool CopyRows(const SourceDatabase &source, SqliteDatabase &db, const QString &sourceTable, const QStringList &sourceColumns,
              const TablePlan &plan, QString *error) {
    QStringList names, marks;
    for (const QString &column : plan.columns) {
        names.append(Quoted(column));
        marks.append(QStringLiteral("?"));
    }
    SqliteStatement insert =
        db.prepare(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(Quoted(plan.target), names.join(u','), marks.join(u',')));
    if (!insert.isValid()) return Fail(error, db.lastError().description);
    // Tells a failed insert from a failed read: the callback stops the reading by returning false,
    // so this flag has to be tested before the result of ReadRows.
    bool written = true;
    ErrorInfo readError;
    const bool read = source.ReadRows(
        sourceTable, sourceColumns, std::nullopt,
        [&](const QVariantList &row) {
            // The statement is prepared once and reused; SQLite accepts new bindings only after a
            // reset.
            insert.reset();
            for (int c = 0; c < plan.columns.size(); ++c) {
                const int from = plan.sourceColumn.at(c);
                // value() yields an empty QVariant instead of reading out of range when a row is
                // shorter than the column list.
                insert.bind(from >= 0 ? row.value(from) : plan.fixedValue.at(c));
            }
            written = insert.exec();
            return written;
        },
        &readError);
    if (!written) return Fail(error, QStringLiteral("%1 のテーブル %2 を書き込めません。%3").arg(db.path(), plan.target, db.takeError(insert).description));
    if (!read) return Fail(error, readError.description);
    return true;
}

bool Fill(const SourceDatabase &source, const QString &kind, SqliteDatabase &db, QString *error) {
    std::vector<std::unique_ptr<TableClass>> ours = TableClassesOfKind(kind);
    // The pointer returned is owned by ours. Null means the kind has no such table and sends
    // PrepareTable down its path for undefined tables.
    const auto knownTable = [&](const QString &name) -> TableClass * {
        for (const auto &table : ours)
            if (table->TableName().compare(name, Qt::CaseInsensitive) == 0) return table.get();
        return nullptr;
    };
    for (const QString &table : source.TableNames()) {
        const QStringList columns = source.ColumnNames(table);
        // One table without readable columns stops the whole conversion, so no table is dropped
        // silently.
        if (columns.isEmpty()) return Fail(error, QStringLiteral("%1 のテーブル %2 は読めません。").arg(source.Path(), table));
        TablePlan plan;
        if (!PrepareTable(db, table, columns, knownTable(table), &plan))
            return Fail(error, QStringLiteral("%1 のテーブル %2 を作成できません。%3").arg(db.path(), table, db.lastError().description));
        if (!CopyRows(source, db, table, columns, plan, error)) return false;
    }
    // The kind's tables the old file did not have; a file without a version row counts as current.
    for (const auto &table : ours) {
        // The existence test passes over tables already created in the loop above.
        if (table->TableName() == QLatin1String("T_VER") || db.tableExists(table->TableName())) continue;
        if (!table->CreateTable(db))
            return Fail(error, QStringLiteral("%1 のテーブル %2 を作成できません。%3").arg(db.path(), table->TableName(), db.lastError().description));
    }
    return true;
}

}  // namespace

QString KindOfFileName(const QString &fileName) {
    // File names are compared without regard to case; a name of none of these kinds gives an empty
    // string.
    for (const QString &kind : {DatabaseKind::kCase, DatabaseKind::kTitle, DatabaseKind::kOptions, DatabaseKind::kMaster})
        if (DatabaseKind::FileName(kind).compare(fileName, Qt::CaseInsensitive) == 0) return kind;
    return QString();
}

bool Convert(const SourceDatabase &source, const QString &kind, const QString &newFile, QString *error) {
    // Because an existing file is refused, the removal at the end can only hit a file that this
    // call made.
    if (QFile::exists(newFile)) return Fail(error, QStringLiteral("%1 は既に存在します。").arg(newFile));
    DurableFiles::RemoveWithJournal(newFile);  // a journal a stopped conversion left
    bool ok = false;
    {
        ErrorInfo opened;
        // Database and transaction live only in this block, so both are gone before the file is
        // removed below; Windows does not delete a file that is still open.
        DatabasePtr db = SqliteDatabase::open(newFile, SqliteDatabase::Mode::Create, &opened);
        if (!db) return Fail(error, opened.description);
        SqliteTransaction transaction(*db);
        ok = transaction.isActive() && Fill(source, kind, *db, error);
        if (ok) {
            ok = transaction.commit();
            if (!ok) Fail(error, db->lastError().description);
        }
    }
    if (!ok) DurableFiles::RemoveWithJournal(newFile);
    return ok;
}

bool ConvertFile(const QString &sourcePath, const QString &kind, const QString &newFile, QString *error) {
    ErrorInfo opened;
    std::unique_ptr<SourceDatabase> source = SourceDatabase::Open(sourcePath, &opened);
    if (!source) return Fail(error, opened.description);
    // Convert only borrows the source, which this function owns until the call has returned.
    return Convert(*source, kind, newFile, error);
}

}  // namespace DatabaseConverter
