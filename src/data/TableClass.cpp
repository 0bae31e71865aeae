/*
 * Moves single rows between a values array, laid out by a TableDefinition, and an SQLite table or
 * a text file. Values are brought to their column's type on the way in, so writing has little left
 * to convert. layoutFor compares the definition with the columns the file really has and builds
 * the SQL once per schema stamp; the row reads and writes then use only columns present on both
 * sides. The stamp ties this together: after a table is created or altered, schemaChanged must
 * run, or the next access works from an outdated layout.
 */
#include "data/TableClass.h"

#include "data/DbError.h"
#include "foundation/ColumnValue.h"
#include "foundation/MessageSink.h"
#include "foundation/ValueHelpers.h"

#include <QSet>
#include <QStringList>

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <tuple>

namespace {

const QString kCode = QStringLiteral("F_CODE");

QString quoted(const QString &name) { return u'"' + name + u'"'; }

// A value held in a column of the given type (code as in TableDefinition::typeCodes, name as
// ColumnValue knows it).
QVariant normalised(int code, const QString &type, const QVariant &value) {
    // Text columns leave before the checks for blanks: a text of three spaces stays as it is, and
    // a null becomes a null QString instead of a null QVariant.
    if (code == 10 || code == 12) return value.isNull() ? QString() : value.toString();
    if (value.isNull() || !value.isValid()) return ColumnValue::emptyValue(type);
    if (value.typeId() == QMetaType::QString) {
        QString text = value.toString();
        // For the other types a text of blanks counts as no value. A text with content is left to
        // ColumnValue::fromText, and its result does not pass through the rounding and range
        // checks below.
        if (text.trimmed().isEmpty()) return ColumnValue::emptyValue(type);
        return ColumnValue::fromText(type, text);
    }
    // Any number but 0 is true, so both the -1 that bindRow writes and a 1 from elsewhere read as
    // true.
    if (code == 1) return ColumnValue::toNumber(value) != 0;
    const double number = ColumnValue::toNumber(value);
    switch (code) {
    case 2:
    case 3:
    case 4: {
        // The range is checked after rounding and before the cast: 2147483647.2 rounds to
        // 2147483647 and is kept, while 2147483648 gives 0. Byte and Integer columns share the
        // 32-bit range, so 40000 in an Integer column stays 40000.
        const double rounded = RoundHalfEven(number);
        if (rounded < std::numeric_limits<qint32>::min() || rounded > std::numeric_limits<qint32>::max()) return 0;
        return static_cast<qint32>(rounded);
    }
    // Currency keeps four decimals: 1.23456 becomes 12345.6, rounds to 12346 and is held as
    // 1.2346.
    case 5: return std::round(number * 10000.0) / 10000.0;
    // The trip through float drops the digits a Single cannot hold, so a value compares equal
    // before and after it has been stored.
    case 6: return static_cast<double>(static_cast<float>(number));
    default: return number;
    }
}

// These numbers are what the switches in normalised and SqlTypeOf and the range test in columnSql
// go by, so they change together. A name not listed here gives 0, which SqlTypeOf stores as TEXT.
int typeCode(const QString &type) {
    static const QHash<QString, int> codes = {
        {QStringLiteral("Boolean"), 1}, {QStringLiteral("Byte"), 2},     {QStringLiteral("Integer"), 3},
        {QStringLiteral("Long"), 4},    {QStringLiteral("Currency"), 5}, {QStringLiteral("Single"), 6},
        {QStringLiteral("Double"), 7},  {QStringLiteral("Date"), 8},     {QStringLiteral("String"), 10},
        {QStringLiteral("Memo"), 12},
    };
    return codes.value(type, 0);
}

QString columnSql(const ColumnDefinition &column) {
    const QString type = QString::fromLatin1(column.type);
    const QString name = QString::fromLatin1(column.name);
    // INTEGER PRIMARY KEY makes the code SQLite's own row id, so looking up a row by code needs no
    // further index. The upsert's ON CONFLICT(F_CODE) also depends on this key being unique.
    if (name == kCode) return quoted(name) + QStringLiteral(" INTEGER PRIMARY KEY");
    QString sql = quoted(name) + u' ' + TableClass::SqlTypeOf(type);
    const int code = typeCode(type);
    // The range covers Integer, Long, Currency, Single and Double. Boolean, Byte, Date and the
    // text types get no default and are NULL where an insert leaves them out. SynchroTable uses
    // the same text, so a number column added to a filled table reads as 0 in its old rows.
    if (code >= 3 && code <= 7) sql += QStringLiteral(" DEFAULT 0");  // numbers start at 0
    return sql;
}

}  // namespace

