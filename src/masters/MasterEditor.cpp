/*
 * Loads and saves the rows of one master, or of one of its divisions, for an editing screen.
 * Choose sets the master and forgets the division; LoadRows and SaveRows do nothing until a master
 * is set and DivisionChosen holds. LoadRows notes a failed read in rowsUnread_, and SaveRows
 * refuses while that mark stands, until a new choice or a good read clears it. SaveRows replaces
 * the stored rows as a whole in one transaction. Rows read from another installation only fill the
 * caller's list. The free functions at the end list and add entries of a table without the
 * editor's state.
 */
#include "masters/MasterEditor.h"

#include "data/MduDBCom.h"
#include "data/TableClass.h"
#include "exchange/SourceDatabase.h"
#include "foundation/Cp932.h"
#include "foundation/PathRoutines.h"
#include "masters/MstDatabase.h"
#include "masters/clsMstInfo.h"

#include <QFile>

#include <algorithm>

const QString MasterEditor::kChooseDivision = QStringLiteral("区分を選択してください。");
const QString MasterEditor::kDivisionNotChosen =
    QStringLiteral("区分が選択されていません。\n区分のあるマスタは、「区分：」で区分を選択してから入力してください。");

namespace {

// SQL cannot bind a table name as a parameter, so it goes into the statement text as a quoted
// identifier.
QString quoted(const QString &table) { return u'"' + table + u'"'; }

QString columnList(int cols) {
    QStringList columns;
    for (int c = 1; c <= cols; ++c) columns.append(QStringLiteral("F_COL%1").arg(c));
    return columns.join(u',');
}

// A read that fails (another program's lock, a damaged file) sets *error, so that the rows are
// not taken for an empty master and saved over the real ones.
QList<QStringList> readRows(SqliteDatabase &db, const QString &table, qint32 division, int cols, ErrorInfo *error) {
    QList<QStringList> rows;
    if (table.isEmpty()) return rows;
    // tableExists gives false for a missing table and for a failed look-up alike. With old errors
    // cleared here, an error found below must come from the look-up.
    db.clearError();
    if (!db.tableExists(table)) {
        if (error && db.lastError().isError()) *error = db.lastError();
        return rows;
    }
    // At most F_COL1 to F_COL10 are read. A master of 12 columns would still get rows of 12 cells,
    // the last two empty, so the row width always equals cols.
    const int last = qMin(10, cols);
    QStringList columns;
    for (int c = 1; c <= last; ++c) columns.append(QStringLiteral("F_COL%1").arg(c));
    SqliteStatement query = db.prepare(QStringLiteral("SELECT %1 FROM %2 WHERE F_KBN=? ORDER BY F_ROW, F_COL1")
                                           .arg(columns.join(u','), quoted(table)));
    query.bind(division);
    while (query.step()) {
        QStringList row;
        for (int c = 0; c < cols; ++c) row.append(c < columns.size() ? query.text(c) : QString());
        rows.append(row);
    }
    if (query.failed() || !query.isValid()) {
        if (error) *error = db.takeError(query);
        // The rows read so far are dropped, so a caller cannot mistake part of a division for all
        // of it.
        return {};
    }
    return rows;
}

// SQLite's order of values: nulls, then numbers by value, then texts by their bytes.
int compareAsSqlite(const QVariant &a, const QVariant &b) {
    const auto rank = [](const QVariant &v) {
        if (v.isNull()) return 0;
        return v.typeId() == QMetaType::QString || v.typeId() == QMetaType::QByteArray ? 2 : 1;
    };
    // Values of different kinds are ordered by kind alone: the number 10 comes before the text
    // "9".
    if (rank(a) != rank(b)) return rank(a) < rank(b) ? -1 : 1;
    if (rank(a) == 0) return 0;
    if (rank(a) == 1) return a.toDouble() < b.toDouble() ? -1 : (b.toDouble() < a.toDouble() ? 1 : 0);
    // Compared as UTF-8 bytes because the UTF-16 units of a QString sort differently for
    // characters beyond U+FFFF.
    const QByteArray left = a.toString().toUtf8(), right = b.toString().toUtf8();
    return left < right ? -1 : (right < left ? 1 : 0);
}

// The rows of a master's division in another installation's master database, which may be an
// Access file: read with the same columns and order as our own masters' rows.
bool readOtherRows(const SourceDatabase &db, const QString &table, qint32 division, int cols, int firstColumn,
                   QList<QStringList> *rows) {
    // A table the other database does not have counts as an empty master, not as a failed read.
    if (table.isEmpty() || db.ColumnNames(table).isEmpty()) return true;
    // With firstColumn 2 and cols 3 this reads F_COL2 to F_COL4. With cols 10 it stops at F_COL10,
    // and the tenth cell of each row stays empty.
    const int last = qMin(10, firstColumn + cols - 1);
    QStringList columns;
    for (int c = firstColumn; c <= last; ++c) columns.append(QStringLiteral("F_COL%1").arg(c));
    const qsizetype shown = columns.size();
    // The sort keys ride behind the shown columns: with 3 shown, F_ROW is at index 3 and F_COL1 at
    // 4. The loop that builds the rows stops before them.
    columns << QStringLiteral("F_ROW") << QStringLiteral("F_COL1");
    QList<QVariantList> read;
    const bool complete = db.ReadRows(table, columns, SourceDatabase::Match{QStringLiteral("F_KBN"), division},
                                      [&](const QVariantList &row) { read.append(row); return true; });
    if (!complete) return false;
    std::stable_sort(read.begin(), read.end(), [shown](const QVariantList &a, const QVariantList &b) {
        const int byRow = compareAsSqlite(a.at(shown), b.at(shown));
        return byRow != 0 ? byRow < 0 : compareAsSqlite(a.at(shown + 1), b.at(shown + 1)) < 0;
    });
    for (const QVariantList &values : read) {
        QStringList row;
        for (int c = 0; c < cols; ++c) row.append(c < shown ? values.at(c).toString() : QString());
        rows->append(row);
    }
    return true;
}

// A cell holding only spaces counts as data.
bool holdsData(const QStringList &row) {
    for (const QString &cell : row)
        if (!cell.isEmpty()) return true;
    return false;
}

}  // namespace

