#pragma once

#include <QString>

#include <vector>

// Where a chart takes a value of a list row from, by the headers of the list's columns.
struct AnalysisChartValue {
    enum class Kind {
        Number,       // the column's number; 0 counts as not given
        YearOfDate,   // a "yyyy/mm/dd" column as a year with its fraction
        YearsBetween, // the years from the date of `column` to the date of `until`
    };
    Kind kind = Kind::Number;
    QString column;
    QString until;
};

// One set of points of a plot, drawn in its own colour.
struct AnalysisChartSeries {
    QString name;
    AnalysisChartValue y;
};

// A scatter plot of some columns of an analysis list against another, one point per row that has
// both values.
struct AnalysisChartPlot {
    QString title;
    QString xTitle, yTitle;
    AnalysisChartValue x;
    std::vector<AnalysisChartSeries> series;
};

namespace AnalysisChartValues {
inline AnalysisChartValue Number(const QString &column) { return {AnalysisChartValue::Kind::Number, column, QString()}; }
inline AnalysisChartValue YearOf(const QString &column) { return {AnalysisChartValue::Kind::YearOfDate, column, QString()}; }
inline AnalysisChartValue YearsBetween(const QString &from, const QString &until) {
    return {AnalysisChartValue::Kind::YearsBetween, from, until};
}
}  // namespace AnalysisChartValues
