#include "analysis/ui/ChartOutput.h"

#include "app/ui/MessageBoxes.h"

#include <QChartView>
#include <QFileDialog>
#include <QImage>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>

#include <algorithm>

namespace ChartOutput {

namespace {

void Render(const QList<QChartView *> &views, QPainter &painter, const QRect &area) {
    if (views.isEmpty()) return;
    const int height = area.height() / int(views.size());
    for (int index = 0; index < views.size(); ++index) {
        const QRect target(area.left(), area.top() + index * height, area.width(), height);
        views[index]->render(&painter, target, QRect(), Qt::KeepAspectRatio);
    }
}

}  // namespace

bool SaveAs(const QList<QChartView *> &views, const QString &path, int chartHeight) {
    if (path.endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive)) {
        QPdfWriter pdf(path);
        pdf.setPageOrientation(QPageLayout::Portrait);
        pdf.setResolution(150);
        QPainter painter;
        if (!painter.begin(&pdf)) return false;
        Render(views, painter, painter.viewport());
        return painter.end();
    }
    const int width = views.isEmpty() ? 800 : std::max(800, views.first()->width());
    QImage image(width, chartHeight * int(std::max<qsizetype>(1, views.size())), QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    Render(views, painter, image.rect());
    painter.end();
    return image.save(path, "PNG");
}

void Print(const QList<QChartView *> &views, QWidget *owner) {
    QPrinter printer(QPrinter::HighResolution);
    QPrintDialog dialog(&printer, owner);
    if (dialog.exec() != QDialog::Accepted) return;
    QPainter painter(&printer);
    Render(views, painter, painter.viewport());
}

void Preview(const QList<QChartView *> &views, QWidget *owner) {
    QPrinter printer(QPrinter::HighResolution);
    QPrintPreviewDialog dialog(&printer, owner);
    QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog, [&views](QPrinter *target) {
        QPainter painter(target);
        Render(views, painter, painter.viewport());
    });
    dialog.exec();
}

void SaveWithDialog(const QList<QChartView *> &views, int chartHeight, QWidget *owner) {
    const QString path = QFileDialog::getSaveFileName(owner, QStringLiteral("グラフの保存"), QString(),
                                                      QStringLiteral("PNG 画像 (*.png);;PDF (*.pdf)"));
    if (path.isEmpty()) return;
    if (!SaveAs(views, path, chartHeight)) ShowWarning(owner, QStringLiteral("%1 に保存できませんでした。").arg(path));
}

}  // namespace ChartOutput
