#pragma once

#include "data/SqlCondition.h"
#include "foundation/ErrorInfo.h"

#include <QAbstractTableModel>
#include <QList>
#include <QVariant>

#include <vector>

class SqliteDatabase;

// One case of the case list: the columns the list shows, its check box, its code and the two
// hidden sort keys.
struct CaseListRow {
    qint32 code = 0;        // F_CODE, the item's tag
    bool complete = false;  // F_INPUT_CHK = 1
    QString nengo;          // F_JIKEN_NENGO
    qint32 nen = 0;         // F_JIKEN_NEN
    QString kigo;           // F_JIKEN_KIGO
    QString no;             // F_JIKEN_NO
    QString saiban;         // F_SAIBAN
    QString sibu;           // F_SIBU
    QString hyokaDate;      // the valuation date in the era-date display form
    qint64 dateRank = 0;    // running number of the valuation dates in the order of the fill
    bool keysBuilt = false;  // the two keys below are made when first needed
    QString sortKey1;       // branch + case number
    QString sortKey2;       // valuation date + case number

    // The six key columns equal?
    bool SameKey(const CaseListRow &other) const;
};

// What to list: a condition on T_JIKEN (and, when it says so, on the sale groups and properties
// joined to it) and a case-number range.
struct CaseListQuery {
    SqlCondition condition;
    bool spansGroupsAndProperties = false;
    QString numberFrom;
    QString numberTo;
};

// The cases the screen opens with: those not yet marked input-complete.
SqlCondition IncompleteCasesCondition();

// The list query: only the listed columns, each case once, newest valuation date first.
QString CaseListSql(const CaseListQuery &query);
// Reads the listed cases in list order and numbers their valuation dates; the text of the sort
// keys is left to BuildCaseSortKeys or to the model's sorting. False (rows left empty) when the
// query cannot run.
bool ReadCaseList(SqliteDatabase &db, const CaseListQuery &query, std::vector<CaseListRow> &rows, ErrorInfo *error = nullptr);
// One case as the list shows it (no sort keys); false when it does not exist.
bool ReadCaseListRow(SqliteDatabase &db, qint32 code, CaseListRow &row);
// Numbers the valuation dates in list order: 1 for the first, raised at each change.
void RankValuationDates(std::vector<CaseListRow> &rows);
// Sets the hidden sort keys of rows in list order.
void BuildCaseSortKeys(std::vector<CaseListRow> &rows);
// The number part of both sort keys: the case number read as a number, ten digits.
QString CaseNumberKey(const QString &no);

// The heading of the case menu: the case key, the address of the sale group and the valuation date.
struct CaseHeading {
    QString caseKey;
    QString address;
    QString hyokaDate;
};
// The sale group whose address the heading shows: the case's first by F_GROUP; 0 when the case
// has none, so that no other case's sale group is ever shown.
qint32 HeadingSaleGroupOfCase(SqliteDatabase &db, qint32 caseCode);
// False when the case does not exist; sale group 0 gives no address.
bool ReadCaseHeading(SqliteDatabase &db, qint32 caseCode, qint32 groupCode, CaseHeading &heading);

// Writes F_INPUT_CHK of one case at once.
bool SetCaseComplete(SqliteDatabase &db, qint32 code, bool complete, ErrorInfo *error = nullptr);
// Deletes the cases with every row under them in one transaction: all of them or none.
bool DeleteCases(SqliteDatabase &db, const QList<qint32> &codes, ErrorInfo *error = nullptr);

// The case list as a table: columns 0 to 6 as shown, 7 and 8 the hidden sort keys; column 0
// carries the input-complete check box, whose change is written to the attached database at
// once; Qt::UserRole + 2 gives the case code.
class CaseListModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { kNengo, kNen, kKigo, kNo, kSaiban, kSibu, kHyokaDate, kSortKey1, kSortKey2, kColumnCount };
    static constexpr int kKeyRole = Qt::UserRole + 1;
    static constexpr int kCodeRole = Qt::UserRole + 2;

    explicit CaseListModel(QObject *parent = nullptr);

    // The database check-box changes are written to (null: none written, none accepted).
    void SetDatabase(SqliteDatabase *db) { db_ = db; }
    // What every item shows in front of its first column (an icon, made by the screen).
    void SetDecoration(const QVariant &decoration) { decoration_ = decoration; }

    // Fills the list from the database; false with the list emptied when the query fails.
    bool Fill(SqliteDatabase &db, const CaseListQuery &query, ErrorInfo *error = nullptr);
    void Clear();
    const std::vector<CaseListRow> &Rows() const { return rows_; }
    qint32 CodeAt(int row) const;
    int RowOfCode(qint32 code) const;  // -1 when not listed

    // After a case was created: the item of the same key takes the case's code and columns (a
    // case that replaced another keeps no stale code); otherwise an item is appended. Its row.
    int PlaceCase(const CaseListRow &row);
    // Refreshes columns 0 to 6 and the check box of the item of row.code; the sort keys stay.
    void RefreshCase(const CaseListRow &row);
    // Sets an item's check box as the database now holds it, without writing.
    void ShowComplete(qint32 code, bool complete);
    void RemoveCodes(const QList<qint32> &codes);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    // Sorts ascending as text by a sort-key column (7 or 8); other columns are ignored.
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

signals:
    // A check box was changed by the user and written to the database.
    void CompleteChanged(qint32 code, bool complete);
    // Writing a check box failed; the item keeps its state.
    void CompleteFailed(const ErrorInfo &error);

private:
    // Makes the sort keys of the rows that have none yet.
    void ensureKeys() const;

    mutable std::vector<CaseListRow> rows_;
    SqliteDatabase *db_ = nullptr;
    QVariant decoration_;
};