// Only the address of the definition is kept, so it must outlive this row and the copies made from
// it. values_ gets its full size here because Clear assigns to existing slots.
TableClass::TableClass(const TableDefinition &definition)
    : definition_(&definition), tableName_(QString::fromLatin1(definition.tableName)),
      values_(definition.columns.size()) {
    TableClass::Clear();
}

TableClass::~TableClass() = default;

// A copy takes the values but neither the layout nor the text file. It finds its layout through
// the shared map on first use and opens a text file of its own when it needs one.
TableClass::TableClass(const TableClass &other)
    : TextRecordRow(other), definition_(other.definition_), tableName_(other.tableName_), values_(other.values_) {}

// The target's own layout_ and text file stay with it, whereas move assignment replaces both with
// those of the source.
TableClass &TableClass::operator=(const TableClass &other) {
    if (this != &other) {
        definition_ = other.definition_;
        tableName_ = other.tableName_;
        values_ = other.values_;
    }
    return *this;
}

// The source keeps its definition but gives up its values, so afterwards it is fit only for being
// assigned to or destroyed.
TableClass::TableClass(TableClass &&other) noexcept
    : TextRecordRow(other), layout_(std::move(other.layout_)), definition_(other.definition_),
      tableName_(std::move(other.tableName_)), values_(std::move(other.values_)), textFile_(std::move(other.textFile_)) {}

TableClass &TableClass::operator=(TableClass &&other) noexcept {
    if (this != &other) {
        layout_ = std::move(other.layout_);
        definition_ = other.definition_;
        tableName_ = std::move(other.tableName_);
        values_ = std::move(other.values_);
        textFile_ = std::move(other.textFile_);
    }
    return *this;
}

// The definition answers 0 for an unknown name; this turns it into one past the last column, 13
// for a table of 12, so the result still names no column.
int TableClass::ColIndex(const QString &name) const {
    int index = definition_->indexOf(name);
    return index == 0 ? ItemCount() + 1 : index;
}

QString TableClass::ColName(int column) const {
    return CheckIndex(column) ? QString::fromLatin1(definition_->columns[column - 1].name) : QString();
}

QString TableClass::ColTitle(int column) const {
    return CheckIndex(column) ? QString::fromUtf8(definition_->columns[column - 1].title) : QString();
}

QString TableClass::ColType(int column) const { return CheckIndex(column) ? definition_->typeNames[column - 1] : QString(); }

int TableClass::ColTypeDB(int column) const { return typeCode(ColType(column)); }

int TableClass::FieldLength(int column) const { return CheckIndex(column) ? definition_->columns[column - 1].length : 0; }

int TableClass::FieldDBLength(int column) const {
    return CheckIndex(column) ? definition_->columns[column - 1].dbLength : 0;
}

// A null result means either that the column number is out of range or that the column has no
// default text. An empty default text is a different case and goes through fromText.
QVariant TableClass::DefaultValue(int column) const {
    if (!CheckIndex(column) || !definition_->columns[column - 1].defaultText) return QVariant();
    return ColumnValue::fromText(ColType(column), QString::fromUtf8(definition_->columns[column - 1].defaultText));
}

QVariant TableClass::COLDATA(int column) const { return CheckIndex(column) ? values_[column - 1] : QVariant(); }

// A column number out of range is ignored without a sign to the caller. Otherwise the value is
// converted here, which lets bindRow bind what it finds.
void TableClass::SetCOLDATA(int column, const QVariant &value) {
    if (CheckIndex(column))
        values_[column - 1] = normalised(definition_->typeCodes[column - 1], definition_->typeNames[column - 1], value);
}

qint32 TableClass::Long(const QString &name) const { return static_cast<qint32>(ToNumber(COLDATA(name))); }

double TableClass::Number(const QString &name) const { return ToNumber(COLDATA(name)); }

