#pragma once

#include "analysis/AmountBands.h"
#include "analysis/AnalysisConditions.h"
#include "analysis/AnalysisScreenDefinition.h"
#include "analysis/CrossTable.h"
#include "analysis/OccurrenceAnalysis.h"
#include "data/SqlCondition.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <array>

class AnalysisListModel;
struct ErrorInfo;

// The cross table of an aggregation screen, free of widgets: the items it may count by, the table
// as its grid shows it (titles in row 0 and column 0, totals last), the choices of the list page
// and the narrowing of the list that a cell or those choices ask for. Never writes to a database.
class CrossTableAnalysisModel {
public:
    inline static const QString kAll = QStringLiteral("全て");
    inline static const QString kTotal = QStringLiteral("合計");

    explicit CrossTableAnalysisModel(AnalysisCrossTable kind);

    AnalysisCrossTable Kind() const { return kind_; }
    // The items the condition page offers, in order.
    QStringList ItemCaptions() const;

    // What the condition page chose: the item down the title column, the one across the title row
    // (two-item tables only), and the band amounts (sale status by amount).
    struct Choice {
        QString rowItem;
        QString columnItem;
        std::array<double, AmountBands::kCount> bandAmounts{};
    };
    // Counts the sale groups the list's conditions select. False with a warning for items that
    // cannot be counted, or with an error; the table stays as it was then.
    bool Build(const AnalysisListModel &list, const AnalysisConditions &conditions, const Choice &choice, QString *warning,
               ErrorInfo *error = nullptr);
    void Clear();
    bool IsBuilt() const { return built_; }
    const CrossTable &Table() const { return table_; }

    // The grid: row 0 and column 0 hold titles, the last row (and for two items the last column)
    // the totals. A count of 0 shows empty.
    int GridRowCount() const;
    int GridColumnCount() const;
    QString GridText(int row, int col) const;
    // A cell shown in red: the totals.
    bool IsTotal(int row, int col) const;
    // Cells holding numbers (right-aligned, bare in CSV).
    bool IsNumber(int row, int col) const { return row > 0 && col > 0; }

    // The list page's drop-downs: "全て" and the row titles; "全て" and the column titles (the
    // sale-category master's entries for the sale status).
    QStringList RowChoices() const;
    QStringList ColumnChoices() const;
    // The choices a double click on a cell sets: "全て" for a total, "" where the column's title is
    // not among the choices. False for a title cell.
    bool ChoicesOfCell(int row, int col, QString *rowChoice, QString *columnChoice) const;
    // The sale groups of two choices, bound. "全て" stands for every title the table counts by, so
    // that a total lists exactly the groups it counted. False with the warning when a choice is
    // missing or the table was never built.
    bool ListCondition(const QString &rowChoice, const QString &columnChoice, SqlCondition *condition, QString *warning) const;

    // The grid as CSV (CP932, CR LF, titles quoted, counts bare); false when CP932 cannot hold a title.
    bool Csv(QByteArray *bytes, QString *refused = nullptr) const;

private:
    bool twoItems() const { return kind_ == AnalysisCrossTable::Occurrence; }
    const CrossTableItem *item(const QString &caption) const;
    SqlCondition choiceCondition(const CrossTableItem &item, const QStringList &titles, const QString &choice) const;

    AnalysisCrossTable kind_;
    bool built_ = false;
    CrossTableItem rowItem_, columnItem_;
    AmountBands bands_;
    CrossTable table_;
    QStringList columnChoices_;
};
