/*
 * Shows a finished cross table twice in one splitter: as a locked grid with the totals marked, and
 * as a stacked bar chart. Show() empties both parts, copies the model's texts into the grid, draws
 * the chart from the underlying counts and then shares the width between them. Clear() also runs
 * at the end of the constructor, so a new page starts empty. Double clicks leave the page as a
 * signal.
 */
#include "analysis/ui/AnalysisCrossTablePage.h"

#include "analysis/CrossTableAnalysisModel.h"
#include "analysis/ui/ChartOutput.h"
#include "app/ui/ScreenParts.h"
#include "grid/SpreadCellFormat.h"
#include "grid/ui/SpreadView.h"

#include <QBarCategoryAxis>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QHBoxLayout>
#include <QHorizontalStackedBarSeries>
#include <QLabel>
#include <QPushButton>
#include <QSplitter>
#include <QValueAxis>
#include <QVBoxLayout>

#include <algorithm>

namespace {

constexpr long kRed = 255;
constexpr int kChartHeight = 420;
// Each row title's bar, and room for the title, the legend and the axis.
constexpr int kBarHeight = 22, kChartFrame = 150;

}  // namespace

AnalysisCrossTablePage::AnalysisCrossTablePage(const QString &caption, QWidget *parent) : QFrame(parent) {
    setObjectName(QStringLiteral("Page_2"));
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, QColor(0xEF, 0xF3, 0xF6));
    setPalette(palette);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 10, 16, 18);
    layout->addWidget(MakeSectionTitle(this, caption));
    auto *top = new QHBoxLayout;
    top->addWidget(MakeNote(this, QStringLiteral("※セルをダブルクリックすると、一覧が表示されます")));
    top->addStretch();
    // chart_ is still null at this point, so the buttons get a function that looks it up when it
    // is called.
    ChartOutput::AddButtons(this, top, [this] { return QList<QChartView *>{chart_}; });
    layout->addLayout(top);

    auto *split = split_ = new QSplitter(Qt::Horizontal, this);
    split->setObjectName(QStringLiteral("splTable"));
    split->setChildrenCollapsible(false);
    grid_ = new SpreadView(split);
    grid_->setObjectName(QStringLiteral("spdTable"));
    grid_->setMinimumSize(360, kChartHeight);
    table_.StartObject(grid_);
    chart_ = new QChartView(new QChart, split);
    chart_->setObjectName(QStringLiteral("chartTable"));
    chart_->setRenderHint(QPainter::Antialiasing);
    chart_->setMinimumSize(560, kChartHeight);
    split->addWidget(grid_);
    split->addWidget(chart_);
    split->setStretchFactor(0, 3);
    split->setStretchFactor(1, 2);
    layout->addWidget(split, 1);
    connect(grid_, &SpreadView::DblClick, this, [this](long col, long row) { emit CellDoubleClicked(int(row), int(col)); });
    Clear();
}

AnalysisCrossTablePage::~AnalysisCrossTablePage() { table_.EndObject(); }

void AnalysisCrossTablePage::Clear() {
    table_.SetMaxRows(0);
    table_.SetMaxCols(0);
    chart_->chart()->removeAllSeries();
    // removeAllSeries() deletes the series itself, but removeAxis() hands the axis back to the
    // caller, which has to delete it. axes() returns a list of its own, so the loop is not
    // disturbed by the removals.
    for (QAbstractAxis *axis : chart_->chart()->axes()) {
        chart_->chart()->removeAxis(axis);
        delete axis;
    }
    chart_->chart()->setTitle(QString());
}