QString TableClass::Text(const QString &name) const { return COLDATA(name).toString(); }

void TableClass::Clear() {
    for (int column = 1; column <= ItemCount(); ++column) {
        const ColumnDefinition &definition = definition_->columns[column - 1];
        // Definitions with layout 2 start from the default text, the others from the start text. A
        // column without the text in question starts at its type's empty value, not at a null
        // QVariant.
        const char *start = definition_->layout == 2 ? definition.defaultText : definition.startText;
        values_[column - 1] = start ? ColumnValue::fromText(ColType(column), QString::fromUtf8(start))
                                    : ColumnValue::emptyValue(ColType(column));
    }
}

QStringList TableClass::StoredColumns(SqliteDatabase &db) const {
    QStringList result;
    for (int column : layoutFor(db).columns) result.append(QString::fromLatin1(definition_->columns[column - 1].name));
    return result;
}

// The reference points into the object layout_ holds, so it is good only until a later call on the
// same row replaces layout_. A layout that recorded a failure is not reused: the next call reads
// the schema again, so a lock that has gone does not keep the table unreadable.
const TableClass::StoredLayout &TableClass::layoutFor(SqliteDatabase &db) const {
    if (layout_ && !layout_->failure.isError() && layout_->stamp == db.schemaStamp() && layout_->table == tableName_)
        return *layout_;
    // Stamps are unique over all connections, so a key never meets the layout of another schema.
    using Key = std::tuple<const TableDefinition *, QString, quint64>;
    // Rows of one table share a layout through this map, so a list of a thousand rows does not
    // read the schema a thousand times. A table found missing is remembered too, until the stamp
    // changes.
    static std::map<Key, std::shared_ptr<const StoredLayout>> shared;
    const Key key{definition_, tableName_, db.schemaStamp()};
    if (const auto found = shared.find(key); found != shared.end()) {
        layout_ = found->second;
        return *layout_;
    }
    StoredLayout layout;
    layout.stamp = db.schemaStamp();
    layout.table = tableName_;
    if (!tableName_.isEmpty()) {
        // A failed read must not pass for a missing table, nor be remembered as one.
        SqliteStatement probe = db.prepare(QStringLiteral("SELECT 1 FROM sqlite_master WHERE type='table' AND name=?"));
        probe.bind(tableName_);
        layout.exists = probe.step();
        if (!probe.isValid() || probe.failed()) layout.failure = db.takeError(probe);
    }
    layout.emptyValues.reserve(definition_->columns.size());
    for (const ColumnDefinition &column : definition_->columns)
        layout.emptyValues.push_back(ColumnValue::emptyValue(QString::fromLatin1(column.type)));
    if (layout.exists) {
        // An empty column list alone does not say whether the read failed. With the old error
        // cleared first, an error seen afterwards must come from columnsOf.
        db.clearError();
        const QStringList &present = db.columnsOf(tableName_);
        if (present.isEmpty() && db.lastError().isError()) layout.failure = db.lastError();
        const QSet<QString> presentSet(present.begin(), present.end());
        QStringList names, marks, sets, upserts;
        // The lists grow in step, so position i stands for the same column in the column list, the
        // marks, the SET terms and layout.columns. bindRow and readRow go by position and rely on
        // this. Columns the file lacks are passed over, which keeps older files readable.
        for (int column = 1; column <= ItemCount(); ++column) {
            const QString name = QString::fromLatin1(definition_->columns[column - 1].name);
            if (!presentSet.contains(name)) continue;
            layout.columns.push_back(column);
            names.append(name);
            marks.append(QStringLiteral("?"));
            sets.append(name + QStringLiteral("=?"));
            // The code is what the conflict is about and is equal on both sides already, so it is
            // left out of the update.
            if (name != kCode) upserts.append(name + QStringLiteral("=excluded.") + name);
        }
        const QString table = quoted(tableName_);
        layout.columnList = names.join(u',');
        layout.selectByCode = QStringLiteral("SELECT %1 FROM %2 WHERE F_CODE=?").arg(layout.columnList, table);
        // Rows may share a second key; the order and the limit make the one with the lowest code
        // the answer.
        if (!definition_->secondKey.empty())
            layout.selectBySecond =
                QStringLiteral("SELECT %1 FROM %2 WHERE %3 ORDER BY F_CODE LIMIT 1").arg(layout.columnList, table, secondKeyWhere());
        layout.insert = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(table, layout.columnList, marks.join(u','));
        // With F_CODE and F_NAME stored, the tail reads "ON CONFLICT(F_CODE) DO UPDATE SET
        // F_NAME=excluded.F_NAME". The existing row is changed in place and not replaced, so
        // columns in the file that the definition does not know keep their contents. A table
        // holding only F_CODE has nothing to set, hence DO NOTHING.
        layout.upsert = layout.insert + (upserts.isEmpty() ? QStringLiteral(" ON CONFLICT(F_CODE) DO NOTHING")
                                                           : QStringLiteral(" ON CONFLICT(F_CODE) DO UPDATE SET ") + upserts.join(u','));
        // The SET terms include F_CODE, so the statement has one mark more than the row has
        // columns, and the code to look for is bound last.
        layout.updateByCode = QStringLiteral("UPDATE %1 SET %2 WHERE F_CODE=?").arg(table, sets.join(u','));
    }
    // This has to be read before the layout is moved from below.
    const bool keep = !layout.failure.isError();
    // Layouts of closed connections are never asked for again: start afresh now and then.
    if (shared.size() >= 256) shared.clear();
    // Rows share ownership of their layout, so clearing the map does not pull it away from a row
    // still using it.
    layout_ = std::make_shared<const StoredLayout>(std::move(layout));
    if (keep) shared.emplace(key, layout_);
    return *layout_;
}

