#pragma once

#include "grid/ui/ClaSpread.h"

#include <QFrame>

class CrossTableAnalysisModel;
class QChartView;
class SpreadView;

// The table page of an aggregation screen: the cross table with its totals in red, and beside it
// a bar chart of the counts of each row title stacked by column title, which prints and saves
// on its own. A double click on a cell asks for the list of the groups counted in it.
class AnalysisCrossTablePage : public QFrame {
    Q_OBJECT
public:
    AnalysisCrossTablePage(const QString &caption, QWidget *parent = nullptr);
    ~AnalysisCrossTablePage() override;

    // Shows the table the model holds; the chart takes the title.
    void Show(const CrossTableAnalysisModel &model, const QString &chartTitle);
    void Clear();

    SpreadView *TableGrid() const { return grid_; }
    ClaSpread &Table() { return table_; }
    QChartView *Chart() const { return chart_; }
    // The chart as PNG, or PDF for a ".pdf" file; false when it cannot be written.
    bool SaveChartAs(const QString &path) const;

signals:
    // Rows and columns as the grid counts them: titles in 0.
    void CellDoubleClicked(int row, int col);

private:
    void drawChart(const CrossTableAnalysisModel &model, const QString &title);

    class QSplitter *split_ = nullptr;
    SpreadView *grid_ = nullptr;
    ClaSpread table_;
    QChartView *chart_ = nullptr;
};