void MasterEditor::Choose(int catalogueNumber) {
    // A number outside the catalogue becomes 0, which the other methods take as no master chosen.
    current_ = catalogueNumber >= 1 && catalogueNumber <= MstInfo().Count() ? catalogueNumber : 0;
    division_ = 0;
    divisionChosen_ = false;
    rowsUnread_ = false;
}

bool MasterEditor::IsDivided() const { return current_ > 0 && MstInfo().KbnMstCode(current_) > 0; }

bool MasterEditor::IsTextMaster() const { return current_ > 0 && MstInfo().KbnMstCode(current_) == -1; }

int MasterEditor::Cols() const { return current_ > 0 ? MstInfo().Cols(current_) : 0; }

QStringList MasterEditor::ColumnTitles() const {
    // Titles are padded or cut to exactly Cols() entries, so callers can index them by column
    // whatever the catalogue text holds.
    QStringList titles = current_ > 0 ? MstInfo().ColTitle(current_).split(u',') : QStringList();
    while (titles.size() < Cols()) titles.append(QString());
    return titles.mid(0, Cols());
}

QList<int> MasterEditor::ColumnLengths() const {
    const QStringList lengths = current_ > 0 ? MstInfo().ColLength(current_).split(u',') : QStringList();
    QList<int> result;
    // 0 stands for a length that is missing as well as for one that is not a number.
    for (int c = 0; c < Cols(); ++c) result.append(c < lengths.size() ? lengths.at(c).toInt() : 0);
    return result;
}

QStringList MasterEditor::DivisionItems() const {
    // The prompt takes index 0, so real divisions start at index 1. It is the only item for an
    // undivided master, without a database or without the parent's table.
    QStringList items{kChooseDivision};
    if (!IsDivided() || !db_) return items;
    const QString parent = MstInfo().TableName(MstInfo().KbnMstCode(current_));
    if (!db_->tableExists(parent)) return items;
    SqliteStatement query = db_->prepare(QStringLiteral("SELECT F_COL1, F_COL2 FROM %1 ORDER BY F_ROW, F_CODE").arg(quoted(parent)));
    while (query.step()) items.append(query.text(0) + u'-' + query.text(1));
    return items;
}

void MasterEditor::ChooseDivision(qint32 division) {
    division_ = division;
    // The flag is needed because division_ is 0 both before any choice and after division 0 was
    // chosen.
    divisionChosen_ = true;
    rowsUnread_ = false;
}

