/*
 * Resolves a master named by catalogue number, key or table name to its catalogue entry, and reads
 * or extends that master's table with SQL built from the entry. The lookups go through GetIndex
 * and entry(), so an unknown name ends as an empty text or 0, and the database routines then
 * return empty before preparing a statement. The readers sort by F_CODE and treat a failed read
 * like an empty master. AddMst is the one routine here that writes: it checks the values, looks
 * for an equal row, then appends.
 */
#include "masters/clsMstInfo.h"

#include "data/SqliteDatabase.h"
#include "data/TableClasses.h"
#include "foundation/Cp932.h"
#include "masters/MasterCatalogueEntries.h"

#include <algorithm>

namespace {

constexpr int kMstColumns = 10;  // F_COL1 .. F_COL10 of every master table
const QString kEraTable = QStringLiteral("T_WAREKI");

// Column numbers are pasted into the SQL text as names, which cannot be bound as parameters, so
// each caller checks the range first.
bool isColumn(int column) { return column >= 1 && column <= kMstColumns; }

QString colName(int column) { return QStringLiteral("F_COL%1").arg(column); }

QString quoted(const QString &name) { return u'"' + name + u'"'; }

}  // namespace

clsMstInfo::clsMstInfo() { load(MasterCatalogueEntries()); }

// The position in entries_ plus 1 is the catalogue number, so the order of the given entries must
// be kept. Pointers from entry() are no longer valid after this.
void clsMstInfo::load(const std::vector<MasterCatalogueEntry> &entries) {
    entries_.clear();
    entries_.reserve(entries.size());
    for (const MasterCatalogueEntry &e : entries)
        entries_.push_back({QString::fromUtf8(e.key), QString::fromUtf8(e.tableName), e.kbnMstCode, e.cols,
                            QString::fromUtf8(e.colTitle), QString::fromUtf8(e.colLength)});
}

void clsMstInfo::SetMstInfo_Hyoka() { load(HyokaCatalogueEntries()); }

// A string is always looked up as a name, even one made of digits; other variants are converted to
// a number. That number is not checked against Count() here, which entry() does, so direct callers
// must expect an index outside the catalogue.
int clsMstInfo::GetIndex(const QVariant &vIndexOrKey) const {
    if (!vIndexOrKey.isValid()) return 0;
    if (vIndexOrKey.typeId() == QMetaType::QString) {
        const QString name = vIndexOrKey.toString();
        if (name.isEmpty()) return 0;  // entries without a table must not match
        for (std::size_t i = 0; i < entries_.size(); ++i)
            if (entries_[i].key == name || entries_[i].tableName == name) return static_cast<int>(i) + 1;
        return 0;
    }
    bool ok = false;
    const int index = vIndexOrKey.toInt(&ok);
    return ok ? index : 0;
}

// Catalogue numbers start at 1 and the vector at 0: number 1 is entries_[0], while 0 and anything
// above Count() give null.
const clsMstInfo::Entry *clsMstInfo::entry(const QVariant &vIndexOrKey) const {
    const int index = GetIndex(vIndexOrKey);
    return index >= 1 && index <= Count() ? &entries_[static_cast<std::size_t>(index - 1)] : nullptr;
}

QString clsMstInfo::Key(const QVariant &vIndexOrKey) const {
    const Entry *e = entry(vIndexOrKey);
    return e ? e->key : QString();
}

QString clsMstInfo::TableName(const QVariant &vIndexOrKey) const {
    const Entry *e = entry(vIndexOrKey);
    return e ? e->tableName : QString();
}

qint32 clsMstInfo::KbnMstCode(const QVariant &vIndexOrKey) const {
    const Entry *e = entry(vIndexOrKey);
    return e ? e->kbnMstCode : 0;
}

qint32 clsMstInfo::Cols(const QVariant &vIndexOrKey) const {
    const Entry *e = entry(vIndexOrKey);
    return e ? e->cols : 0;
}

QString clsMstInfo::ColTitle(const QVariant &vIndexOrKey) const {
    const Entry *e = entry(vIndexOrKey);
    return e ? e->colTitle : QString();
}

QString clsMstInfo::ColLength(const QVariant &vIndexOrKey) const {
    const Entry *e = entry(vIndexOrKey);
    return e ? e->colLength : QString();
}

QString clsMstInfo::GetMstList(SqliteDatabase *db, const QVariant &vIndexOrKey, qint32 lngCode, qint32 lngKbn,
                               int column) const {
    const QString table = TableName(vIndexOrKey);
    if (!db || table.isEmpty() || !isColumn(column)) return QString();
    SqliteStatement query = db->cached(QStringLiteral("SELECT %1 FROM %2 WHERE F_KBN=? AND F_COL1=? ORDER BY F_CODE LIMIT 1")
                                           .arg(colName(column), quoted(table)));
    // F_COL1 is compared with the decimal text of the code: 13 is looked up as "13".
    query.bind(lngKbn).bind(QString::number(lngCode));
    return query.step() ? query.text(0) : QString();
}

int clsMstInfo::GetMstListArray(QStringList &strArray, SqliteDatabase *db, const QVariant &vIndexOrKey,
                                qint32 lngKbn, int column) const {
    strArray.clear();
    const QString table = TableName(vIndexOrKey);
    if (!db || table.isEmpty() || !isColumn(column)) return 0;
    // The first parameter switches the division filter off: with lngKbn 0 the test ?=0 holds for
    // each row, otherwise F_KBN decides. That is why the same value is bound twice.
    SqliteStatement query =
        db->cached(QStringLiteral("SELECT %1 FROM %2 WHERE ?=0 OR F_KBN=? ORDER BY F_CODE").arg(colName(column), quoted(table)));
    query.bind(lngKbn).bind(lngKbn);
    while (query.step()) strArray.append(query.text(0));
    // step() ends the loop both at the last row and on an error, so a partly read list is dropped
    // here and the caller gets 0.
    if (query.failed()) strArray.clear();
    return static_cast<int>(strArray.size());
}