void TableClass::bindRow(SqliteStatement &statement, const StoredLayout &layout) const {
    // Held values are already of their column's type; only a Boolean changes form.
    for (int column : layout.columns) {
        const QVariant &value = values_[column - 1];
        // True is stored as -1. StorageValue does the same for search values, and the two must
        // agree or a search for true finds nothing.
        if (value.typeId() == QMetaType::Bool) statement.bind(value.toBool() ? -1 : 0);
        else statement.bind(value);
    }
}

void TableClass::readRow(const SqliteStatement &statement, const StoredLayout &layout) {
    // Each column is fetched once: this runs for every column of every row a list reads.
    const int count = static_cast<int>(layout.columns.size());
    for (int i = 0; i < count; ++i) {
        const std::size_t at = static_cast<std::size_t>(layout.columns[static_cast<std::size_t>(i)]) - 1;
        QVariant &target = values_[at];
        const int code = definition_->typeCodes[at];
        if (code == 10 || code == 12) {
            target = statement.text(i);  // NULL reads as the null text, the column's empty value
            continue;
        }
        QVariant stored = statement.value(i);
        const int storedType = stored.typeId();
        if (storedType == QMetaType::UnknownType) {
            // A stored NULL becomes the type's empty value, prepared once in the layout, so a row
            // read from the file does not hold a null QVariant for it.
            target = layout.emptyValues[at];
        } else if ((code == 2 || code == 3 || code == 4) && storedType == QMetaType::LongLong) {
            // The check comes before the narrowing: a stored 3000000000 reads as 0, the same
            // result normalised gives, and not as a wrapped negative number.
            const qlonglong number = stored.value<qlonglong>();
            target = number >= std::numeric_limits<qint32>::min() && number <= std::numeric_limits<qint32>::max()
                         ? QVariant(static_cast<qint32>(number))
                         : QVariant(0);
        } else if ((code == 7 || code == 8) && storedType == QMetaType::Double) {
            target = std::move(stored);
        } else {
            // What remains takes the slower path: Booleans, Currency and Single with their
            // rounding, and values whose stored type does not fit the column, such as text in a
            // number column.
            target = normalised(code, definition_->typeNames[at], stored);
        }
    }
}

// Matches by column name where readRow goes by position, so it suits a query whose columns stand
// in another order. Result columns unknown to the definition are skipped, and columns the query
// does not return keep their present values. The statement must already stand on a row.
bool TableClass::RsToObj(const SqliteStatement &statement) {
    for (int i = 0; i < statement.columnCount(); ++i) {
        int column = definition_->indexOf(statement.columnName(i));
        if (column == 0) continue;
        const QString &type = definition_->typeNames[column - 1];
        values_[column - 1] =
            statement.isNull(i) ? ColumnValue::emptyValue(type) : normalised(definition_->typeCodes[column - 1], type, statement.value(i));
    }
    return true;
}

