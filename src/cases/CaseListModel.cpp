/*
 * Reads the case list from the database, prepares its rows for sorting and serves them to a table
 * view. ReadCaseList builds the SQL, fills the rows through RowReader and ranks their dates;
 * CaseListModel::Fill then replaces its rows with the result. Sort keys are built when a sort or a
 * key column first asks for them, using the ranks set at reading. Ticking a case goes through
 * setData, which writes to the database before it changes the row. The heading, the deletion and
 * the completion mark of cases are handled by free functions that need no model.
 */
#include "cases/CaseListModel.h"

#include "cases/CaseCondition.h"
#include "cases/CaseRoutines.h"
#include "data/SqliteDatabase.h"
#include "foundation/EraDate.h"
#include "foundation/ValueHelpers.h"

#include <QHash>

#include <sqlite3.h>

#include <algorithm>
#include <cstring>
#include <cmath>
#include <numeric>

namespace {

// RowReader::read takes these columns by position, from 0 for F_CODE to 11 for F_HYOKA_HI, so a
// change of order here needs the same change there.
const QString kColumns = QStringLiteral(
    "T_JIKEN.F_CODE, T_JIKEN.F_INPUT_CHK, T_JIKEN.F_JIKEN_NENGO, T_JIKEN.F_JIKEN_NEN, T_JIKEN.F_JIKEN_KIGO, "
    "T_JIKEN.F_JIKEN_NO, T_JIKEN.F_SAIBAN, T_JIKEN.F_SIBU, T_JIKEN.F_HYOKA_NENGO, T_JIKEN.F_HYOKA_NEN, "
    "T_JIKEN.F_HYOKA_TUKI, T_JIKEN.F_HYOKA_HI");

// FormatEraDate for the everyday values, without its general number formatting: a list of
// thousands of cases formats as many dates.
void appendTwo(QString &out, int value, bool isYear) {
    if (isYear && value == 1) {
        out += QStringLiteral(" 元");
        return;
    }
    // Each part takes two characters: 0 gives two blanks, 7 a blank and the digit, 12 both digits.
    if (value == 0) out += QLatin1String("  ");
    else {
        out += value < 10 ? u' ' : char16_t(u'0' + value / 10);
        out += char16_t(u'0' + value % 10);
    }
}

// The era 令和 with 5, 4 and 12 gives 令和 5年 4月12日.
QString listEraDate(const QString &era, qlonglong year, qlonglong month, qlonglong day) {
    auto everyday = [](qlonglong v) { return v >= 0 && v <= 99; };
    // A number outside 0 to 99 does not fit the two characters of appendTwo, so the general
    // formatter takes over.
    if (!everyday(year) || !everyday(month) || !everyday(day)) return FormatEraDate(era, int(year), int(month), int(day));
    // A date is blank when the era is empty and all three numbers are 0; an era with zeros still
    // gets its 年, 月 and 日.
    if (era.isEmpty() && year == 0 && month == 0 && day == 0) return QString();
    const QString name = era.trimmed();
    QString out;
    out.reserve(name.size() + 9);
    out += name;
    appendTwo(out, int(year), true);
    out += u'年';
    appendTwo(out, int(month), false);
    out += u'月';
    appendTwo(out, int(day), false);
    out += u'日';
    return out;
}

// Raw access to the list query, so that texts repeated from row to row (court, branch, era,
// symbol) are decoded once and shared.
class ListQuery {
public:
    ListQuery(SqliteDatabase &db, const QString &sql) {
        const QByteArray text = sql.toUtf8();
        if (sqlite3_prepare_v2(db.handle(), text.constData(), int(text.size()), &statement_, nullptr) != SQLITE_OK) statement_ = nullptr;
    }
    // sqlite3_finalize accepts the null pointer that a failed prepare leaves.
    ~ListQuery() { sqlite3_finalize(statement_); }
    // A copy would finalize the same statement a second time.
    ListQuery(const ListQuery &) = delete;
    ListQuery &operator=(const ListQuery &) = delete;

