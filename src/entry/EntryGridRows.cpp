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

bool IsEmptyValue(const EntryGridColumn &column, const QVariant &value) {
    if (HoldsNumber(column.kind)) return value.toDouble() == 0;
    return value.toString().isEmpty();
}

}  // namespace

EntryGridRows::EntryGridRows(const EntryGridDefinition &definition) : definition_(definition) { Clear(); }

bool EntryGridRows::isValueColumn(int gridCol) const {
    return gridCol >= 1 && gridCol <= int(definition_.columns.size()) && !HoldsNothing(columnAt(gridCol).kind);
}

bool EntryGridRows::isStoredColumn(int gridCol) const {
    return isValueColumn(gridCol) && !columnAt(gridCol).column.isEmpty() && columnAt(gridCol).kind != EntryGridCellKind::Shown;
}

bool EntryGridRows::isNumberColumn(int gridCol) const { return HoldsNumber(columnAt(gridCol).kind); }

QVariant EntryGridRows::typed(int gridCol, const QVariant &value) const {
    if (!isNumberColumn(gridCol)) return value.toString();
    // Nothing that is not a finite number reaches a cell or the database.
    const double number = value.toDouble();
    return std::isfinite(number) ? number : 0.0;
}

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

bool EntryGridRows::Load(SqliteDatabase &db, qint32 caseCode, qint32 ownerCode, ErrorInfo *error) {
    Clear();
    QStringList columns{definition_.rowColumn};
    for (int gridCol = 1; gridCol <= int(definition_.columns.size()); ++gridCol)
        if (isStoredColumn(gridCol)) columns.append(columnAt(gridCol).column);
    SqliteStatement query = db.cached(QStringLiteral("SELECT %1 FROM %2 WHERE F_LINK_CODE=? AND %3=? ORDER BY %4")
                                           .arg(columns.join(u','), definition_.table, definition_.ownerColumn,
                                                definition_.rowColumn));
    query.bind(caseCode).bind(ownerCode);
    qint64 read = 0;
    while (query.step()) {
        const qint64 line = definition_.keepsRowGaps ? query.integer(0) : ++read;
        if (line < 1) continue;
        while (LineCount() <= line) lines_.push_back(emptyLine());
        Line &values = lines_[size_t(line - 1)];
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

bool EntryGridRows::Save(SqliteDatabase &db, qint32 caseCode, qint32 ownerCode, ErrorInfo *error) const {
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

    QStringList columns{QStringLiteral("F_CODE"), QStringLiteral("F_LINK_CODE"), definition_.ownerColumn, definition_.rowColumn};
    for (int gridCol = 1; gridCol <= int(definition_.columns.size()); ++gridCol)
        if (isStoredColumn(gridCol)) columns.append(columnAt(gridCol).column);
    SqliteStatement insert = db.cached(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                            .arg(definition_.table, columns.join(u','),
                                                 QStringList(columns.size(), QStringLiteral("?")).join(u',')));
    qint32 code = 0;
    for (int line = 1; line <= LastDataLine(); ++line) {
        code = NewCode(db, definition_.table, code);
        if (code == 0) {
            if (error) *error = db.lastError();
            return false;
        }
        insert.reset();
        insert.bind(code).bind(caseCode).bind(ownerCode).bind(line);
        for (int gridCol = 1; gridCol <= int(definition_.columns.size()); ++gridCol)
            if (isStoredColumn(gridCol)) insert.bind(Value(line, gridCol));
        if (!insert.exec()) return fail(insert);
    }
    return true;
}
