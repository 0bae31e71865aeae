#include "grid/ui/GridPrintRenderer.h"

#include <QFont>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPagedPaintDevice>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

constexpr double kTwipsPerInch = 1440.0;
constexpr long kCellPadding = 40;  // 2 pt each side of a cell's text
constexpr long kLineWidth = 10;    // 0.5 pt grid lines

QFont pointFont(const QString &family, double points, bool bold = false) {
    QFont font;
    if (!family.isEmpty()) font.setFamily(family);
    font.setPointSizeF(points);
    font.setBold(bold);
    // Shaping swaps the digits of a Latin run for alternate glyphs that a PDF's text layer cannot
    // map back, so copied text would lose them; Japanese and the cells' texts need no shaping.
    font.setStyleStrategy(QFont::PreferNoShaping);
    return font;
}

// A family that has Japanese itself: one that leaves kana and kanji to a fallback font sets them
// off the base line of its own digits and letters.
QString japaneseFamily(const QString &family) {
    // The default family is an alias ("Sans Serif") whose kanji come from whichever cut the font
    // configuration lists first: choose a Japanese family by name instead.
    const QString wanted = family.isEmpty() ? QFont().family() : family;
    if (!family.isEmpty() && QFontDatabase::writingSystems(wanted).contains(QFontDatabase::Japanese)) return wanted;
    const QStringList japanese = QFontDatabase::families(QFontDatabase::Japanese);
    // A pan-CJK family comes in regional cuts; the Japanese one draws kanji in their Japanese forms.
    for (const QString &candidate : japanese)
        if (candidate.contains(QLatin1String(" JP")) && candidate.contains(QLatin1String("Sans"))) return candidate;
    for (const QString &candidate : japanese)
        if (candidate.contains(QLatin1String("Gothic"), Qt::CaseInsensitive) || candidate.contains(QLatin1String("Sans")))
            return candidate;
    return japanese.isEmpty() ? wanted : japanese.first();
}

Qt::Alignment horizontal(int align) {
    switch (align) {
    case SpreadAlignRight: return Qt::AlignRight;
    case SpreadAlignCenter: return Qt::AlignHCenter;
    default: return Qt::AlignLeft;
    }
}

}  // namespace

GridPrintRenderer::GridPrintRenderer(const GridPrintSnapshot &snapshot, const QString &title)
    : snapshot_(snapshot), title_(title), family_(japaneseFamily(snapshot.FontFamily())) {}

void GridPrintRenderer::SetUpPage(QPagedPaintDevice &device) {
    device.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Landscape,
                                     QMarginsF(20.0, 20.0, 10.0, 10.0), QPageLayout::Millimeter));
}

QString GridPrintRenderer::PageNumberText(int page) { return QString::number(page) + QStringLiteral(" ページ"); }

long GridPrintRenderer::headerHeight(const QPagedPaintDevice &device) const {
    const QFontMetricsF metrics(pointFont(family_, kTitlePointSize), &device);
    // lineSpacing() is in device pixels because the metrics were made for the device. At 600 dpi a
    // spacing of 100 pixels is 100 * 1440 / 600 = 240 twips, and the header becomes 360: one title
    // line and half a line of gap.
    const double twips = metrics.lineSpacing() * kTwipsPerInch / device.logicalDpiY();
    return std::lround(twips * 1.5);
}

GridPageLayout GridPrintRenderer::Layout(const QPagedPaintDevice &device) const {
    std::vector<long> widths;
    for (const GridPrintSnapshot::Column &column : snapshot_.Columns()) widths.push_back(column.width);
    std::vector<long> heights;
    for (int row = 0; row < snapshot_.RowCount(); ++row) heights.push_back(snapshot_.RowHeight(row));
    const QRectF area = device.pageLayout().paintRect(QPageLayout::Inch);
    // paintPage() draws the header and the title row on every page, so their sum is passed as one
    // height. The casts drop fractions of a twip, so the layout never counts on more room than the
    // device has.
    return GridPageLayout(widths, {}, heights, headerHeight(device) + snapshot_.TitleHeight(),
                          long(area.width() * kTwipsPerInch), long(area.height() * kTwipsPerInch));
}