    bool isValid() const { return statement_ != nullptr; }
    bool bind(const QVariantList &values) {
        int position = 0;
        for (const QVariant &value : values) {
            // SQLite numbers its parameters from 1, so the position is raised before the first
            // bind.
            ++position;
            int rc;
            if (value.isNull()) rc = sqlite3_bind_null(statement_, position);
            else if (value.typeId() == QMetaType::QString) {
                const QByteArray text = value.toString().toUtf8();
                // SQLITE_TRANSIENT makes SQLite copy the bytes; text is destroyed at the end of
                // this block, before the statement is stepped.
                rc = sqlite3_bind_text(statement_, position, text.constData(), int(text.size()), SQLITE_TRANSIENT);
            } else if (value.typeId() == QMetaType::Double || value.typeId() == QMetaType::Float)
                rc = sqlite3_bind_double(statement_, position, value.toDouble());
            else rc = sqlite3_bind_int64(statement_, position, value.toLongLong());
            if (rc != SQLITE_OK) return false;
        }
        return true;
    }
    // SQLITE_ROW, SQLITE_DONE or an error code.
    int step() { return sqlite3_step(statement_); }
    qlonglong integer(int column) const { return sqlite3_column_int64(statement_, column); }
    QString text(int column) const {
        const auto *data = reinterpret_cast<const char *>(sqlite3_column_text(statement_, column));
        // The byte count is asked for after the text, so that it belongs to the UTF-8 form just
        // fetched. NULL gives a null QString.
        return data ? QString::fromUtf8(data, sqlite3_column_bytes(statement_, column)) : QString();
    }
    // The text of a column, shared with the previous row's when the bytes are the same.
    const QString &sharedText(int column, QByteArray &lastBytes, QString &lastText) const {
        const auto *data = reinterpret_cast<const char *>(sqlite3_column_text(statement_, column));
        const int size = data ? sqlite3_column_bytes(statement_, column) : 0;
        if (lastBytes.size() != size || std::memcmp(lastBytes.constData(), data ? data : "", size_t(size)) != 0) {
            // A copy of its own, because SQLite's buffer lasts only until the next step, while
            // these bytes are compared with the next row.
            lastBytes = QByteArray(data ? data : "", size);
            lastText = QString::fromUtf8(lastBytes);
        }
        return lastText;
    }

private:
    sqlite3_stmt *statement_ = nullptr;
};

// The listed columns of the current row; the valuation date is formatted once per run of equal
// dates, since the list comes in date order.
struct RowReader {
    static constexpr int kShared = 5;  // court, branch, era, symbol, valuation era
    QByteArray bytes[kShared];
    QString texts[kShared];
    qlonglong lastNen = -1, lastTuki = -1, lastHi = -1;
    QString lastDateEra;
    QString lastDate;

    void read(const ListQuery &query, CaseListRow &row) {
        row.code = qint32(query.integer(0));
        // Only 1 counts as complete; NULL reads as 0.
        row.complete = query.integer(1) == 1;
        row.nengo = query.sharedText(2, bytes[0], texts[0]);
        row.nen = qint32(query.integer(3));
        row.kigo = query.sharedText(4, bytes[1], texts[1]);
        row.no = query.text(5);
        row.saiban = query.sharedText(6, bytes[2], texts[2]);
        row.sibu = query.sharedText(7, bytes[3], texts[3]);
        const QString &nengo = query.sharedText(8, bytes[4], texts[4]);
        const qlonglong nen = query.integer(9), tuki = query.integer(10), hi = query.integer(11);
        if (nen != lastNen || tuki != lastTuki || hi != lastHi || nengo != lastDateEra) {
            lastDate = listEraDate(nengo, nen, tuki, hi);
            lastDateEra = nengo;
            lastNen = nen;
            lastTuki = tuki;
            lastHi = hi;
        }
        row.hyokaDate = lastDate;
    }
};

// Pads with zeros so that texts sort as their numbers do: 9 becomes 0000000009 and comes before
// 0000000010. Longer numbers keep all their digits.
QString tenDigits(qint64 number) {
    if (number < 0) return QStringLiteral("%1").arg(number, 10, 10, QLatin1Char('0'));
    // Room for twenty digits and the terminator; a qint64 has at most 19, so the first loop ends
    // before at reaches 0.
    char digits[21];
    int at = 20;
    digits[at] = 0;
    do {
        digits[--at] = char('0' + number % 10);
        number /= 10;
    } while (number > 0 && at > 0);
    while (at > 10) digits[--at] = '0';
    return QString::fromLatin1(digits + at, 20 - at);
}

// The case number read as a number: plain digits directly, anything else after conversion to
// half-width characters.
double caseNumber(const QString &no) {
    qint64 value = 0;
    qsizetype i = 0, end = no.size();
    while (i < end && no.at(i) == u' ') ++i;
    while (end > i && no.at(end - 1) == u' ') --end;
    // A double holds 15 digits exactly, so the direct path loses nothing; longer texts take the
    // general one.
    bool plain = i < end && end - i <= 15;
    for (qsizetype k = i; plain && k < end; ++k) {
        const char16_t c = no.at(k).unicode();
        if (c < u'0' || c > u'9') plain = false;
        else value = value * 10 + (c - u'0');
    }
    if (plain) return double(value);
    // Full-width １２ fails the digit test above and is normalized to 12 here.
    return ToNumber(no.trimmed().normalized(QString::NormalizationForm_KC));
}

}  // namespace