QString TableClass::SqlTypeOf(const QString &typeName) {
    switch (typeCode(typeName)) {
    case 1:
    case 2:
    case 3:
    case 4: return QStringLiteral("INTEGER");
    case 5:
    case 6:
    case 7:
    case 8: return QStringLiteral("REAL");
    default: return QStringLiteral("TEXT");
    }
}

// Gives a search value the form the column's values have in the file. A Currency key of 1.23456 is
// looked for as 1.2346, since that is what a row holding it would have stored.
QVariant TableClass::StorageValue(const QString &typeName, const QVariant &value) {
    QVariant held = normalised(typeCode(typeName), typeName, value);
    if (typeName == QLatin1String("Boolean")) return held.toBool() ? -1 : 0;
    return held;
}

// Two key columns A and B give "A"=? AND "B"=?. bindSecondKey walks the same list in the same
// order, and marks added by a caller must follow these.
QString TableClass::secondKeyWhere() const {
    QStringList terms;
    for (const char *column : definition_->secondKey) terms.append(quoted(QString::fromLatin1(column)) + QStringLiteral("=?"));
    return terms.join(QStringLiteral(" AND "));
}

// The key columns must belong to the definition, because the index is used without a check. The
// values come from the row itself, so a caller sets the key columns before searching.
void TableClass::bindSecondKey(SqliteStatement &statement) const {
    for (const char *column : definition_->secondKey) {
        const int index = definition_->indexOf(QString::fromLatin1(column));
        statement.bind(StorageValue(ColType(index), values_[index - 1]));
    }
}

// False without an error means that no row matched; the error is filled in only when the statement
// could not be prepared or broke off. Either way the values held so far are untouched.
bool TableClass::readOne(SqliteDatabase &db, SqliteStatement &query, const StoredLayout &layout, ErrorInfo *error) {
    if (query.step()) {
        readRow(query, layout);
        return true;
    }
    if (!query.isValid() || query.failed()) {
        const ErrorInfo failure = db.takeError(query);
        if (error) *error = failure;
    }
    return false;
}

bool TableClass::ReadPrimary(SqliteDatabase &db, ErrorInfo *error) {
    // Clearing first lets the caller tell "not found" from "could not be read" after a false
    // result, even when the same ErrorInfo is used again.
    if (error) *error = ErrorInfo();
    if (!offers(TableMembers::kReadPrimary)) return false;
    const StoredLayout &layout = layoutFor(db);
    if (!layout.exists) {
        // This carries an error only if the look into the schema failed; for a table that is
        // simply not there it stays empty.
        if (error) *error = layout.failure;
        return false;
    }
    SqliteStatement query = db.cached(layout.selectByCode);
    query.bind(Code());
    return readOne(db, query, layout, error);
}

bool TableClass::ReadSecond(SqliteDatabase &db, ErrorInfo *error) {
    if (error) *error = ErrorInfo();
    if (!offers(TableMembers::kReadSecond) || definition_->secondKey.empty()) return false;
    const StoredLayout &layout = layoutFor(db);
    if (!layout.exists) {
        if (error) *error = layout.failure;
        return false;
    }
    SqliteStatement query = db.cached(layout.selectBySecond);
    bindSecondKey(query);
    return readOne(db, query, layout, error);
}

