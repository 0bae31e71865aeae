#pragma once

#include "analysis/AnalysisConditions.h"
#include "analysis/AnalysisScreenDefinition.h"
#include "data/MduDBCom.h"
#include "data/SqlCondition.h"
#include "foundation/EraDate.h"
#include "foundation/ErrorInfo.h"

#include <QByteArray>
#include <QVariant>

#include <vector>

// One row of an analysis list: per grid column a number (double), a text, or nothing (the mark
// and the jump button).
struct AnalysisListRow {
    std::vector<QVariant> cells;
};

// The list of an analysis screen, free of widgets: the conditions turned into one query over the
// case database, the rows it gives (filtered by the case-number range), their cells by the
// screen's column table, sorting, and the list as CSV. Never writes to a database.
class AnalysisListModel {
public:
    explicit AnalysisListModel(const AnalysisScreenDefinition &definition);
    ~AnalysisListModel();
    AnalysisListModel(const AnalysisListModel &) = delete;
    AnalysisListModel &operator=(const AnalysisListModel &) = delete;

    const AnalysisScreenDefinition &Definition() const { return definition_; }
    // Opens the case database of the data folder and the master database (for the era table).
    bool Open(const QString &folder, ErrorInfo *error = nullptr);
    void Close();
    const QString &Folder() const { return folder_; }
    SqliteDatabase *CaseDatabase() const { return caseDb_.get(); }
    SqliteDatabase *MasterDatabase() const { return masterDb_.get(); }
    const QList<EraRow> &Eras() const { return eras_; }

    // The condition the page's fields give, with the era table as it stands.
    SqlCondition Condition(const AnalysisConditions &conditions) const;
    // Lists every property of the screen's kinds that meets the conditions. A failing query
    // leaves the rows as they were.
    bool Fill(const AnalysisConditions &conditions, ErrorInfo *error = nullptr);
    void Clear() { rows_.clear(); }

    int RowCount() const { return int(rows_.size()); }
    int ColumnCount() const { return int(definition_.columns.size()); }
    // Rows count from 0, columns from 1 as in the grid.
    QVariant Value(int row, int col) const;
    // The cell as the list shows it: numbers in the column's format.
    QString Text(int row, int col) const;
    static QString FormatNumber(double value, int decimals, bool separator);

    struct SortKey {
        int column = 0;  // from 1
        bool descending = false;
    };
    // Sorts by the keys in priority order: numbers by value, texts as text; equal rows keep their order.
    void Sort(const std::vector<SortKey> &keys);

    // The shown columns (no hidden, button or mark column): their headers, then every row, as
    // CP932 comma-separated lines with CR LF, texts quoted. False when a text CP932 cannot hold.
    bool Csv(QByteArray *bytes, QString *refused = nullptr) const;

private:
    struct Query;

    AnalysisScreenDefinition definition_;
    QString folder_;
    DatabasePtr caseDb_;
    DatabasePtr masterDb_;
    QList<EraRow> eras_;
    std::vector<AnalysisListRow> rows_;
};
