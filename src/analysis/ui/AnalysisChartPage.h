#pragma once

#include "analysis/AnalysisChartPlot.h"

#include <QFrame>
#include <QList>

#include <vector>

class AnalysisListModel;
class QChartView;
class QLabel;
class QPushButton;

// The chart page of an analysis list: one scatter chart per plot of the list's table, drawn
// from the rows the list holds, the conditions in the title; printed, previewed and saved as PNG
// or PDF.
class AnalysisChartPage : public QFrame {
    Q_OBJECT
public:
    AnalysisChartPage(const QString &caption, const std::vector<AnalysisChartPlot> &plots, QWidget *parent = nullptr);

    // Draws every plot again from the list's rows; the condition line goes into each title.
    void Redraw(const AnalysisListModel &list, const QString &conditions);
    // The charts one below the other, as printed and saved. A ".pdf" file gets a PDF page, any
    // other an image (PNG); false when the file cannot be written.
    bool SaveAs(const QString &path) const;
    void Print(QWidget *owner) const;
    void Preview(QWidget *owner) const;

    QList<QChartView *> Views() const { return views_; }
    // Points of each series of the plot of that index, and how many of them are drawn.
    QList<int> PointCounts(int plot) const;
    QList<int> DrawnCounts(int plot) const;

private:

    std::vector<AnalysisChartPlot> plots_;
    QList<QChartView *> views_;
    QList<QList<int>> pointCounts_, drawnCounts_;
};
