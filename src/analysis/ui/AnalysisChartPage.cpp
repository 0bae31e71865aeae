/*
 * Shows one scatter chart per plot and redraws them from the rows of an analysis list. The
 * constructor creates the empty views in the order of the plots, and Redraw relies on that order
 * to pair them by index. Redraw rebuilds axes and series from scratch: it gathers the points, fits
 * the axes to them, then thins the points to what the axes can show. Saving, printing and preview
 * pass the same views to ChartOutput, so they work on the charts as last drawn.
 */
#include "analysis/ui/AnalysisChartPage.h"

#include "analysis/AnalysisChartData.h"
#include "analysis/AnalysisListModel.h"
#include "analysis/ui/ChartOutput.h"

#include <QChart>
#include <QChartView>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScatterSeries>
#include <QValueAxis>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

constexpr int kChartHeight = 360;
constexpr double kMarkerSize = 7;
// Cells of the drawing grid: about a marker's size on a chart as wide as the screen.
constexpr int kDrawnColumns = 400, kDrawnRows = 120;

// An axis that fits its values with a little room, on round numbers.
void FitAxis(QValueAxis *axis, double low, double high) {
    // Redraw starts its search at plus and minus infinity, so a plot without points arrives here
    // with low above high and gets an axis from 0 to 1.
    if (low > high) {
        low = 0;
        high = 1;
    }
    // A single value would give an axis of no width; 5 becomes 4 to 6.
    if (low == high) {
        low -= 1;
        high += 1;
    }
    // Room of 5% at each end: values from 100 to 300 ask for 90 to 310 before rounding.
    const double margin = (high - low) * 0.05;
    // Amounts, areas and ages are never below 0: the axis does not start there either.
    axis->setRange(low >= 0 ? std::max(0.0, low - margin) : low - margin, high + margin);
    axis->applyNiceNumbers();
    // Has to follow applyNiceNumbers, which changes the range just set.
    if (low >= 0 && axis->min() < 0) axis->setMin(0);
    // Rates with their decimals, everything wider in whole units.
    axis->setLabelFormat(high - low < 10 ? QStringLiteral("%.2f") : QStringLiteral("%.0f"));
}

}  // namespace

// The chart passed to each QChartView is owned by that view, and the views are children of the
// page, so nothing here needs deleting by hand.
AnalysisChartPage::AnalysisChartPage(const QString &caption, const std::vector<AnalysisChartPlot> &plots, QWidget *parent)
    : QFrame(parent), plots_(plots) {
    setObjectName(QStringLiteral("Page_3"));
    setAutoFillBackground(true);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 10, 16, 18);
    auto *top = new QHBoxLayout;
    auto *title = new QLabel(caption, this);
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    top->addWidget(title);
    top->addStretch();
    // The buttons are added before the views exist. The function reads the member each time it is
    // called, so it returns the list as filled by the loop below.
    ChartOutput::AddButtons(this, top, [this] { return views_; });
    layout->addLayout(top);
    for (size_t index = 0; index < plots_.size(); ++index) {
        auto *view = new QChartView(new QChart, this);
        view->setObjectName(QStringLiteral("chart_%1").arg(index + 1));
        view->setRenderHint(QPainter::Antialiasing);
        view->setMinimumHeight(kChartHeight);
        view->chart()->setTitle(plots_[index].title);
        layout->addWidget(view);
        views_.append(view);
    }
}

void AnalysisChartPage::Redraw(const AnalysisListModel &list, const QString &conditions) {
    // One empty inner list per view, so that the counts appended further down start afresh with
    // each redraw.
    drawnCounts_ = QList<QList<int>>(views_.size());
    pointCounts_ = QList<QList<int>>(views_.size());
    for (int index = 0; index < views_.size(); ++index) {
        const AnalysisChartPlot &plot = plots_[size_t(index)];
        QChart *chart = views_[index]->chart();
        // Series go first, which also deletes them, and then the axes they were attached to.
        // removeAxis hands ownership of the axis back, so it is deleted here; otherwise old axes
        // would pile up with each redraw.
        chart->removeAllSeries();
        for (QAbstractAxis *axis : chart->axes()) {
            chart->removeAxis(axis);
            delete axis;
        }
        chart->setTitle(QStringLiteral("%1（%2）").arg(plot.title, conditions));
        auto *x = new QValueAxis(chart);
        auto *y = new QValueAxis(chart);
        x->setTitleText(plot.xTitle);
        y->setTitleText(plot.yTitle);
        chart->addAxis(x, Qt::AlignBottom);
        chart->addAxis(y, Qt::AlignLeft);
        // Limits are taken over the points of all series together, because the series share one
        // pair of axes.
        const std::vector<AnalysisChartPoints> all = AnalysisChartData::PlotPoints(list, plot);
        double xLow = INFINITY, xHigh = -INFINITY, yLow = INFINITY, yHigh = -INFINITY;
        for (const AnalysisChartPoints &points : all)
            for (const QPointF &point : points.points) {
                xLow = std::min(xLow, point.x());
                xHigh = std::max(xHigh, point.x());
                yLow = std::min(yLow, point.y());
                yHigh = std::max(yHigh, point.y());
            }
        // Both axes must be fitted before the loop below, since thinning uses their final, rounded
        // limits.
        FitAxis(x, xLow, xHigh);
        FitAxis(y, yLow, yHigh);
        for (const AnalysisChartPoints &points : all) {
            auto *series = new QScatterSeries(chart);
            // The name counts every point; the drawing keeps one per spot a marker covers.
            series->setName(QStringLiteral("%1（%2件）").arg(points.name).arg(points.points.size()));
            series->setMarkerSize(kMarkerSize);
            // The grid lies over the visible range: with an x axis from 0 to 800, its 400 columns
            // are 2 units wide. Limits and counts above still come from the full set of points.
            const std::vector<QPointF> drawn = AnalysisChartData::ThinForDrawing(points.points, x->min(), x->max(), y->min(),
                                                                                 y->max(), kDrawnColumns, kDrawnRows);
            series->replace(QList<QPointF>(drawn.begin(), drawn.end()));
            // The series must belong to the chart before its axes can be attached; without them
            // the points would not follow the fitted scale.
            chart->addSeries(series);
            series->attachAxis(x);
            series->attachAxis(y);
            drawnCounts_[index].append(int(drawn.size()));
            pointCounts_[index].append(int(points.points.size()));
        }
    }
}

// Gives an empty list before the first Redraw and for an index outside the plots, as value() falls
// back to a default. DrawnCounts does the same, and both list the series in the same order.
QList<int> AnalysisChartPage::PointCounts(int plot) const { return pointCounts_.value(plot); }

QList<int> AnalysisChartPage::DrawnCounts(int plot) const { return drawnCounts_.value(plot); }

bool AnalysisChartPage::SaveAs(const QString &path) const { return ChartOutput::SaveAs(views_, path); }

void AnalysisChartPage::Print(QWidget *owner) const { ChartOutput::Print(views_, owner); }

void AnalysisChartPage::Preview(QWidget *owner) const { ChartOutput::Preview(views_, owner); }