// The code, the completion mark and the valuation date are left out, so PlaceCase can find a row
// by its key and then update just those three.
bool CaseListRow::SameKey(const CaseListRow &other) const {
    return nengo == other.nengo && nen == other.nen && kigo == other.kigo && no == other.no && saiban == other.saiban &&
           sibu == other.sibu;
}

SqlCondition IncompleteCasesCondition() { return {QStringLiteral("T_JIKEN.F_INPUT_CHK=0"), {}}; }

QString CaseListSql(const CaseListQuery &query) {
    QString sql = QStringLiteral("SELECT ") + kColumns + QStringLiteral(" FROM T_JIKEN");
    if (!query.condition.isEmpty()) {
        if (query.spansGroupsAndProperties)
            // Each case once, however many properties meet the condition.
            sql += QStringLiteral(
                       " WHERE T_JIKEN.F_CODE IN (SELECT T_JIKEN.F_CODE FROM T_JIKEN"
                       " LEFT JOIN T_BAIKYAKU ON T_JIKEN.F_CODE = T_BAIKYAKU.F_LINK_CODE"
                       " LEFT JOIN T_BUKKEN ON T_BAIKYAKU.F_CODE = T_BUKKEN.F_GROUP_CODE WHERE ") +
                   query.condition.text + u')';
        else
            sql += QStringLiteral(" WHERE ") + query.condition.text;
    }
    // The valuation date comes first, so cases of the same date stand together, as the date cache
    // of RowReader and RankValuationDates expect.
    sql += QStringLiteral(
        " ORDER BY T_JIKEN.F_HYOKA_YYYYMMDD DESC, T_JIKEN.F_SAIBAN, T_JIKEN.F_SIBU, T_JIKEN.F_JIKEN_NENGO,"
        " T_JIKEN.F_JIKEN_NEN, T_JIKEN.F_JIKEN_KIGO, T_JIKEN.F_JIKEN_NO");
    return sql;
}

// The rows are cleared at the start and again when reading fails, so the caller gets the complete
// list or an empty one.
bool ReadCaseList(SqliteDatabase &db, const CaseListQuery &query, std::vector<CaseListRow> &rows, ErrorInfo *error) {
    rows.clear();
    ListQuery statement(db, CaseListSql(query));
    if (!statement.isValid() || !statement.bind(query.condition.values)) {
        if (error) *error = LastConnectionError(db);
        return false;
    }
    // With both bounds blank, the test and its number conversion are skipped for the whole list.
    const bool ranged = !query.numberFrom.trimmed().isEmpty() || !query.numberTo.trimmed().isEmpty();
    RowReader reader;
    int rc;
    while ((rc = statement.step()) == SQLITE_ROW) {
        // Read in place: copying a row of shared texts costs as much as reading it.
        CaseListRow &row = rows.emplace_back();
        reader.read(statement, row);
        // The row was added before its number was known, so one out of range is taken out again.
        // RowReader holds its cached texts itself and loses nothing by this.
        if (ranged && !IsInNumberRange(query.numberFrom, query.numberTo, row.no)) rows.pop_back();
    }
    // The loop also ends on an error; only SQLITE_DONE means that the last row was reached.
    if (rc != SQLITE_DONE) {
        if (error) *error = LastConnectionError(db);
        rows.clear();
        return false;
    }
    // The key texts cost as much as the reading: they wait until a sort needs them.
    RankValuationDates(rows);
    return true;
}