// Returns null when the query cannot be made, otherwise the layout whose column order the query
// follows. That layout belongs to this row, so the row must stay alive and keep its layout while
// the results are read.
const TableClass::StoredLayout *TableClass::prepareWhere(SqliteDatabase &db, const QString &column, const QVariant &value,
                                                       const QStringList &orderBy, SqliteStatement &query) const {
    if (!offers(TableMembers::kReadPrimary)) return nullptr;  // a class that reads no row by code reads no list either
    const StoredLayout &layout = layoutFor(db);
    if (!layout.exists) return nullptr;
    const auto stored = [&layout](int index) {
        return std::find(layout.columns.begin(), layout.columns.end(), index) != layout.columns.end();
    };
    const int where = definition_->indexOf(column);
    if (where == 0 || !stored(where)) return nullptr;
    // Names reach the SQL only as the definition spells them.
    QStringList order;
    // A sort column unknown to the definition refuses the whole read, while one that is defined
    // but absent from this file is just left out of the order.
    for (const QString &name : orderBy) {
        const int index = definition_->indexOf(name);
        if (index == 0) return nullptr;
        if (stored(index)) order.append(quoted(ColName(index)));
    }
    if (!orderBy.contains(kCode)) order.append(kCode);  // rows that tie keep one order
    query = db.cached(QStringLiteral("SELECT %1 FROM %2 WHERE %3=? ORDER BY %4")
                          .arg(layout.columnList, quoted(tableName_), quoted(ColName(where)), order.join(u',')));
    if (!query.isValid()) return nullptr;
    query.bind(StorageValue(ColType(where), value));
    return &layout;
}

// The result is complete or empty: a read that breaks off halfway discards the rows collected so
// far and leaves the cause in the database's lastError. True with no rows means that nothing
// matched.
bool TableClass::ReadWhere(SqliteDatabase &db, const TableClass &prototype, const QString &column, const QVariant &value,
                           const QStringList &orderBy, std::vector<TableClass> &rows) {
    rows.clear();
    SqliteStatement query;
    const StoredLayout *layout = prototype.prepareWhere(db, column, value, orderBy, query);
    if (!layout) return false;
    // The connection keeps one statement per SQL text. A second read with the same columns and
    // order started inside this loop would reset this one and disturb the iteration.
    while (query.step()) {
        // Starting from a copy of the prototype gives columns missing from the file the
        // prototype's values.
        rows.push_back(prototype);
        rows.back().readRow(query, *layout);
    }
    if (!query.failed()) return true;
    db.takeError(query);
    rows.clear();
    return false;
}

// Inserts the row, or updates the row whose code is whereCode with every stored column.
bool TableClass::writeRow(SqliteDatabase &db, qint64 whereCode, bool insert) {
    const StoredLayout &layout = layoutFor(db);
    if (!layout.exists || layout.columns.empty()) return false;
    // The insert form has no mark for whereCode and ignores it, so UpdateSecond can pass 0. The
    // update form also returns true when no row has that code; a caller that cares must look at
    // changes().
    SqliteStatement statement = db.cached(insert ? layout.insert : layout.updateByCode);
    if (!statement.isValid()) return false;
    bindRow(statement, layout);
    if (!insert) statement.bind(whereCode);
    if (!statement.exec()) {
        db.takeError(statement);
        return false;
    }
    return true;
}

// Needs no search beforehand: the upsert inserts the row or, if its code is taken, updates the one
// there in the same statement.
bool TableClass::UpdatePrimary(SqliteDatabase &db) {
    if (!offers(TableMembers::kUpdatePrimary)) return false;
    const StoredLayout &layout = layoutFor(db);
    if (!layout.exists || layout.columns.empty()) return false;
    SqliteStatement statement = db.cached(layout.upsert);
    if (!statement.isValid()) return false;
    bindRow(statement, layout);
    if (!statement.exec()) {
        db.takeError(statement);
        return false;
    }
    return true;
}

bool TableClass::UpdateSecond(SqliteDatabase &db) {
    if (!offers(TableMembers::kUpdateSecond) || definition_->secondKey.empty() || !db.tableExists(tableName_)) return false;
    SqliteStatement find = db.cached(
        QStringLiteral("SELECT F_CODE FROM %1 WHERE %2 ORDER BY F_CODE LIMIT 1").arg(quoted(tableName_), secondKeyWhere()));
    bindSecondKey(find);
    if (find.step()) {
        const qint64 found = find.integer(0);
        // Ends the pending read before the write, since a statement left standing on a row keeps
        // its read transaction open.
        find.reset();
        // The found record keeps its code: renumbering it would cut it from the rows below it.
        SetCode(static_cast<qint32>(found));
        return writeRow(db, found, false);
    }
    // A search that failed must not count as "no such record", or a locked file would lead to a
    // second record with the same key.
    if (find.failed()) return false;
    find.reset();
    // The row's previous code is overwritten. In an empty table MaxCode gives 0, so the first
    // record gets 1.
    SetCode(MaxCode(db, tableName_) + 1);
    return writeRow(db, 0, true);
}

