/*
 * Copies what can still be read of a damaged SQLite file into a new one. RescueDatabase reads the
 * schema, creates each table in the target and lets a TableSalvage fill it, then builds the
 * indexes, views and triggers, commits and checks the result. A TableSalvage first collects row
 * codes from the table and its indexes, then fetches and inserts the rows one at a time, so that
 * an unreadable row does not stop the others. An unreadable schema or a failed commit ends the
 * whole rescue.
 */
#include "data/DatabaseRescue.h"

#include "data/SqliteDatabase.h"
#include "foundation/DurableFiles.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <algorithm>
#include <limits>
#include <optional>
#include <vector>

namespace {

constexpr qint64 kLowest = std::numeric_limits<qint64>::min();
constexpr qint64 kHighest = std::numeric_limits<qint64>::max();

class Statement {
public:
    Statement(sqlite3 *db, const QString &sql) {
        const QByteArray utf8 = sql.toUtf8();
        sqlite3_prepare_v2(db, utf8.constData(), int(utf8.size()), &statement_, nullptr);
    }
    ~Statement() { sqlite3_finalize(statement_); }
    Statement(const Statement &) = delete;
    Statement &operator=(const Statement &) = delete;
    bool isValid() const { return statement_ != nullptr; }
    sqlite3_stmt *get() const { return statement_; }
    // Binds one rowid and steps once.
    int stepFrom(qint64 rowid) {
        // SQLite refuses to bind to a statement that is still stepping, so the reset must come
        // first.
        sqlite3_reset(statement_);
        sqlite3_bind_int64(statement_, 1, rowid);
        return sqlite3_step(statement_);
    }

private:
    sqlite3_stmt *statement_ = nullptr;
};

// Doubles the quotes inside a name: a"b becomes "a""b". Table and column names cannot be bound as
// parameters, so they have to be put into the SQL text this way.
QString quoted(const QString &name) { return u'"' + QString(name).replace(u'"', QStringLiteral("\"\"")) + u'"'; }

// One row of sqlite_master. For an index, table is the table it belongs to; sql is empty for the
// indexes SQLite makes itself for PRIMARY KEY and UNIQUE.
struct SchemaEntry {
    QString type, name, table, sql;
};

// Reads every row of a table that the damaged file still yields. Rows are found by a scan in code
// order that resumes past each unreadable stretch, and by every index that can be read (an index
// names rows whose own pages lie between damaged ones); each row is then fetched by its code.
class TableSalvage {
public:
    TableSalvage(sqlite3 *source, sqlite3 *target, const SchemaEntry &table, const QStringList &indexes)
        : source_(source), target_(target), table_(table), indexes_(indexes) {}