QList<QStringList> MasterEditor::LoadRows(ErrorInfo *error) const {
    rowsUnread_ = false;
    if (!db_ || current_ == 0 || !DivisionChosen()) return {};
    ErrorInfo failure;
    QList<QStringList> rows = readRows(*db_, MstInfo().TableName(current_), division_, Cols(), &failure);
    // Set even when the caller passes no error, since SaveRows depends on it.
    rowsUnread_ = failure.isError();
    if (error) *error = failure;
    return rows;
}

std::optional<MasterEditor::RefusedText> MasterEditor::FirstRefusedText(const QList<QStringList> &rows) const {
    const int cols = Cols();
    for (qsizetype r = 0; r < rows.size(); ++r) {
        for (int c = 0; c < cols; ++c) {
            // value(c) gives an empty text for a row shorter than Cols(), so short rows pass.
            // SaveRows stores them in the same way.
            const Cp932::Encoded encoded = Cp932::encode(rows.at(r).value(c));
            if (encoded.ok) continue;
            const QString title = ColumnTitles().value(c);
            const QString named = title.isEmpty() ? QString() : title + QStringLiteral("：");
            return RefusedText{static_cast<int>(r), c, named + Cp932::refusalMessage(encoded.refusedCharacter)};
        }
    }
    return std::nullopt;
}

bool MasterEditor::SaveRows(const QList<QStringList> &rows) {
    if (!db_ || current_ == 0 || !DivisionChosen() || rowsUnread_) return false;
    const QString table = MstInfo().TableName(current_);
    db_->clearError();
    if (!db_->tableExists(table)) return false;
    // Masters are exchanged as CP932 files: such text is stopped before the division's rows are
    // replaced.
    if (FirstRefusedText(rows)) return false;
    // Only empty rows at the end are dropped: for A, empty, B, empty, empty this goes from 5 to 3,
    // and the gap is stored as row 2. A grid without any data gives 0, and the save then just
    // empties the division.
    qsizetype last = rows.size();
    while (last > 0 && !holdsData(rows.at(last - 1))) --last;

    // The returns below, up to the commit, rely on this object to undo the delete.
    SqliteTransaction transaction(*db_);
    if (!transaction.isActive()) return false;
    SqliteStatement remove = db_->prepare(QStringLiteral("DELETE FROM %1 WHERE F_KBN=?").arg(quoted(table)));
    remove.bind(division_);
    // The screen shows the connection's error: a read-only or full disk is told, not passed over.
    if (!remove.exec()) {
        db_->takeError(remove);
        return false;
    }
    const int cols = Cols();
    QStringList marks;
    for (int c = 0; c < cols; ++c) marks.append(QStringLiteral("?"));
    SqliteStatement insert = db_->prepare(QStringLiteral("INSERT INTO %1 (F_CODE,F_KBN,F_ROW,%2) VALUES (?,?,?,%3)")
                                              .arg(quoted(table), columnList(cols), marks.join(u',')));
    // Codes count on from what MaxCode gives for the table after the delete: after 40 the first
    // row gets 41, the next 42. The codes the rows had before are not carried over.
    qint32 code = MaxCode(*db_, table);
    for (qsizetype r = 0; r < last; ++r) {
        insert.reset();
        // Values are bound in the order of the placeholders: code, division, row number from 1,
        // then the columns.
        insert.bind(++code).bind(division_).bind(static_cast<qint32>(r + 1));
        for (int c = 0; c < cols; ++c) insert.bind(rows.at(r).value(c));
        if (!insert.exec()) {
            db_->takeError(insert);
            return false;
        }
    }
    // Stamped inside the transaction, so that the update time and the rows are committed together.
    TouchMstUpdate(*db_, current_);
    return transaction.commit();
}

int MasterEditor::FdCdDialogNumber() const {
    static const QList<QPair<QString, int>> numbers = {
        {QStringLiteral("市区町村"), 3}, {QStringLiteral("標準地番号"), 6}, {QStringLiteral("基準地番号"), 7},
        {QStringLiteral("分科会"), 5},   {QStringLiteral("鑑定評価員"), 4},
    };
    const QString key = current_ > 0 ? MstInfo().Key(current_) : QString();
    for (const auto &entry : numbers)
        if (entry.first == key) return entry.second;
    return 0;
}

