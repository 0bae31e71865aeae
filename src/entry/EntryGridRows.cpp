/*
 * Keeps the lines of one entry grid in memory and moves them between the screen and the grid's
 * table. Lines and grid columns count from 1, while the vectors behind them count from 0. There is
 * at least one line, and both loading and typing leave an empty one at the end for new input. Load
 * replaces the lines with the stored rows; Save either replaces all rows of the record or, for a
 * keyed grid, updates each line's own row. The column order of the SQL text and of the bound
 * values comes from the same definition and has to agree.
 */
#include "entry/EntryGridRows.h"

#include "data/SqliteDatabase.h"
#include "data/TableClass.h"
#include "foundation/CrashPoint.h"
#include "foundation/ErrorInfo.h"

#include <QStringList>

#include <cmath>

namespace {

bool HoldsNumber(EntryGridCellKind kind) {
    return kind == EntryGridCellKind::Number || kind == EntryGridCellKind::Check || kind == EntryGridCellKind::Computed;
}

bool HoldsNothing(EntryGridCellKind kind) { return kind == EntryGridCellKind::Selection || kind == EntryGridCellKind::Button; }

// A number of 0 counts as empty, so an unticked check box or a computed 0 alone does not make a
// line worth storing.
bool IsEmptyValue(const EntryGridColumn &column, const QVariant &value) {
    if (HoldsNumber(column.kind)) return value.toDouble() == 0;
    return value.toString().isEmpty();
}

}  // namespace

EntryGridRows::EntryGridRows(const EntryGridDefinition &definition) : definition_(definition) { Clear(); }

bool EntryGridRows::isValueColumn(int gridCol) const {
    return gridCol >= 1 && gridCol <= int(definition_.columns.size()) && !HoldsNothing(columnAt(gridCol).kind);
}

// Load, writtenColumns and bindLine all choose their columns with this test, which keeps their
// positions in step.
bool EntryGridRows::isStoredColumn(int gridCol) const {
    return isValueColumn(gridCol) && !columnAt(gridCol).column.isEmpty() && columnAt(gridCol).kind != EntryGridCellKind::Shown;
}

// Does no range check of its own; the callers here test isValueColumn or isStoredColumn first.
bool EntryGridRows::isNumberColumn(int gridCol) const { return HoldsNumber(columnAt(gridCol).kind); }

// Brings a value to the type its column keeps: text for text cells, a double for number, check and
// computed cells. Text that is no number becomes 0.
QVariant EntryGridRows::typed(int gridCol, const QVariant &value) const {
    if (!isNumberColumn(gridCol)) return value.toString();
    // Nothing that is not a finite number reaches a cell or the database.
    const double number = value.toDouble();
    return std::isfinite(number) ? number : 0.0;
}

// Selection and button cells get an invalid QVariant as a placeholder, so that a cell's index
// stays its grid column minus 1.
EntryGridRows::Line EntryGridRows::emptyLine() const {
    Line line;
    for (int gridCol = 1; gridCol <= int(definition_.columns.size()); ++gridCol) {
        if (!isValueColumn(gridCol)) line.emplace_back();
        else if (isNumberColumn(gridCol)) line.emplace_back(0.0);
        else line.emplace_back(QString());
    }
    return line;
}

QVariant EntryGridRows::Value(int line, int gridCol) const {
    if (line < 1 || line > LineCount() || !isValueColumn(gridCol)) return QVariant();
    return lines_[size_t(line - 1)][size_t(gridCol - 1)];
}

bool EntryGridRows::SetValue(int line, int gridCol, const QVariant &value) {
    if (line < 1 || line > LineCount() || !isValueColumn(gridCol)) return false;
    lines_[size_t(line - 1)][size_t(gridCol - 1)] = typed(gridCol, value);
    if (line != LineCount()) return false;
    lines_.push_back(emptyLine());
    return true;
}

// Unlike SetValue it never adds a line, so it suits values the program fills in itself.
void EntryGridRows::Put(int line, int gridCol, const QVariant &value) {
    if (line < 1 || line > LineCount() || !isValueColumn(gridCol)) return;
    lines_[size_t(line - 1)][size_t(gridCol - 1)] = typed(gridCol, value);
}

bool EntryGridRows::HoldsData(int line) const {
    if (line < 1 || line > LineCount()) return false;
    for (int gridCol = 1; gridCol <= int(definition_.columns.size()); ++gridCol) {
        const EntryGridColumn &column = columnAt(gridCol);
        if (column.countsAsData && isStoredColumn(gridCol) && !IsEmptyValue(column, Value(line, gridCol))) return true;
    }
    return false;
}