    TableRescue run() {
        TableRescue result;
        result.table = table_.name;
        const bool aliasedCode = hasIntegerPrimaryKey();
        const QStringList columns = targetColumns();
        if (columns.isEmpty()) {
            result.unreadRanges = 1;
            return result;
        }
        scanTable();
        const bool everyRowKnown = readIndexes();
        // The scan and several indexes can name the same row, and a second insert of its code
        // would be refused and counted as unreadable. Codes 7, 5, 7 become 5, 7.
        std::sort(rowids_.begin(), rowids_.end());
        rowids_.erase(std::unique(rowids_.begin(), rowids_.end()), rowids_.end());

        QStringList targets = columns, placeholders;
        // Without an INTEGER PRIMARY KEY the code is not among the columns, so it is copied
        // explicitly and the rows keep their codes. targets and selected must stay in the same
        // order, because values are bound by position.
        if (!aliasedCode) targets.prepend(QStringLiteral("rowid"));
        for (int i = 0; i < targets.size(); ++i) placeholders.append(QStringLiteral("?"));
        for (QString &column : targets) column = column == QLatin1String("rowid") ? column : quoted(column);
        QStringList selected;
        if (!aliasedCode) selected.append(QStringLiteral("rowid"));
        for (const QString &column : columns) selected.append(quoted(column));
        Statement read(source_, QStringLiteral("SELECT %1 FROM %2 WHERE rowid=?").arg(selected.join(u','), quoted(table_.name)));
        Statement insert(target_, QStringLiteral("INSERT INTO main.%1 (%2) VALUES (%3)")
                                      .arg(quoted(table_.name), targets.join(u','), placeholders.join(u',')));
        if (!read.isValid() || !insert.isValid()) {
            result.unreadRanges = 1;
            return result;
        }
        const int width = int(targets.size());
        for (qint64 rowid : rowids_) {
            const int rc = read.stepFrom(rowid);
            if (rc == SQLITE_DONE) continue;  // an index entry without its row
            bool saved = false;
            if (rc == SQLITE_ROW) {
                sqlite3_reset(insert.get());
                for (int c = 0; c < width; ++c) sqlite3_bind_value(insert.get(), c + 1, sqlite3_column_value(read.get(), c));
                saved = sqlite3_step(insert.get()) == SQLITE_DONE;
            }
            if (saved) ++result.saved;
            else ++result.unreadable;
        }
        sqlite3_reset(read.get());
        // Gaps are reported only when no index was read to its end. Otherwise the rows inside them
        // were tried by code above, and the lost ones are already in unreadable.
        if (!everyRowKnown) result.unreadRanges = int(gaps_);
        return result;
    }

private:
    // A single INTEGER key column is an alias of the rowid, so copying it already copies the code.
    // The type must match exactly, since INT makes no alias, and PRIMARY KEY (a, b) gives keys ==
    // 2 and so false.
    bool hasIntegerPrimaryKey() {
        Statement info(source_, QStringLiteral("SELECT type, pk FROM pragma_table_info(?)"));
        if (!info.isValid()) return false;
        sqlite3_bind_text(info.get(), 1, table_.name.toUtf8().constData(), -1, SQLITE_TRANSIENT);
        int keys = 0;
        bool integer = false;
        while (sqlite3_step(info.get()) == SQLITE_ROW) {
            if (sqlite3_column_int(info.get(), 1) == 0) continue;
            ++keys;
            integer = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(info.get(), 0))).compare(QLatin1String("INTEGER"), Qt::CaseInsensitive) == 0;
        }
        return keys == 1 && integer;
    }

    // Asks the target, where the table has just been created from the same SQL. Generated columns
    // are not listed by table_info, and they could not be inserted anyway.
    QStringList targetColumns() {
        QStringList names;
        Statement info(target_, QStringLiteral("SELECT name FROM pragma_table_info(?)"));
        if (!info.isValid()) return names;
        sqlite3_bind_text(info.get(), 1, table_.name.toUtf8().constData(), -1, SQLITE_TRANSIENT);
        while (sqlite3_step(info.get()) == SQLITE_ROW)
            names.append(QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(info.get(), 0))));
        return names;
    }

    // Does a scan that starts at this code get going (a row, or the plain end of the table)?
    bool readableFrom(Statement &scan, qint64 from) {
        const int rc = scan.stepFrom(from);
        return rc == SQLITE_ROW || rc == SQLITE_DONE;
    }

    // The first code after an unreadable stretch beginning at failedAt from which the scan gets
    // going again: widening steps until one succeeds, then halving back to the edge.
    std::optional<qint64> resumeAfter(Statement &scan, qint64 failedAt) {
        // Codes may span the whole 64-bit range: distances are taken unsigned.
        auto distance = [](qint64 from, qint64 to) { return quint64(to) - quint64(from); };
        // The scan fails from bad and works from good. With failedAt 100 and reading possible
        // again from 110, the probes 101, 103 and 107 fail and 115 succeeds; halving then tries
        // 111, 109 and 110, and 110 is returned.
        qint64 bad = failedAt, good = 0;
        quint64 step = 1;
        for (;;) {
            if (bad == kHighest) return std::nullopt;
            // Near the end the probe stops at kHighest instead of wrapping round to negative
            // codes; if that fails too, the next pass gives up.
            const qint64 probe = distance(bad, kHighest) < step ? kHighest : qint64(quint64(bad) + step);
            if (readableFrom(scan, probe)) {
                good = probe;
                break;
            }
            bad = probe;
            step *= 2;
        }
        while (distance(bad, good) > 1) {
            const qint64 middle = qint64(quint64(bad) + distance(bad, good) / 2);
            (readableFrom(scan, middle) ? good : bad) = middle;
        }
        return good;
    }

    void scanTable() {
        Statement scan(source_, QStringLiteral("SELECT rowid FROM %1 WHERE rowid>=? ORDER BY rowid").arg(quoted(table_.name)));
        if (!scan.isValid()) {
            ++gaps_;
            return;
        }
        qint64 from = kLowest;
        for (;;) {
            // The first code not yet accounted for: after row 41 it is 42, so a failure there
            // resumes beyond the rows already collected.
            qint64 next = from;
            int rc = scan.stepFrom(from);
            while (rc == SQLITE_ROW) {
                const qint64 rowid = sqlite3_column_int64(scan.get(), 0);
                rowids_.push_back(rowid);
                // rowid + 1 would overflow here, and no row can follow.
                if (rowid == kHighest) {
                    rc = SQLITE_DONE;
                    break;
                }
                next = rowid + 1;
                rc = sqlite3_step(scan.get());
            }
            if (rc == SQLITE_DONE) break;
            ++gaps_;
            const std::optional<qint64> resume = resumeAfter(scan, next);
            if (!resume) break;
            // The resumed code is always greater than next, so each pass starts further on and the
            // loop ends.
            from = *resume;
        }
        sqlite3_reset(scan.get());
    }

    // Adds the codes every index of the table names; true when one index was read to its end,
    // so that every row of the table is known by its code.
    bool readIndexes() {
        bool complete = false;
        for (const QString &index : indexes_) {
            // INDEXED BY makes the prepare fail when the index cannot serve the query, as with a
            // partial index, so an index that leaves rows out does not set complete. The rowid is
            // stored in the index itself, so the table's own pages are not needed.
            Statement scan(source_, QStringLiteral("SELECT rowid FROM %1 INDEXED BY %2").arg(quoted(table_.name), quoted(index)));
            if (!scan.isValid()) continue;
            int rc;
            while ((rc = sqlite3_step(scan.get())) == SQLITE_ROW) rowids_.push_back(sqlite3_column_int64(scan.get(), 0));
            complete = complete || rc == SQLITE_DONE;
        }
        return complete;
    }

    sqlite3 *source_;
    sqlite3 *target_;
    SchemaEntry table_;
    QStringList indexes_;
    std::vector<qint64> rowids_;
    qint64 gaps_ = 0;
};