bool TableClass::UpdateRec(SqliteDatabase &db) {
    if (!offers(TableMembers::kUpdateRec) || !db.tableExists(tableName_)) return false;
    if (!writeRow(db, Code(), false)) return false;
    // An update that matches no row still succeeds in SQLite, so the count decides: 0 means that
    // the code is not in the table. Nothing may run on the connection between the write and this
    // call.
    return db.changes() > 0;
}

// True says that the statement ran, not that a row was there to delete.
bool TableClass::DeletePrimary(SqliteDatabase &db) {
    if (!offers(TableMembers::kDeletePrimary) || !db.tableExists(tableName_)) return false;
    SqliteStatement statement = db.cached(QStringLiteral("DELETE FROM %1 WHERE F_CODE=?").arg(quoted(tableName_)));
    statement.bind(Code());
    return statement.exec();
}

// Removes all rows with this second key, whereas ReadSecond and UpdateSecond deal only with the
// one of lowest code.
bool TableClass::DeleteSecond(SqliteDatabase &db) {
    if (!offers(TableMembers::kDeleteSecond) || definition_->secondKey.empty() || !db.tableExists(tableName_)) return false;
    SqliteStatement statement =
        db.cached(QStringLiteral("DELETE FROM %1 WHERE %2").arg(quoted(tableName_), secondKeyWhere()));
    bindSecondKey(statement);
    return statement.exec();
}

// Asks whether a different record already has this second key. The row's own code is excluded, so
// a record saved as 7 does not collide with itself when it is checked again.
bool TableClass::CheckSonzai(SqliteDatabase &db) {
    if (!offers(TableMembers::kCheckSonzai) || definition_->secondKey.empty() || !db.tableExists(tableName_)) return false;
    SqliteStatement query = db.cached(
        QStringLiteral("SELECT 1 FROM %1 WHERE %2 AND F_CODE<>? LIMIT 1").arg(quoted(tableName_), secondKeyWhere()));
    bindSecondKey(query);
    query.bind(Code());
    return query.step();
}

bool TableClass::ReadOldCode(SqliteDatabase &db) {
    const QString oldCode = QStringLiteral("F_OLD_CODE");
    // The column has to be in the definition and in the file. A missing table is covered as well,
    // because its column list is empty.
    if (!offers(TableMembers::kReadOldCode) || !CheckIndex(oldCode) || !db.hasColumn(tableName_, oldCode)) return false;
    SqliteStatement query = db.cached(QStringLiteral("SELECT %1 FROM %2 WHERE F_OLD_CODE=? ORDER BY F_CODE LIMIT 1")
                                          .arg(layoutFor(db).columnList, quoted(tableName_)));
    const int index = ColIndex(oldCode);
    query.bind(StorageValue(ColType(index), values_[index - 1]));
    if (!query.step()) return false;
    return RsToObj(query);
}

bool TableClass::CreateTable(SqliteDatabase &db) {
    if (tableName_.isEmpty()) return false;
    // An existing table gives false, so a caller cannot read false as a failed creation without
    // looking further.
    if (db.tableExists(tableName_)) return false;
    QStringList columns;
    for (const ColumnDefinition &column : definition_->columns) columns.append(columnSql(column));
    bool ok = db.exec(QStringLiteral("CREATE TABLE %1 (%2)").arg(quoted(tableName_), columns.join(u',')));
    // The index speeds up the second-key searches but is not unique, so it does not keep duplicate
    // keys out.
    if (ok && !definition_->secondKey.empty()) {
        QStringList keys;
        for (const char *column : definition_->secondKey) keys.append(quoted(QString::fromLatin1(column)));
        ok = db.exec(QStringLiteral("CREATE INDEX IF NOT EXISTS %1 ON %2 (%3)")
                         .arg(quoted(tableName_ + QStringLiteral("_SecondKey")), quoted(tableName_), keys.join(u',')));
    }
    for (const IndexDefinition &index : definition_->extraIndexes) {
        // The first failure stops the rest. The steps share no transaction here, so what was
        // created before stays unless the caller has one open and rolls it back.
        if (!ok) break;
        QStringList keys;
        for (const char *column : index.columns) keys.append(quoted(QString::fromLatin1(column)));
        ok = db.exec(QStringLiteral("CREATE INDEX IF NOT EXISTS %1 ON %2 (%3)")
                         .arg(quoted(tableName_ + u'_' + QString::fromLatin1(index.name)), quoted(tableName_), keys.join(u',')));
    }
    // Runs after a failure too, since the table may exist even though one of its indexes does not.
    // Without it, layouts that remember the table as missing would stay in use.
    db.schemaChanged();
    return ok;
}

