#pragma once

#include <QList>
#include <QString>

#include <functional>

class QBoxLayout;
class QChartView;
class QWidget;

// Charts of the analysis screens put on paper or into a file, one below the other.
namespace ChartOutput {

// A ".pdf" file gets a PDF page, any other an image (PNG) with each chart at its height on the
// screen; false when the file cannot be written.
bool SaveAs(const QList<QChartView *> &views, const QString &path);
void Print(const QList<QChartView *> &views, QWidget *owner);
void Preview(const QList<QChartView *> &views, QWidget *owner);
// Asks for the file, then saves; a failure is told.
void SaveWithDialog(const QList<QChartView *> &views, QWidget *owner);
// "グラフの印刷...", "グラフのプレビュー" and "グラフの保存..." at the end of a line of the page.
void AddButtons(QWidget *owner, QBoxLayout *line, const std::function<QList<QChartView *>()> &views);

}  // namespace ChartOutput