// Fills the same columns as the full list, but no date rank and no sort keys. False covers a
// missing case as well as a database error.
bool ReadCaseListRow(SqliteDatabase &db, qint32 code, CaseListRow &row) {
    ListQuery statement(db, QStringLiteral("SELECT ") + kColumns + QStringLiteral(" FROM T_JIKEN WHERE F_CODE=?"));
    if (!statement.isValid() || !statement.bind({code}) || statement.step() != SQLITE_ROW) return false;
    RowReader reader;
    reader.read(statement, row);
    return true;
}

// The same ten-digit form ends both sort keys: 12 becomes 0000000012.
QString CaseNumberKey(const QString &no) { return tenDigits(qint64(std::llround(caseNumber(no)))); }

namespace {
// Declared ahead, because BuildCaseSortKeys calls it before its definition.
void buildMissingKeys(std::vector<CaseListRow> &rows);
}  // namespace

// Numbers the runs of equal neighbouring dates from 1: dates A, A, B get 1, 1, 2. The rank follows
// the position, so the rows must still be in date order; a date that came back after another would
// get a new number.
void RankValuationDates(std::vector<CaseListRow> &rows) {
    qint64 dateNumber = 0;
    // Points into the rows to spare a copy of each text, so the vector must not be resized during
    // the loop.
    const QString *previousDate = nullptr;
    for (CaseListRow &row : rows) {
        if (!previousDate || *previousDate != row.hyokaDate) ++dateNumber;
        previousDate = &row.hyokaDate;
        row.dateRank = dateNumber;
    }
}

// Rebuilds all keys from the present order, whereas ensureKeys adds the missing ones. The ranks
// come first because key 2 contains them, and the flags are lowered because buildMissingKeys skips
// rows that have them set.
void BuildCaseSortKeys(std::vector<CaseListRow> &rows) {
    RankValuationDates(rows);
    for (CaseListRow &row : rows) row.keysBuilt = false;
    buildMissingKeys(rows);
}

namespace {

// Key 1 is the padded branch followed by year, symbol and number; key 2 is the date rank followed
// by the same tail. Rank 3, year 5, symbol ケ and number 12 give the second key
// 00000000035ケ0000000012. Branch, year and rank texts are kept from the previous keyed row and
// made again when their source changes.
void buildMissingKeys(std::vector<CaseListRow> &rows) {
    qint64 keyedRank = -1;
    QString dateKey;
    // Few distinct branches: each one's byte length is counted once.
    QHash<QString, QString> paddedBranches;
    const QString *lastBranch = nullptr;
    const QString *padded = nullptr;
    qint32 lastYear = -1;
    QString yearText;
    char16_t numberKey[10];
    for (CaseListRow &row : rows) {
        if (row.keysBuilt) continue;
        row.keysBuilt = true;
        if (row.dateRank != keyedRank) {
            keyedRank = row.dateRank;
            dateKey = tenDigits(keyedRank);
        }
        if (!lastBranch || *lastBranch != row.sibu) {
            auto found = paddedBranches.constFind(row.sibu);
            if (found == paddedBranches.cend()) {
                // A branch with a ByteLength of 8 gets 42 spaces; from 50 on, the limit of 0 below
                // leaves it unpadded.
                const int padding = 50 - ByteLength(row.sibu);
                found = paddedBranches.insert(row.sibu, row.sibu + QString(std::max(padding, 0), u' '));
            }
            // An insertion may move the entries of the hash, but padded is set again right after
            // it and does not go stale.
            padded = &found.value();
            lastBranch = &row.sibu;
        }
        if (row.nen != lastYear) {
            lastYear = row.nen;
            yearText = QString::number(row.nen);
        }
        const qint64 number = qint64(std::llround(caseNumber(row.no)));
        QStringView numberView;
        // Declared outside the branch that fills it, because numberView only points at its
        // characters and is read further down.
        QString wideNumber;
        // The usual number is written into the buffer from the last digit back, without allocating
        // a string. Negative numbers and those of more than ten digits go through tenDigits.
        if (number >= 0 && number <= 9999999999LL) {
            qint64 rest = number;
            for (int i = 9; i >= 0; --i, rest /= 10) numberKey[i] = char16_t(u'0' + rest % 10);
            numberView = QStringView(numberKey, 10);
        } else {
            wideNumber = tenDigits(number);
            numberView = wideNumber;
        }
        const qsizetype tail = yearText.size() + row.kigo.size() + numberView.size();
        // Each key built in one allocation.
        row.sortKey1 = QString();
        row.sortKey1.reserve(padded->size() + tail);
        row.sortKey1.append(*padded).append(yearText).append(row.kigo).append(numberView);
        row.sortKey2 = QString();
        row.sortKey2.reserve(dateKey.size() + tail);
        row.sortKey2.append(dateKey).append(yearText).append(row.kigo).append(numberView);
    }
}

}  // namespace