void AnalysisCrossTablePage::Show(const CrossTableAnalysisModel &model, const QString &chartTitle) {
    Clear();
    // The model counts the title row and column, the grid does not: with 5 model rows the grid
    // gets 4, and the loops run from title row 0 to 4.
    const long rows = model.GridRowCount() - 1, cols = model.GridColumnCount() - 1;
    grid_->BeginUpdate();
    table_.SetMaxCols(cols);
    table_.SetMaxRows(rows);
    table_.SetupCellTypeStatic(ClaSpread::kAll, ClaSpread::kAll, SpreadAlignRight);
    table_.SetCellLock(ClaSpread::kAll, ClaSpread::kAll, true);
    for (long row = 0; row <= rows; ++row)
        for (long col = 0; col <= cols; ++col) {
            table_.SetCellText(col, row, model.GridText(int(row), int(col)));
            if (model.IsTotal(int(row), int(col))) table_.SetCellForeColor(col, row, kRed);
        }
    for (long col = 0; col <= cols; ++col) table_.SetMaxTextColWidth(col);
    grid_->EndUpdate();
    drawChart(model, chartTitle);
    // The table as wide as its columns (when the chart keeps its room), the chart the rest.
    const int wanted = int(table_.MaxWidth() / SpreadView::kTwipsPerPixel) + 2 * grid_->frameWidth() + 24;
    const int room = std::max(0, split_->width() - chart_->minimumWidth() - split_->handleWidth());
    // With a splitter of 1000, a chart minimum of 560 and a handle of 5, room is 435, so a wanted
    // 600 becomes 435 and a wanted 300 becomes 360. The upper bound is raised to the grid's
    // minimum because std::clamp needs it to be no less than the lower one.
    const int width = std::clamp(wanted, grid_->minimumWidth(), std::max(grid_->minimumWidth(), room));
    split_->setSizes({width, std::max(chart_->minimumWidth(), split_->width() - width)});
}

void AnalysisCrossTablePage::drawChart(const CrossTableAnalysisModel &model, const QString &title) {
    const CrossTable &table = model.Table();
    QChart *chart = chart_->chart();
    chart->setTitle(title);
    // Titles nothing was counted under would only crowd the chart.
    QList<int> rows, columns;
    // Index ColumnCount() holds the row's total. A category axis on the left starts at the bottom,
    // so the order is reversed.
    for (int row = 0; row < table.RowCount(); ++row)
        if (table.Cell(row, table.ColumnCount()) > 0) rows.prepend(row);  // the first title on top
    for (int column = 0; column < table.ColumnCount(); ++column)
        if (table.Cell(table.RowCount(), column) > 0) columns.append(column);
    auto *series = new QHorizontalStackedBarSeries(chart);
    for (int column : columns) {
        auto *set = new QBarSet(table.ColumnTitles().at(column), series);
        // Values are matched to titles by position, so this must walk rows in the same order as
        // the axis below.
        for (int row : rows) set->append(double(table.Cell(row, column)));
        series->append(set);
    }
    chart->addSeries(series);
    auto *titles = new QBarCategoryAxis(chart);
    for (int row : rows) titles->append(table.RowTitles().at(row));
    auto *counts = new QValueAxis(chart);
    counts->setLabelFormat(QStringLiteral("%d"));
    counts->setTitleText(QStringLiteral("件数"));
    chart->addAxis(titles, Qt::AlignLeft);
    chart->addAxis(counts, Qt::AlignBottom);
    series->attachAxis(titles);
    series->attachAxis(counts);
    counts->applyNiceNumbers();
    // Rounding to nice numbers can move the lower end, and a count has nothing to show below 0.
    if (counts->min() < 0) counts->setMin(0);
    // A few short names fit under the bars; more go down the right side.
    chart->legend()->setAlignment(columns.size() > 5 ? Qt::AlignRight : Qt::AlignBottom);
    // Up to 12 rows fit the standard height (150 + 22 * 12 = 414); 13 rows need 436.
    chart_->setMinimumHeight(std::max(kChartHeight, kChartFrame + kBarHeight * int(rows.size())));
    grid_->setMinimumHeight(chart_->minimumHeight());
}

bool AnalysisCrossTablePage::SaveChartAs(const QString &path) const {
    return ChartOutput::SaveAs({chart_}, path);
}