int EntryGridRows::LastDataLine() const {
    for (int line = LineCount(); line >= 1; --line)
        if (HoldsData(line)) return line;
    return 0;
}

void EntryGridRows::Clear() { lines_.assign(1, emptyLine()); }

// The last line is refused, since an empty line in front of the empty entry line would add
// nothing.
bool EntryGridRows::InsertLine(int line) {
    if (line < 1 || line >= LineCount()) return false;
    lines_.insert(lines_.begin() + (line - 1), emptyLine());
    return true;
}

bool EntryGridRows::DeleteLine(int line) {
    if (line < 1 || line > LineCount()) return false;
    lines_.erase(lines_.begin() + (line - 1));
    if (lines_.empty()) Clear();
    return true;
}

// Reads the rows of one record. On failure the grid is left with a single empty line rather than
// with part of the rows.
bool EntryGridRows::Load(SqliteDatabase &db, qint32 caseCode, qint32 ownerCode, ErrorInfo *error) {
    Clear();
    QStringList columns{definition_.rowColumn};
    for (int gridCol = 1; gridCol <= int(definition_.columns.size()); ++gridCol)
        if (isStoredColumn(gridCol)) columns.append(columnAt(gridCol).column);
    const QString order = definition_.orderBy.isEmpty() ? definition_.rowColumn : definition_.orderBy;
    SqliteStatement query = db.cached(QStringLiteral("SELECT %1 FROM %2 WHERE F_LINK_CODE=? AND %3=? ORDER BY %4")
                                           .arg(columns.join(u','), definition_.table, definition_.ownerColumn, order));
    query.bind(caseCode).bind(ownerCode);
    qint64 read = 0;
    while (query.step()) {
        const qint64 line = definition_.keepsRowGaps ? query.integer(0) : ++read;
        if (line < 1) continue;
        while (LineCount() <= line) lines_.push_back(emptyLine());
        Line &values = lines_[size_t(line - 1)];
        // Values start at result column 1, behind the row number, and the index advances only for
        // stored columns, as in the SELECT list.
        int index = 1;
        for (int gridCol = 1; gridCol <= int(definition_.columns.size()); ++gridCol) {
            if (!isStoredColumn(gridCol)) continue;
            values[size_t(gridCol - 1)] = isNumberColumn(gridCol) ? QVariant(query.real(index)) : QVariant(query.text(index));
            ++index;
        }
    }
    if (!query.isValid() || query.failed()) {
        const ErrorInfo failure = db.takeError(query);
        if (error) *error = failure;
        Clear();
        return false;
    }
    return true;
}

// Lists the columns that insert and update share. The key column is left out because each
// statement places the code itself.
QStringList EntryGridRows::writtenColumns() const {
    QStringList columns{QStringLiteral("F_LINK_CODE"), definition_.ownerColumn};
    columns += definition_.alsoOwnerColumns;
    columns.append(definition_.rowColumn);
    for (const auto &fixed : definition_.fixedValues) columns.append(fixed.first);
    for (int gridCol = 1; gridCol <= int(definition_.columns.size()); ++gridCol)
        if (isStoredColumn(gridCol) && columnAt(gridCol).column != definition_.keyColumn) columns.append(columnAt(gridCol).column);
    return columns;
}

// Binds in exactly the order of writtenColumns: case, owner, further owner columns, row number,
// fixed values, grid cells. A change to one method needs the same change in the other. An insert
// binds its code before this call, an update after it.
void EntryGridRows::bindLine(SqliteStatement &statement, qint32 caseCode, qint32 ownerCode, int line) const {
    statement.bind(caseCode).bind(ownerCode);
    for (qsizetype i = 0; i < definition_.alsoOwnerColumns.size(); ++i) statement.bind(ownerCode);
    statement.bind(line);
    for (const auto &fixed : definition_.fixedValues) statement.bind(fixed.second);
    for (int gridCol = 1; gridCol <= int(definition_.columns.size()); ++gridCol)
        if (isStoredColumn(gridCol) && columnAt(gridCol).column != definition_.keyColumn) statement.bind(Value(line, gridCol));
}

