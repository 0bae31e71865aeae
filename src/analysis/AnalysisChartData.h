#pragma once

#include "analysis/AnalysisChartPlot.h"
#include "analysis/AnalysisConditions.h"
#include "analysis/AnalysisScreenDefinition.h"

#include <QPointF>
#include <QString>

#include <optional>
#include <vector>

class AnalysisListModel;

// The points of one series of a plot, in the order of the list's rows.
struct AnalysisChartPoints {
    QString name;
    std::vector<QPointF> points;
};

namespace AnalysisChartData {

// The points of each series of the plot from the rows the list holds; a row without one of the
// two values gives no point.
std::vector<AnalysisChartPoints> PlotPoints(const AnalysisListModel &list, const AnalysisChartPlot &plot);
// The points as drawn on a grid of columns × rows cells over the area [left, right] × [bottom,
// top]: one point per cell that holds any, the first in the list's order. Tens of thousands of
// points drawn one by one would keep the screen waiting and show nothing more.
std::vector<QPointF> ThinForDrawing(const std::vector<QPointF> &points, double left, double right, double bottom, double top,
                                    int columns, int rows);
// A "yyyy/mm/dd" date as a year with its fraction; nothing for "" or a text of another form.
std::optional<double> YearOfDate(const QString &date);
// The conditions in a line for a chart's title: "条件なし" when nothing narrows the list.
QString DescribeConditions(const AnalysisConditions &conditions, const std::vector<AnalysisSelectionRow> &rows);

}  // namespace AnalysisChartData
