#pragma once

#include <QList>
#include <QString>

class QChartView;
class QWidget;

// Charts of the analysis screens put on paper or into a file, one below the other.
namespace ChartOutput {

// A ".pdf" file gets a PDF page, any other an image (PNG) of that height per chart; false when
// the file cannot be written.
bool SaveAs(const QList<QChartView *> &views, const QString &path, int chartHeight);
void Print(const QList<QChartView *> &views, QWidget *owner);
void Preview(const QList<QChartView *> &views, QWidget *owner);
// Asks for the file, then saves; a failure is told.
void SaveWithDialog(const QList<QChartView *> &views, int chartHeight, QWidget *owner);

}  // namespace ChartOutput
