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
    // The statement a fill runs for the condition (its values bound in order).
    QString QueryText(const SqlCondition &condition) const;
    // Lists every property of the screen's kinds that meets the conditions. A failing query
    // leaves the rows as they were.
    bool Fill(const AnalysisConditions &conditions, ErrorInfo *error = nullptr);
    // The same, narrowed further (a cell of a cross table).
    bool Fill(const AnalysisConditions &conditions, const SqlCondition &narrowing, ErrorInfo *error = nullptr);
    void Clear();

    int RowCount() const { return table_.rows; }
    int ColumnCount() const { return int(definition_.columns.size()); }
    // Rows count from 0, columns from 1 as in the grid: a number (double) in a number column, a
    // text in a text column, nothing in the mark and the jump button.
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
    Query selectedColumns() const;
    // Rows of properties (else of sale groups), and the column of a row's case.
    bool propertyList() const;
    QString caseCodeColumn() const;

    AnalysisScreenDefinition definition_;
    QString folder_;
    DatabasePtr caseDb_;
    DatabasePtr masterDb_;
    QList<EraRow> eras_;
    // The cells row after row: a number, or the index of a text in texts_. A list of twenty years
    // holds the same courts, cities and names again and again: each is kept once.
    union Cell {
        double number;
        qint64 text;
    };
    struct Table {
        std::vector<Cell> cells;
        std::vector<QString> texts;
        int rows = 0;
    };
    const Cell &cell(int row, int col) const { return table_.cells[size_t(row) * size_t(ColumnCount()) + size_t(col - 1)]; }
    bool isText(int col) const;

    Table table_;
};