RescueReport failed(const QString &problem) {
    RescueReport report;
    report.problem = problem;
    return report;
}

}  // namespace

RescueReport RescueDatabase(const QString &damagedPath, const QString &targetPath) {
    // The engine would read a page cut short as zeros and take its empty cells for rows: the
    // rescue reads a copy of the whole pages, so that page counts as lost.
    const qint64 whole = SqliteDatabase::wholePageBytes(damagedPath);
    if (whole < QFileInfo(damagedPath).size()) {
        QTemporaryDir scratch;
        QFile damaged(damagedPath), copy(scratch.filePath(QStringLiteral("whole-pages")));
        if (!scratch.isValid() || !damaged.open(QIODevice::ReadOnly) || !copy.open(QIODevice::WriteOnly) ||
            copy.write(damaged.read(whole)) != whole || !copy.flush())
            return failed(QStringLiteral("%1 を読めません。").arg(damagedPath));
        copy.close();
        return RescueDatabase(copy.fileName(), targetPath);
    }
    ErrorInfo error;
    std::unique_ptr<SqliteDatabase> source = SqliteDatabase::open(damagedPath, SqliteDatabase::Mode::Salvage, &error);
    if (!source) return failed(error.description);

    std::vector<SchemaEntry> entries;
    {
        Statement schema(source->handle(), QStringLiteral("SELECT type, name, tbl_name, sql FROM sqlite_master ORDER BY rowid"));
        if (!schema.isValid()) return failed(QStringLiteral("テーブルの一覧を読めません。(%1)").arg(QString::fromUtf8(sqlite3_errmsg(source->handle()))));
        int rc;
        auto text = [&](int c) { return QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(schema.get(), c))); };
        while ((rc = sqlite3_step(schema.get())) == SQLITE_ROW) entries.push_back({text(0), text(1), text(2), text(3)});
        // A list that breaks off would silently drop whole tables, so the rescue fails here, while
        // targetPath is still untouched.
        if (rc != SQLITE_DONE) return failed(QStringLiteral("テーブルの一覧を読めません。(%1)").arg(QString::fromUtf8(sqlite3_errmsg(source->handle()))));
    }
    int userVersion = 0;
    {
        Statement version(source->handle(), QStringLiteral("PRAGMA user_version"));
        if (version.isValid() && sqlite3_step(version.get()) == SQLITE_ROW) userVersion = sqlite3_column_int(version.get(), 0);
    }

    // SQLite could roll a leftover journal back into the new file, so it goes together with the
    // old target.
    DurableFiles::RemoveWithJournal(targetPath);
    std::unique_ptr<SqliteDatabase> target = SqliteDatabase::open(targetPath, SqliteDatabase::Mode::Create, &error);
    if (!target) return failed(error.description);
    auto abandon = [&](const QString &problem) {
        target.reset();
        DurableFiles::RemoveWithJournal(targetPath);
        return failed(problem);
    };
    auto userObject = [](const SchemaEntry &entry) {
        // SQLite reserves names that begin with sqlite_ and rejects a CREATE for them.
        return !entry.sql.isEmpty() && !entry.name.startsWith(QLatin1String("sqlite_"), Qt::CaseInsensitive);
    };

    RescueReport report;
    if (!target->exec(QStringLiteral("BEGIN IMMEDIATE; PRAGMA user_version=%1").arg(userVersion)))
        return abandon(target->lastError().description);
    for (const SchemaEntry &entry : entries) {
        if (entry.type != QLatin1String("table") || !userObject(entry)) continue;
        if (!target->exec(entry.sql)) return abandon(target->lastError().description);
        QStringList indexes;
        // SQLite's automatic indexes are included although userObject keeps them from being
        // recreated: they name rows too.
        for (const SchemaEntry &index : entries)
            if (index.type == QLatin1String("index") && index.table == entry.name) indexes.append(index.name);
        report.tables.append(TableSalvage(source->handle(), target->handle(), entry, indexes).run());
    }
    // Indexes, views and triggers come after the rows, so the indexes are built from what was saved.
    for (const SchemaEntry &entry : entries) {
        if (entry.type == QLatin1String("table") || !userObject(entry)) continue;
        // An object that cannot be rebuilt is only noted and the rescue goes on, so usable can be
        // true while problem is filled.
        if (!target->exec(entry.sql))
            report.problem += QStringLiteral("%1 を作り直せませんでした。(%2)\r\n").arg(entry.name, target->lastError().description);
    }
    if (!target->exec(QStringLiteral("COMMIT"))) return abandon(target->lastError().description);
    // For a sound file quick_check gives the single row "ok". It runs after the commit, so a
    // target that fails it already exists in full and abandon has to remove it.
    SqliteStatement check = target->prepare(QStringLiteral("PRAGMA quick_check"));
    if (!check.step() || check.text(0) != QLatin1String("ok")) return abandon(QStringLiteral("読み出した行の検査に失敗しました。"));
    report.usable = true;
    return report;
}