// Takes the first sale group by name, with the code deciding between equal names. 0 stands for no
// group and also for a failed query; ReadCaseHeading then leaves the address empty.
qint32 HeadingSaleGroupOfCase(SqliteDatabase &db, qint32 caseCode) {
    SqliteStatement query = db.prepare(QStringLiteral("SELECT F_CODE FROM T_BAIKYAKU WHERE F_LINK_CODE=? ORDER BY F_GROUP, F_CODE LIMIT 1"));
    if (!query.isValid()) return 0;
    query.bind(caseCode);
    return query.step() ? qint32(query.integer(0)) : 0;
}

// The case decides the result: without its row the answer is false, while a missing sale group
// just leaves the address empty.
bool ReadCaseHeading(SqliteDatabase &db, qint32 caseCode, qint32 groupCode, CaseHeading &heading) {
    SqliteStatement jiken = db.prepare(QStringLiteral(
        "SELECT F_SIBU, F_JIKEN_NENGO, F_JIKEN_NEN, F_JIKEN_KIGO, F_JIKEN_NO, F_HYOKA_NENGO, F_HYOKA_NEN, F_HYOKA_TUKI, "
        "F_HYOKA_HI FROM T_JIKEN WHERE F_CODE=?"));
    if (!jiken.isValid()) return false;
    jiken.bind(caseCode);
    if (!jiken.step()) return false;
    // Branch 本庁, era 令和, year 5, symbol ケ and number 12 give 本庁 令和5ケ第12号.
    heading.caseKey = jiken.text(0) + u' ' + jiken.text(1) + QString::number(jiken.integer(2)) + jiken.text(3) + QStringLiteral("第") +
                      jiken.text(4) + QStringLiteral("号");
    heading.hyokaDate = FormatEraDate(jiken.text(5), int(jiken.integer(6)), int(jiken.integer(7)), int(jiken.integer(8)));
    heading.address.clear();
    if (groupCode == 0) return true;
    SqliteStatement group = db.prepare(QStringLiteral("SELECT F_KEN, F_SIKU, F_OAZA, F_TIBAN FROM T_BAIKYAKU WHERE F_CODE=?"));
    if (group.isValid()) {
        group.bind(groupCode);
        if (group.step()) {
            QString address = group.text(0) + group.text(1) + group.text(2) + group.text(3);
            // Line breaks stored in the address parts are removed to keep the heading's address on
            // one line.
            heading.address = address.remove(u'\r').remove(u'\n');
        }
    }
    return true;
}

bool SetCaseComplete(SqliteDatabase &db, qint32 code, bool complete, ErrorInfo *error) {
    SqliteStatement statement = db.prepare(QStringLiteral("UPDATE T_JIKEN SET F_INPUT_CHK=? WHERE F_CODE=?"));
    if (!statement.isValid()) {
        if (error) *error = LastDatabaseError(db);
        return false;
    }
    // Stores 1 or 0, the values that RowReader and IncompleteCasesCondition test for.
    statement.bind(complete ? 1 : 0).bind(code);
    if (statement.exec()) return true;
    if (error) *error = db.takeError(statement);
    return false;
}

// All cases share one transaction, so a failed deletion also takes back the cases deleted before
// it in the same call.
bool DeleteCases(SqliteDatabase &db, const QList<qint32> &codes, ErrorInfo *error) {
    SqliteTransaction transaction(db);
    if (!transaction.isActive()) {
        if (error) *error = db.lastError();
        return false;
    }
    for (qint32 code : codes)
        if (!DeleteJikenRows(db, code, error)) {
            transaction.rollback();
            return false;
        }
    if (transaction.commit()) return true;
    if (error) *error = db.lastError();
    return false;
}