QString clsMstInfo::GetMstCboList(SqliteDatabase *db, const QVariant &vIndexOrKey, qint32 lngKbn, bool blnCodeMst,
                                  int lngOnlyCol) const {
    const QString table = TableName(vIndexOrKey);
    const int column = lngOnlyCol >= 1 ? lngOnlyCol : 1;
    if (!db || table.isEmpty() || !isColumn(column)) return QString();
    // Unlike the two list routines that take 0 as all divisions, this one matches F_KBN literally,
    // so 0 gives just the rows stored with division 0.
    SqliteStatement query = db->cached(
        QStringLiteral("SELECT %1, F_COL2 FROM %2 WHERE F_KBN=? ORDER BY F_CODE").arg(colName(column), quoted(table)));
    query.bind(lngKbn);
    QStringList items;
    while (query.step()) {
        QString item = query.text(0);
        const QString second = query.text(1);
        // An empty F_COL2 adds no hyphen: "13" stays "13", while "13" with "東京都" becomes "13-東京都".
        if (blnCodeMst && !second.isEmpty()) item += u'-' + second;
        items.append(item);
    }
    return query.failed() ? QString() : items.join(u'\t');
}

QStringList clsMstInfo::MstListItems(SqliteDatabase *db, const QVariant &vIndexOrKey, qint32 lngKbn, int column) const {
    const Entry *e = entry(vIndexOrKey);
    if (!db || !e || e->tableName.isEmpty() || !isColumn(column)) return {};
    // The eras keep their start date out of the list: screens take the item as the era name.
    const bool withContent = column == 1 && e->tableName != kEraTable && e->cols > 1;
    SqliteStatement query = db->cached(QStringLiteral("SELECT %1, F_COL2 FROM %2 WHERE ?=0 OR F_KBN=? ORDER BY F_CODE")
                                           .arg(colName(column), quoted(e->tableName)));
    query.bind(lngKbn).bind(lngKbn);
    QStringList items;
    while (query.step()) {
        QString item = query.text(0);
        const QString second = query.text(1);
        // With F_COL1 empty the item is F_COL2 alone, so no item starts with a stray hyphen.
        if (withContent && !second.isEmpty()) item = item.isEmpty() ? second : item + u'-' + second;
        items.append(item);
    }
    return query.failed() ? QStringList() : items;
}

// Values are refused when all four are empty, when one does not encode as CP932, or when the name
// leads to no table. One filled value is enough, and the empty ones are stored and compared too,
// so "a" alone and "a" with "b" are different rows.
bool clsMstInfo::AddMst(SqliteDatabase *db, const QVariant &vIndexOrKey, qint32 lngKbn, const QString &strValue1,
                        const QString &strValue2, const QString &strValue3, const QString &strValue4) const {
    const QString values[] = {strValue1, strValue2, strValue3, strValue4};
    if (!db || std::all_of(std::begin(values), std::end(values), [](const QString &v) { return v.isEmpty(); }))
        return false;
    // Masters are exchanged as CP932 files, as the master screen's save insists.
    if (std::any_of(std::begin(values), std::end(values), [](const QString &v) { return !Cp932::encode(v).ok; })) return false;
    const QString table = TableName(vIndexOrKey);
    if (table.isEmpty()) return false;

    // A Null column counts as empty: rows written by other programs may hold Null.
    SqliteStatement existing = db->cached(
        QStringLiteral("SELECT 1 FROM %1 WHERE F_KBN=? AND IFNULL(F_COL1,'')=? AND IFNULL(F_COL2,'')=? "
                       "AND IFNULL(F_COL3,'')=? AND IFNULL(F_COL4,'')=? LIMIT 1")
            .arg(quoted(table)));
    existing.bind(lngKbn);
    for (const QString &value : values) existing.bind(value);
    // A statement that failed or could not be prepared must not pass for "no such row", or a
    // duplicate could be appended; hence the two tests after step().
    if (existing.step() || existing.failed() || !existing.isValid()) return false;

    // The cast makes MAX compare numbers; compared as text, "9" would beat "10".
    SqliteStatement last =
        db->cached(QStringLiteral("SELECT MAX(CAST(F_ROW AS INTEGER)) FROM %1 WHERE F_KBN=?").arg(quoted(table)));
    last.bind(lngKbn);
    // MAX without GROUP BY yields one row even for an empty division, holding Null, so no row at
    // all means the read failed.
    if (!last.step()) return false;
    // A highest F_ROW of 7 gives 8. An empty division gives 0 here, which the next line turns into
    // 1, the first row number.
    qint64 row = last.isNull(0) ? 0 : last.integer(0) + 1;
    if (row == 0) row = 1;

    ClsTMst mst(table);
    // The list routines of this class sort by F_CODE, not F_ROW, so this code decides where they
    // show the new row.
    mst.SetCode(NewCode(*db, table));
    mst.SetCOLDATA(QStringLiteral("F_KBN"), lngKbn);
    mst.SetCOLDATA(QStringLiteral("F_ROW"), row);
    for (int column = 1; column <= 4; ++column) mst.SetCOLDATA(colName(column), values[column - 1]);
    return mst.UpdatePrimary(*db);
}

// Built on the first call and then shared by reference: replacing its entries would change what
// catalogue numbers mean for all callers.
clsMstInfo &MstInfo() {
    static clsMstInfo info;
    return info;
}