bool MasterEditor::OffersFdCdImport() const { return FdCdDialogNumber() != 0; }

bool MasterEditor::HasAppraisalCounterpart() const {
    if (current_ == 0) return false;
    QString key = MstInfo().Key(current_);
    // The appraisal catalogue is searched for this master under a different Key.
    if (key == QStringLiteral("市区町村")) key = QStringLiteral("市区町村ｺｰﾄﾞ");
    // A catalogue object of its own is filled here, so the shared MstInfo() keeps this system's
    // masters.
    clsMstInfo appraisal;
    appraisal.SetMstInfo_Hyoka();
    return appraisal.GetIndex(key) > 0;
}

bool MasterEditor::ReadFromOtherInstallation(const QString &folder, QList<QStringList> *rows, QString *message) const {
    // Emptied before the first check, so that a refusal never leaves rows of an earlier read with
    // the caller.
    rows->clear();
    if (folder.isEmpty() || !FolderExists(folder)) {
        *message = QStringLiteral("取得元フォルダが指定されていないか、存在しません！");
        return false;
    }
    if (!QFile::exists(AddPathSeparator(folder) + QStringLiteral("QvMST.mdb"))) {
        *message = QStringLiteral("取得元フォルダに[QvMST.mdb]が存在しません！");
        return false;
    }
    if (!DivisionChosen()) {
        *message = QStringLiteral("区分が選択されていません。");
        return false;
    }
    const std::unique_ptr<SourceDatabase> other =
        SourceDatabase::Open(AddPathSeparator(folder) + DatabaseKind::FileName(DatabaseKind::kOtherMaster));
    if (!other) {
        *message = QStringLiteral("取得元のマスタを開けません。");
        return false;
    }
    const QString key = MstInfo().Key(current_);
    QString table = MstInfo().TableName(current_);
    // Two masters are read from a table of another name in the other database; the rest use the
    // same name as here.
    if (key == QStringLiteral("裁判所")) table = QStringLiteral("T_SAIBANSHO");
    if (key == QStringLiteral("特記事項文章")) table = QStringLiteral("T_BUN_TOKKI_JIKO");
    // For this master the other table's F_COL2 lands in the first column here, and the following
    // columns move along with it.
    const int firstColumn = key == QStringLiteral("道路の種類") ? 2 : 1;
    if (!readOtherRows(*other, table, division_, Cols(), firstColumn, rows)) {
        rows->clear();
        *message = QStringLiteral("取得元のマスタを開けません。");
        return false;
    }
    return true;
}

bool MasterEditor::SelectionText(const QList<QString> &rowTexts, const QList<bool> &ticked, int activeRow, QString *text) {
    QStringList chosen;
    for (qsizetype r = 0; r < rowTexts.size(); ++r)
        if (ticked.value(r)) chosen.append(rowTexts.at(r));
    // The active row counts only when nothing is ticked. With no valid active row either, the
    // result is false and *text is left untouched.
    if (chosen.isEmpty()) {
        if (activeRow < 0 || activeRow >= rowTexts.size()) return false;
        chosen.append(rowTexts.at(activeRow));
    }
    *text = chosen.join(QStringLiteral("\r\n"));
    return true;
}

QStringList ListBoxItems(SqliteDatabase *db, const QString &tableName, qint32 division) {
    QStringList items;
    if (!db || tableName.isEmpty() || !db->tableExists(tableName)) return items;
    SqliteStatement query = db->prepare(QStringLiteral("SELECT F_COL1, F_COL2 FROM %1 WHERE F_KBN=? ORDER BY F_ROW, F_CODE").arg(quoted(tableName)));
    query.bind(division);
    const bool eras = tableName == QLatin1String("T_WAREKI");
    while (query.step()) {
        const QString second = query.text(1);
        // "3" and "North" are listed as "3-North"; an empty second column leaves out the dash, and
        // eras show their first column alone.
        items.append(second.isEmpty() || eras ? query.text(0) : query.text(0) + u'-' + second);
    }
    return items;
}

bool AddListBoxItem(SqliteDatabase *db, const QString &tableName, qint32 division, const QString &value) {
    // "a,b" gives "a", "b" and two empty texts; whatever follows a fourth comma is dropped.
    const QStringList values = value.split(u',');
    return MstInfo().AddMst(db, tableName, division, values.value(0), values.value(1), values.value(2), values.value(3));
}