// Without a key column the record's rows are deleted and written anew under new codes. No
// transaction is opened here, so the caller's has to cover the delete and the inserts together.
bool EntryGridRows::Save(SqliteDatabase &db, qint32 caseCode, qint32 ownerCode, ErrorInfo *error) {
    if (!definition_.keyColumn.isEmpty()) return saveKeyed(db, caseCode, ownerCode, error);
    auto fail = [&](SqliteStatement &statement) {
        const ErrorInfo failure = db.takeError(statement);
        if (error) *error = failure;
        return false;
    };
    SqliteStatement remove =
        db.cached(QStringLiteral("DELETE FROM %1 WHERE F_LINK_CODE=? AND %2=?").arg(definition_.table, definition_.ownerColumn));
    remove.bind(caseCode).bind(ownerCode);
    if (!remove.exec()) return fail(remove);
    CrashPoint("entry-save:old-lines-deleted");

    const QStringList columns = QStringList{QStringLiteral("F_CODE")} + writtenColumns();
    SqliteStatement insert = db.cached(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                            .arg(definition_.table, columns.join(u','),
                                                 QStringList(columns.size(), QStringLiteral("?")).join(u',')));
    qint32 code = 0;
    // Empty lines between filled ones are written too, so line numbers survive; those after the
    // last filled line are not.
    for (int line = 1; line <= LastDataLine(); ++line) {
        // The code given to the previous line is passed on to get the next one; 0 means that none
        // could be had.
        code = NewCode(db, definition_.table, code);
        if (code == 0) {
            if (error) *error = db.lastError();
            return false;
        }
        insert.reset();
        insert.bind(code);
        bindLine(insert, caseCode, ownerCode, line);
        if (!insert.exec()) return fail(insert);
    }
    return true;
}

// Updates the rows the lines came from and inserts the others, so a row's code stays the same
// across saves. The row number is rewritten each time: a line moved from 3 to 2 keeps its code and
// gets row 2.
bool EntryGridRows::saveKeyed(SqliteDatabase &db, qint32 caseCode, qint32 ownerCode, ErrorInfo *error) {
    auto fail = [&](SqliteStatement &statement) {
        const ErrorInfo failure = db.takeError(statement);
        if (error) *error = failure;
        return false;
    };
    const QString &table = definition_.table;
    const QString &key = definition_.keyColumn;
    const int keyCol = definition_.GridColumnOf(key);
    const QStringList columns = writtenColumns();
    // Only a row of this record is the line's own: a code from elsewhere never moves another row.
    SqliteStatement existing =
        db.cached(QStringLiteral("SELECT 1 FROM %1 WHERE %2=? AND F_LINK_CODE=? AND %3=?").arg(table, key, definition_.ownerColumn));
    // Joining with "=?," and ending in "=?" turns columns A and B into "A=?,B=?"; the code for the
    // WHERE is the last parameter.
    SqliteStatement update = db.cached(QStringLiteral("UPDATE %1 SET %2=? WHERE %3=?").arg(table, columns.join(QStringLiteral("=?,")), key));
    const QStringList inserted = QStringList{key} + columns;
    SqliteStatement insert = db.cached(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                            .arg(table, inserted.join(u','), QStringList(inserted.size(), QStringLiteral("?")).join(u',')));
    qint32 lastNew = 0;
    for (int line = 1; line <= LastDataLine(); ++line) {
        // A line the user left empty is no row.
        if (!HoldsData(line)) continue;
        // A line not yet stored holds 0 here, which skips the lookup and leads to the insert.
        const qint32 code = qint32(Number(line, keyCol));
        bool stored = false;
        if (code > 0) {
            existing.reset();
            existing.bind(code).bind(caseCode).bind(ownerCode);
            stored = existing.step();
            if (existing.failed()) return fail(existing);
            // Ends the lookup before the table is written, so no read stays open on it.
            existing.reset();
        }
        if (stored) {
            update.reset();
            bindLine(update, caseCode, ownerCode, line);
            update.bind(code);
            if (!update.exec()) return fail(update);
            continue;
        }
        // Reached both by lines without a code and by lines whose code is no row of this record;
        // the latter get a new code as well.
        lastNew = NewCode(db, table, lastNew);
        if (lastNew == 0) {
            if (error) *error = db.lastError();
            return false;
        }
        insert.reset();
        insert.bind(lastNew);
        bindLine(insert, caseCode, ownerCode, line);
        if (!insert.exec()) return fail(insert);
        // The next save updates the same row.
        Put(line, keyCol, lastNew);
    }
    return true;
}