CaseListModel::CaseListModel(QObject *parent) : QAbstractTableModel(parent) {}

// Reads into a local list, so that the model reset spans just the exchange. After a failed read
// the model is empty, because ReadCaseList hands back no rows.
bool CaseListModel::Fill(SqliteDatabase &db, const CaseListQuery &query, ErrorInfo *error) {
    std::vector<CaseListRow> rows;
    const bool ok = ReadCaseList(db, query, rows, error);
    beginResetModel();
    rows_ = std::move(rows);
    endResetModel();
    return ok;
}

void CaseListModel::Clear() {
    beginResetModel();
    rows_.clear();
    endResetModel();
}

// A row out of range, such as -1, gives 0.
qint32 CaseListModel::CodeAt(int row) const { return row >= 0 && row < int(rows_.size()) ? rows_[size_t(row)].code : 0; }

int CaseListModel::RowOfCode(qint32 code) const {
    for (size_t i = 0; i < rows_.size(); ++i)
        if (rows_[i].code == code) return int(i);
    return -1;
}

// Updates the listed row with the same key, or appends the case, and returns the position. An
// updated row keeps its place, date rank and sort keys even if its date changes.
int CaseListModel::PlaceCase(const CaseListRow &row) {
    for (size_t i = 0; i < rows_.size(); ++i) {
        if (!rows_[i].SameKey(row)) continue;
        rows_[i].code = row.code;
        rows_[i].complete = row.complete;
        rows_[i].hyokaDate = row.hyokaDate;
        emit dataChanged(index(int(i), 0), index(int(i), kColumnCount - 1));
        return int(i);
    }
    const int at = int(rows_.size());
    // Has to precede the push_back: Qt expects the announcement while the old row count still
    // holds.
    beginInsertRows(QModelIndex(), at, at);
    rows_.push_back(row);
    // An item added after the fill has no sort keys.
    rows_.back().keysBuilt = true;
    // As keysBuilt is set, ensureKeys leaves these empty, and the added row comes before the keyed
    // ones in a later sort.
    rows_.back().sortKey1.clear();
    rows_.back().sortKey2.clear();
    endInsertRows();
    return at;
}

void CaseListModel::RefreshCase(const CaseListRow &row) {
    const int at = RowOfCode(row.code);
    if (at < 0) return;
    ensureKeys();  // the keys stay as the fill made them
    CaseListRow &item = rows_[size_t(at)];
    // A copy, because the next line overwrites the whole item, including its rank and keys.
    const CaseListRow kept = item;
    item = row;
    item.dateRank = kept.dateRank;
    // Set whatever the incoming row says; otherwise the next ensureKeys would replace the kept
    // keys.
    item.keysBuilt = true;
    item.sortKey1 = kept.sortKey1;
    item.sortKey2 = kept.sortKey2;
    emit dataChanged(index(at, 0), index(at, kHyokaDate));
}

// Does not write to the database, unlike setData. An unlisted code or an unchanged mark sends no
// signal.
void CaseListModel::ShowComplete(qint32 code, bool complete) {
    const int at = RowOfCode(code);
    if (at < 0 || rows_[size_t(at)].complete == complete) return;
    rows_[size_t(at)].complete = complete;
    emit dataChanged(index(at, 0), index(at, 0), {Qt::CheckStateRole});
}

void CaseListModel::RemoveCodes(const QList<qint32> &codes) {
    for (qint32 code : codes) {
        // Looked up anew for each code, because a removal shifts the rows behind it. A repeated or
        // unlisted code is skipped.
        const int at = RowOfCode(code);
        if (at < 0) continue;
        beginRemoveRows(QModelIndex(), at, at);
        rows_.erase(rows_.begin() + at);
        endRemoveRows();
    }
}

// Table rows have no children, so a valid parent gives 0.
int CaseListModel::rowCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : int(rows_.size()); }

int CaseListModel::columnCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : kColumnCount; }