bool GridPrintRenderer::Print(QPagedPaintDevice &device, int fromPage, int toPage) const {
    const GridPageLayout layout = Layout(device);
    const int first = fromPage > 0 ? std::min(fromPage, layout.PageCount()) : 1;
    const int last = toPage > 0 ? std::min(toPage, layout.PageCount()) : layout.PageCount();
    const long header = headerHeight(device);
    const double pixelsPerTwip = device.logicalDpiY() / kTwipsPerInch;
    const QRectF area = device.pageLayout().paintRect(QPageLayout::Inch);
    // Starts at 0,0 because the painter's origin is the corner inside the margins, not the edge of
    // the paper.
    const QRectF areaPixels(0, 0, area.width() * device.logicalDpiX(), area.height() * device.logicalDpiY());

    QPainter painter;
    if (!painter.begin(&device)) return false;
    for (int page = first; page <= last; ++page) {
        // begin() has already opened the first page, so a new one is asked for only before later
        // pages; otherwise a blank sheet would come out first.
        if (page > first && !device.newPage()) return false;
        paintPage(painter, layout, page, pixelsPerTwip, header, areaPixels);
    }
    return painter.end();
}

void GridPrintRenderer::paintPage(QPainter &painter, const GridPageLayout &layout, int page, double pixelsPerTwip,
                                  long header, const QRectF &area) const {
    const auto px = [pixelsPerTwip](long twips) { return twips * pixelsPerTwip; };
    painter.save();
    painter.setClipRect(area);

    // The report's header: title on the left in 10 pt, page number on the right in 8 pt, sharing
    // a base line.
    const QRectF headerLine(area.left(), area.top(), area.width(), px(header) / 1.5);
    painter.setPen(Qt::black);
    painter.setFont(pointFont(family_, kTitlePointSize));
    painter.drawText(headerLine, Qt::AlignLeft | Qt::AlignBottom | Qt::TextSingleLine, title_);
    painter.setFont(pointFont(family_, kPageNumberPointSize));
    painter.drawText(headerLine, Qt::AlignRight | Qt::AlignBottom | Qt::TextSingleLine, PageNumberText(page));

    const GridPageLayout::Page cells = layout.PageAt(page);
    const QList<GridPrintSnapshot::Column> &columns = snapshot_.Columns();
    QPen line(QColor(128, 128, 128));
    line.setWidthF(px(kLineWidth));

    // The column lefts across this band, the last entry its right edge (cut at the page).
    std::vector<double> lefts{area.left()};
    for (int col : cells.columns) lefts.push_back(std::min(lefts.back() + px(columns.at(col).width), area.right()));

    const auto drawRow = [&](double top, double height, const auto &cellAt, bool title) {
        // lefts holds one entry more than the page has columns, so lefts[i + 1] is valid for the
        // last column too.
        for (std::size_t i = 0; i < cells.columns.size(); ++i) {
            const QRectF cell(lefts[i], top, lefts[i + 1] - lefts[i], height);
            if (title) painter.fillRect(cell, QColor(232, 232, 232));
            painter.setPen(line);
            painter.drawRect(cell);
            const GridPrintSnapshot::Cell content = cellAt(cells.columns[i]);
            if (content.text.isEmpty()) continue;
            const QRectF inside = cell.adjusted(px(kCellPadding), 0, -px(kCellPadding), 0);
            const QString shown =
                painter.fontMetrics().elidedText(content.text, Qt::ElideRight, int(std::floor(inside.width())));
            painter.setPen(Qt::black);
            painter.drawText(inside, horizontal(content.align) | Qt::AlignVCenter | Qt::TextSingleLine, shown);
        }
    };

    double top = area.top() + px(header);
    // Has to be set before drawRow(), which measures and shortens text with the painter's current
    // font; it then holds for the title row and the rows below.
    painter.setFont(pointFont(family_, snapshot_.PointSize()));
    drawRow(top, px(snapshot_.TitleHeight()),
            [&](int col) { return GridPrintSnapshot::Cell{columns.at(col).title, SpreadAlignCenter}; }, true);
    top += px(snapshot_.TitleHeight());
    for (int row = cells.firstRow; row <= cells.lastRow; ++row) {
        const QList<GridPrintSnapshot::Cell> &rowCells = snapshot_.Row(row);
        // value() gives an empty, left-aligned cell when the row is shorter than the column list,
        // as when AddColumn() is called after AddRow().
        drawRow(top, px(snapshot_.RowHeight(row)), [&](int col) { return rowCells.value(col); }, false);
        top += px(snapshot_.RowHeight(row));
    }
    painter.restore();
}
