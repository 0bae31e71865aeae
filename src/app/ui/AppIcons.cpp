/*
 * Supplies toolbar-style icons by key without image files for them: each picture is a function
 * painting on a small square that is scaled up to the pixel size wanted. Icon looks its key up in
 * a table of such functions, renders the picture at several sizes on first use and keeps the
 * result for later calls. The helpers for shared shapes leave their pen and brush set in the
 * painter, so the order of calls within a drawing matters. Application takes the other path and
 * loads PNG files from the Qt resources. Both build pixmaps, so a QGuiApplication must exist
 * before the first call.
 */
#include "app/ui/AppIcons.h"

#include <QHash>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include <functional>

namespace {

// Every icon is drawn on a 16 by 16 grid and scaled to the size asked for.
using Drawing = std::function<void(QPainter &)>;

const QColor kOutline(60, 60, 60);

// The page fills x 3 to 13 and y 1 to 15, with its top right corner cut off for the fold. The
// paper brush stays set afterwards.
void document(QPainter &p, const QColor &paper) {
    QPainterPath page;
    page.moveTo(3, 1);
    page.lineTo(10, 1);
    page.lineTo(13, 4);
    page.lineTo(13, 15);
    page.lineTo(3, 15);
    page.closeSubpath();
    p.setPen(QPen(kOutline, 0.8));
    p.setBrush(paper);
    p.drawPath(page);
    p.drawLine(QPointF(10, 1), QPointF(10, 4));
    p.drawLine(QPointF(10, 4), QPointF(13, 4));
}

// Both ends are included and the step is 2: from 6 to 10 gives three lines, at 6, 8 and 10. The x
// range 5 to 11 keeps them inside the page that document draws.
void lines(QPainter &p, const QColor &colour, int from, int to) {
    p.setPen(QPen(colour, 0.9));
    for (int y = from; y <= to; y += 2) p.drawLine(QPointF(5, y), QPointF(11, y));
}

// The darker tab goes first, because the body starts at y 5 and covers the tab's lower edge at y
// 6.
void folder(QPainter &p, const QColor &colour) {
    p.setPen(QPen(colour.darker(160), 0.8));
    p.setBrush(colour.darker(115));
    p.drawRect(QRectF(1, 3, 6, 3));
    p.setBrush(colour);
    p.drawRect(QRectF(1, 5, 14, 9));
}

// A plot of land seen from above at a slant.
void plot(QPainter &p, const QColor &ground, Qt::PenStyle border = Qt::SolidLine) {
    QPolygonF shape({QPointF(1, 14), QPointF(4.5, 5), QPointF(15, 5), QPointF(11.5, 14)});
    p.setPen(QPen(QColor(120, 80, 30), 1.0, border));
    p.setBrush(ground);
    p.drawPolygon(shape);
}

// The roof's height follows from the wall's width: its tip lies half that width above the wall and
// its eaves stick out 1.5 on each side. A wall at (3, 8) that is 10 wide has its tip at y 3 and
// its eaves at x 1.5 and 14.5, so a wider or higher wall can push the roof off the 16-unit grid.
void house(QPainter &p, const QRectF &wall, const QColor &roof) {
    p.setPen(QPen(kOutline, 0.8));
    p.setBrush(QColor(245, 232, 200));
    p.drawRect(wall);
    QPolygonF top({QPointF(wall.left() - 1.5, wall.top()), QPointF(wall.center().x(), wall.top() - wall.width() / 2),
                   QPointF(wall.right() + 1.5, wall.top())});
    p.setBrush(roof);
    p.drawPolygon(top);
    p.setBrush(QColor(120, 80, 40));
    p.drawRect(QRectF(wall.center().x() - 1, wall.bottom() - 3.5, 2, 3.5));
}

void tower(QPainter &p, const QRectF &body) {
    p.setPen(QPen(kOutline, 0.8));
    p.setBrush(QColor(90, 130, 190));
    p.drawRect(body);
    // The windows are plain light squares; with the outline pen still set they would be framed and
    // nearly filled by it. A caller drawing outlines after this must set a pen again.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(225, 240, 255));
    // Windows repeat every 2.5 units while they still fit the body. The body (4, 1, 8, 14) gets
    // rows at 2.5, 5, 7.5, 10 and 12.5 and columns at 5.2, 7.7 and 10.2, which is 15 windows.
    for (qreal y = body.top() + 1.5; y + 1.2 < body.bottom() - 0.5; y += 2.5)
        for (qreal x = body.left() + 1.2; x + 1.2 < body.right(); x += 2.5) p.drawRect(QRectF(x, y, 1.3, 1.3));
}

// Built on the first call and shared from then on. The entry ID_HYOKA must stay, since Icon falls
// back on it for unknown keys; without it the lookup would give an empty function, and calling
// that throws.
const QHash<QString, Drawing> &drawings() {
    static const QHash<QString, Drawing> table = {
        {QStringLiteral("ID_HYOKA"),
         [](QPainter &p) {
             document(p, Qt::white);
             lines(p, QColor(70, 100, 170), 6, 10);
             p.setPen(QPen(QColor(200, 30, 30), 1.0));
             // document leaves its white brush set, which would fill the ring instead of leaving
             // it open.
             p.setBrush(Qt::NoBrush);
             p.drawEllipse(QPointF(10, 12.2), 2.0, 2.0);  // the appraiser's seal
         }},
        {QStringLiteral("ID_FOLDER"), [](QPainter &p) { folder(p, QColor(240, 200, 80)); }},
        {QStringLiteral("ID_TOTI"),
         [](QPainter &p) {
             plot(p, QColor(120, 190, 90));
             p.setPen(QPen(QColor(200, 40, 40), 1.6));
             // The pegs repeat the corner points of plot, so a change to that shape has to be made
             // here too. A point is drawn as large as the pen is wide, here 1.6.
             for (const QPointF &peg : {QPointF(1, 14), QPointF(4.5, 5), QPointF(15, 5), QPointF(11.5, 14)}) p.drawPoint(peg);
         }},
        {QStringLiteral("ID_TATE"), [](QPainter &p) { house(p, QRectF(3, 8, 10, 7), QColor(200, 60, 50)); }},
        {QStringLiteral("ID_FUZOKU"),
         [](QPainter &p) {
             house(p, QRectF(1.5, 8, 8, 7), QColor(200, 60, 50));
             p.setPen(QPen(kOutline, 0.8));
             p.setBrush(QColor(180, 180, 180));
             p.drawRect(QRectF(11, 10.5, 4, 4.5));  // the annex beside the main building
         }},
        {QStringLiteral("ID_MAN"), [](QPainter &p) { tower(p, QRectF(4, 1, 8, 14)); }},
        {QStringLiteral("ID_SHUEKI"),
         [](QPainter &p) {
             p.setPen(QPen(QColor(150, 110, 20), 1.0));
             p.setBrush(QColor(245, 200, 60));
             p.drawEllipse(QPointF(8, 8), 6.5, 6.5);
             p.setPen(QPen(QColor(120, 80, 10), 1.3));
             p.drawLine(QPointF(5.5, 4.5), QPointF(8, 8));
             p.drawLine(QPointF(10.5, 4.5), QPointF(8, 8));
             p.drawLine(QPointF(8, 8), QPointF(8, 12));
             p.drawLine(QPointF(5.8, 9), QPointF(10.2, 9));
             p.drawLine(QPointF(5.8, 11), QPointF(10.2, 11));
         }},
        {QStringLiteral("ID_HYOJUN"),
         [](QPainter &p) {
             plot(p, QColor(120, 190, 90));
             p.setPen(QPen(kOutline, 1.0));
             p.drawLine(QPointF(8, 11), QPointF(8, 0.5));
             p.setPen(Qt::NoPen);
             p.setBrush(QColor(210, 40, 40));
             p.drawPolygon(QPolygonF({QPointF(8, 0.5), QPointF(13.5, 2.75), QPointF(8, 5)}));
         }},
        {QStringLiteral("ID_SIKITI"), [](QPainter &p) { plot(p, QColor(215, 225, 190), Qt::DashLine); }},
        {QStringLiteral("ID_HIJUN"),
         [](QPainter &p) {
             p.setPen(QPen(kOutline, 1.0));
             p.drawLine(QPointF(8, 2), QPointF(8, 14));
             p.drawLine(QPointF(2, 5), QPointF(14, 5));
             p.drawLine(QPointF(5, 14), QPointF(11, 14));
             p.setBrush(QColor(120, 170, 220));
             // Qt counts angles in sixteenths of a degree, anticlockwise from three o'clock.
             // Starting at 180 degrees and running 180 more gives the lower half of the circle, a
             // bowl with its flat edge at y 8.
             p.drawChord(QRectF(0.5, 5, 6, 6), 180 * 16, 180 * 16);
             p.setBrush(QColor(230, 150, 80));
             p.drawChord(QRectF(9.5, 5, 6, 6), 180 * 16, 180 * 16);
         }},
        {QStringLiteral("ID_MAN_SIKITI"),
         [](QPainter &p) {
             plot(p, QColor(120, 190, 90));
             // Drawn after the plot so that the tower, whose foot is at y 10.5, covers the plot's
             // back edge at y 5 and stands on the ground.
             tower(p, QRectF(6, 0.5, 5, 10));
         }},
        {QStringLiteral("ID_KYOYO"),
         [](QPainter &p) {
             p.setPen(QPen(kOutline, 0.8));
             p.setBrush(QColor(170, 175, 185));
             QPolygonF works({QPointF(1, 15), QPointF(1, 8), QPointF(5, 5), QPointF(5, 8), QPointF(9, 5), QPointF(9, 8),
                              QPointF(13, 5), QPointF(13, 15)});
             p.drawPolygon(works);
             p.setBrush(QColor(140, 90, 70));
             p.drawRect(QRectF(13, 2, 2, 13));  // the chimney
         }},
        {QStringLiteral("ID_DATA_FOLDER"),
         [](QPainter &p) {
             folder(p, QColor(240, 200, 80));
             p.setPen(QPen(QColor(70, 100, 170), 1.0));
             for (qreal y : {8.5, 10.5, 12.5}) p.drawLine(QPointF(4, y), QPointF(12, y));
         }},
        {QStringLiteral("ID_MST_LIST"),
         [](QPainter &p) {
             document(p, Qt::white);
             p.setPen(QPen(QColor(40, 130, 80), 1.0));
             for (int y = 6; y <= 12; y += 2) {
                 p.drawPoint(QPointF(5, y));
                 p.drawLine(QPointF(7, y), QPointF(11, y));
             }
         }},
        {QStringLiteral("ID_MST_DIVIDED"),
         [](QPainter &p) {
             folder(p, QColor(150, 200, 140));
             p.setPen(QPen(QColor(40, 100, 60), 1.0));
             for (qreal y : {8.5, 10.5, 12.5}) p.drawLine(QPointF(4, y), QPointF(12, y));
         }},
        {QStringLiteral("ID_MST_TEXT"),
         [](QPainter &p) {
             document(p, QColor(255, 250, 220));
             lines(p, QColor(120, 120, 120), 6, 12);
         }},
        {QStringLiteral("ID_DOUBLE_CLICK"),
         [](QPainter &p) {
             QPolygonF pointer({QPointF(3, 1), QPointF(3, 13), QPointF(6, 10), QPointF(8.5, 15), QPointF(10.5, 14),
                                QPointF(8, 9), QPointF(12, 9)});
             p.setPen(QPen(Qt::black, 0.8));
             p.setBrush(Qt::white);
             p.drawPolygon(pointer);
             p.setPen(QPen(QColor(200, 60, 50), 0.9));
             // Zero to 90 degrees is the upper right quarter of each circle, which places both
             // arcs beside the pointer's tip.
             p.drawArc(QRectF(9, 0.5, 6, 6), 0, 90 * 16);
             p.drawArc(QRectF(11, 2.5, 4, 4), 0, 90 * 16);
         }},
    };
    return table;
}

QPixmap draw(const Drawing &drawing, int size) {
    QPixmap pixmap(size, size);
    // A new pixmap has undefined contents, so it must be cleared before painting; transparent lets
    // the background show around the picture.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    // Pen widths scale along with the shapes: at size 48 the factor is 3, and a 0.8 pen becomes
    // 2.4 pixels wide.
    painter.scale(size / 16.0, size / 16.0);
    drawing(painter);
    return pixmap;
}

QIcon drawnIcon(const Drawing &drawing) {
    QIcon icon;
    // Painting each size afresh from the shapes keeps edges sharper than stretching one pixmap
    // would.
    for (int size : {16, 24, 32, 48}) icon.addPixmap(draw(drawing, size));
    return icon;
}

}  // namespace

QIcon AppIcons::Icon(const QString &key) {
    static QHash<QString, QIcon> drawn;
    // The key is replaced before the cache is searched, so all unknown keys share the one ID_HYOKA
    // entry and cannot make the cache grow.
    const QString known = drawings().contains(key) ? key : QStringLiteral("ID_HYOKA");
    auto found = drawn.constFind(known);
    if (found == drawn.constEnd()) found = drawn.insert(known, drawnIcon(drawings().value(known)));
    return *found;
}

QIcon AppIcons::Application() {
    // The same pictures the desktop shows for the menu entry, rendered from data/icons/quorvel.svg.
    static const QIcon icon = [] {
        QIcon shipped;
        // The size fills both places of the pattern: 48 gives ":/icons/48x48/quorvel.png". A size
        // added here needs its file in the resources under that name.
        for (int size : {16, 24, 32, 48, 64, 128, 256})
            shipped.addFile(QStringLiteral(":/icons/%1x%1/quorvel.png").arg(size), QSize(size, size));
        return shipped;
    }();
    return icon;
}
