/*
 * Draws a list of chart views one below another onto a printer, a preview, a PDF page or a PNG
 * image. Render does the drawing for all these targets, so they share one layout of equal strips
 * over the full width. The buttons hold a function instead of a list and call it at each click, so
 * they act on the charts that exist at that moment.
 */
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
#include <QPushButton>
#include <QBoxLayout>

#include <algorithm>

namespace ChartOutput {

namespace {

// Strip height comes from integer division: three views on a height of 1000 get 333 each, and the
// last row stays blank. The early return also keeps an empty list from dividing by zero.
void Render(const QList<QChartView *> &views, QPainter &painter, const QRect &area) {
    if (views.isEmpty()) return;
    const int height = area.height() / int(views.size());
    for (int index = 0; index < views.size(); ++index) {
        const QRect target(area.left(), area.top() + index * height, area.width(), height);
        views[index]->render(&painter, target, QRect(), Qt::KeepAspectRatio);
    }
}

}  // namespace

bool SaveAs(const QList<QChartView *> &views, const QString &path) {
    if (path.endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive)) {
        QPdfWriter pdf(path);
        pdf.setPageOrientation(QPageLayout::Portrait);
        pdf.setResolution(150);
        QPainter painter;
        if (!painter.begin(&pdf)) return false;
        Render(views, painter, painter.viewport());
        return painter.end();
    }
    // The image is at least 800 pixels wide and at least 1 high, because a QImage with no height
    // is null and cannot be painted on. An empty list therefore gives a white image of 800 by 1.
    const int width = views.isEmpty() ? 800 : std::max(800, views.first()->width());
    int height = 0;
    for (const QChartView *view : views) height += std::max(view->height(), view->minimumHeight());
    QImage image(width, std::max(height, 1), QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    Render(views, painter, image.rect());
    // Drawing has to be finished before the pixels are written out.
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
    // The preview asks for its pages again when its settings change, so the drawing belongs in
    // this handler. Capturing views by reference holds because exec() returns before the parameter
    // goes away.
    QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog, [&views](QPrinter *target) {
        QPainter painter(target);
        Render(views, painter, painter.viewport());
    });
    dialog.exec();
}

void SaveWithDialog(const QList<QChartView *> &views, QWidget *owner) {
    const QString path = QFileDialog::getSaveFileName(owner, QStringLiteral("グラフの保存"), QString(),
                                                      QStringLiteral("PNG 画像 (*.png);;PDF (*.pdf)"));
    if (path.isEmpty()) return;
    if (!SaveAs(views, path)) ShowWarning(owner, QStringLiteral("%1 に保存できませんでした。").arg(path));
}

void AddButtons(QWidget *owner, QBoxLayout *line, const std::function<QList<QChartView *>()> &views) {
    auto button = [owner, line](const char *name, const QString &text, const std::function<void()> &act) {
        auto *made = new QPushButton(text, owner);
        made->setObjectName(QString::fromLatin1(name));
        made->setAutoDefault(false);
        // With owner as context, the connection ends when owner is destroyed. The actions copy
        // views because they outlive this call.
        QObject::connect(made, &QPushButton::clicked, owner, act);
        line->addWidget(made);
    };
    button("cmdChartPrint", QStringLiteral("グラフの印刷..."), [owner, views] { Print(views(), owner); });
    button("cmdChartPreview", QStringLiteral("グラフのプレビュー"), [owner, views] { Preview(views(), owner); });
    button("cmdChartSave", QStringLiteral("グラフの保存..."), [owner, views] { SaveWithDialog(views(), owner); });
}

}  // namespace ChartOutput