// Only adds columns: surplus ones stay, and existing types are not compared. SQLite refuses to add
// a PRIMARY KEY column, so a table without F_CODE remains without it.
bool TableClass::SynchroTable(SqliteDatabase &db) {
    if (!db.tableExists(tableName_)) {
        ReportError({DbError::kGeneral + 1, QStringLiteral("テーブル %1 が見つかりません。").arg(tableName_)});
        return false;
    }
    const QStringList present = db.columnsOf(tableName_);
    for (const ColumnDefinition &column : definition_->columns) {
        const QString name = QString::fromLatin1(column.name);
        if (present.contains(name)) continue;
        // A column that cannot be added is skipped; the others still are.
        db.exec(QStringLiteral("ALTER TABLE %1 ADD COLUMN %2").arg(quoted(tableName_), columnSql(column)));
    }
    db.schemaChanged();
    return true;
}

// The text file object is made on first use, so rows that only deal with the database do not carry
// one.
ClsTextFile &TableClass::textFile() {
    if (!textFile_) textFile_ = std::make_unique<ClsTextFile>();
    return *textFile_;
}

bool TableClass::ReadOpenText(const QString &path) { return textFile().ReadOpenText(path); }
bool TableClass::WriteOpenText(const QString &path, bool overwrite) { return textFile().WriteOpenText(path, overwrite); }
// Closing, the end test and the error text do not create the object: a row that has used no text
// file counts as closed, at its end and without error.
bool TableClass::CloseText() { return textFile_ ? textFile_->CloseText() : true; }
bool TableClass::EOFText() const { return textFile_ ? textFile_->EOFText() : true; }
int TableClass::FileRead() { return textFile().FileRead(*this); }
int TableClass::FileReadEx(bool skip) { return textFile().FileReadEx(*this, skip); }
bool TableClass::FileWrite() { return textFile().FileWrite(*this); }
QString TableClass::TextFileError() const { return textFile_ ? textFile_->LastError() : QString(); }

qint32 MaxCode(SqliteDatabase &db, const QString &table) {
    if (!db.tableExists(table)) return 0;
    SqliteStatement query = db.cached(QStringLiteral("SELECT MAX(F_CODE) FROM %1").arg(quoted(table)));
    // MAX over an empty table still returns one row, holding NULL, so the null test is what yields
    // 0 there.
    if (!query.step() || query.isNull(0)) return 0;
    return static_cast<qint32>(query.integer(0));
}

// Finds a free code but does not reserve it: until a row is inserted, the same call gives the same
// code. A caller numbering several rows passes the last code it received, and the search then goes
// on from there without asking for the maximum.
qint32 NewCode(SqliteDatabase &db, const QString &table, qint32 lastCode) {
    qint64 code = lastCode != 0 ? qint64(lastCode) + 1 : qint64(MaxCode(db, table)) + 1;
    SqliteStatement probe = db.cached(QStringLiteral("SELECT 1 FROM %1 WHERE F_CODE=?").arg(quoted(table)));
    for (qint64 tries = 0; tries < std::numeric_limits<qint32>::max(); ++tries) {
        // The 64-bit counter can step past the limit: after 2147483647 comes 2147483648, which
        // turns into 1, and the search goes on through the gaps left by deleted rows.
        if (code > std::numeric_limits<qint32>::max()) code = 1;
        // SQLite accepts no new binding on a statement that has been stepped until it is reset.
        probe.reset();
        probe.bind(code);
        if (!probe.step()) return static_cast<qint32>(code);
        ++code;
    }
    // 0 stands for "no free code", so it must not be used as the code of a new row.
    return 0;
}
