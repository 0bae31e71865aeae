#pragma once

#include "grid/GridPageLayout.h"
#include "grid/ui/GridPrintSnapshot.h"

#include <QString>

class QPagedPaintDevice;
class QPainter;
class QRectF;

// Draws a grid's snapshot onto pages: above the grid the report title on the left and the page
// number with " ページ" on the right, then the grid's title row on every page, then the rows that
// fall on the page (GridPageLayout). Lengths are worked out in twips and drawn at the device's
// resolution, so a printer, a PDF file and the preview give the same pages.
class GridPrintRenderer {
public:
    static constexpr double kTitlePointSize = 10.0;
    static constexpr double kPageNumberPointSize = 8.0;

    GridPrintRenderer(const GridPrintSnapshot &snapshot, const QString &title);

    // A4 landscape (the lists are wide), margins 20 mm top and left, 10 mm bottom and right.
    static void SetUpPage(QPagedPaintDevice &device);
    static QString PageNumberText(int page);

    GridPageLayout Layout(const QPagedPaintDevice &device) const;
    // Pages from .. to (from 1; 0 for the first or the last); false when the device could not be
    // painted on or refused a new page.
    bool Print(QPagedPaintDevice &device, int fromPage = 0, int toPage = 0) const;

private:
    // The page's header: title line and the blank line below it.
    long headerHeight(const QPagedPaintDevice &device) const;
    void paintPage(QPainter &painter, const GridPageLayout &layout, int page, double pixelsPerTwip,
                   long header, const QRectF &area) const;

    GridPrintSnapshot snapshot_;
    QString title_;
    QString family_;
};