QVariant CaseListModel::data(const QModelIndex &index, int role) const {
    if (!index.isValid() || index.row() >= int(rows_.size())) return {};
    const CaseListRow &row = rows_[size_t(index.row())];
    switch (role) {
    case Qt::DisplayRole:
        switch (index.column()) {
        case kNengo: return row.nengo;
        case kNen: return QString::number(row.nen);
        case kKigo: return row.kigo;
        case kNo: return row.no;
        case kSaiban: return row.saiban;
        case kSibu: return row.sibu;
        case kHyokaDate: return row.hyokaDate;
        // Builds the missing keys of all rows, not just this one's. The rows are filled in place
        // without resizing, so the row reference stays valid.
        case kSortKey1: ensureKeys(); return row.sortKey1;
        case kSortKey2: ensureKeys(); return row.sortKey2;
        default: return {};
        }
    case Qt::CheckStateRole:
        if (index.column() == kNengo) return row.complete ? Qt::Checked : Qt::Unchecked;
        return {};
    case Qt::DecorationRole:
        if (index.column() == kNengo) return decoration_;
        return {};
    case kCodeRole: return row.code;
    default: return {};
    }
}

// The database is written first: on failure CompleteFailed is emitted and the row stays as it was,
// so the view keeps the old mark. Without a database, or for another role or column, nothing is
// changed.
bool CaseListModel::setData(const QModelIndex &index, const QVariant &value, int role) {
    if (role != Qt::CheckStateRole || !index.isValid() || index.column() != kNengo || !db_) return false;
    CaseListRow &row = rows_[size_t(index.row())];
    const bool complete = value.toInt() == Qt::Checked;
    ErrorInfo error;
    if (!SetCaseComplete(*db_, row.code, complete, &error)) {
        emit CompleteFailed(error);
        return false;
    }
    row.complete = complete;
    emit dataChanged(index, index, {Qt::CheckStateRole});
    emit CompleteChanged(row.code, complete);
    return true;
}

QVariant CaseListModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
    // The titles follow the column numbers; the first column shows the completion check box and
    // the era together.
    static const char *const titles[kColumnCount] = {"入力済 年", "年", "記号", "事件番号", "裁判所", "本庁･支部", "評価年月日", "ｿｰﾄｷｰ1", "ｿｰﾄｷｰ2"};
    return section >= 0 && section < kColumnCount ? QString::fromUtf8(titles[section]) : QVariant();
}

Qt::ItemFlags CaseListModel::flags(const QModelIndex &index) const {
    if (!index.isValid()) return Qt::NoItemFlags;
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    // The same column for which data and setData handle the check state.
    if (index.column() == kNengo) flags |= Qt::ItemIsUserCheckable;
    return flags;
}

// Rows with keys are skipped, so a repeated call just runs over the flags.
void CaseListModel::ensureKeys() const { buildMissingKeys(rows_); }

// Sorts by the two key columns and ignores a request for another column. The order is ascending
// whichever direction is asked for.
void CaseListModel::sort(int column, Qt::SortOrder) {
    if (column != kSortKey1 && column != kSortKey2) return;
    ensureKeys();
    std::vector<size_t> order(rows_.size());
    std::iota(order.begin(), order.end(), size_t(0));
    // Positions are sorted instead of rows, which gives the mapping needed below. The stable sort
    // leaves rows with equal keys in their present order.
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        return column == kSortKey1 ? rows_[a].sortKey1 < rows_[b].sortKey1 : rows_[a].sortKey2 < rows_[b].sortKey2;
    });
    // Sent before rows_ changes, so that views can prepare; layoutChanged at the end completes the
    // pair.
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    std::vector<int> newRowOf(rows_.size());
    std::vector<CaseListRow> sorted;
    sorted.reserve(rows_.size());
    for (size_t i = 0; i < order.size(); ++i) {
        // The inverse of order: for order 2, 0, 1 newRowOf becomes 1, 2, 0.
        newRowOf[order[i]] = int(i);
        sorted.push_back(std::move(rows_[order[i]]));
    }
    rows_ = std::move(sorted);
    // Persistent indexes, such as those of a view's selection, move along with their rows;
    // otherwise they would point at whichever case took the old position.
    const QModelIndexList before = persistentIndexList();
    QModelIndexList after;
    after.reserve(before.size());
    for (const QModelIndex &old : before) after.append(index(newRowOf[size_t(old.row())], old.column()));
    changePersistentIndexList(before, after);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}
