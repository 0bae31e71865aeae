/*
 * Draws a frameless splash window with rounded corners, showing the title and version. The
 * constructor fixes the size, lays out the labels and centres the window but does not show it. The
 * mask set in resizeEvent cuts the window's shape, and paintEvent draws the background and border
 * with the same corner radius, so the two have to change together.
 */
#include "app/ui/frmSplash.h"

#include "QuorvelVersion.h"
#include "foundation/ErrorInfo.h"

#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QRegion>
#include <QScreen>
#include <QVBoxLayout>

frmSplash::frmSplash(QWidget *parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
    setObjectName(QStringLiteral("frmSplash"));
    // Closing only hides the window; its owner has to delete it.
    setAttribute(Qt::WA_DeleteOnClose, false);
    setFixedSize(420, 220);

    auto *title = new QLabel(ApplicationTitle(), this);
    title->setObjectName(QStringLiteral("lblTitle"));
    QFont titleFont = title->font();
    titleFont.setPointSize(titleFont.pointSize() * 2);
    titleFont.setBold(true);
    title->setFont(titleFont);
    title->setAlignment(Qt::AlignCenter);

    auto *subtitle = new QLabel(QStringLiteral("競売物件評価データベース"), this);
    subtitle->setAlignment(Qt::AlignCenter);

    auto *version = new QLabel(VersionText(), this);
    version->setObjectName(QStringLiteral("lblVersion"));
    version->setAlignment(Qt::AlignCenter);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(40, 30, 40, 30);
    layout->addStretch();
    layout->addWidget(title);
    layout->addWidget(subtitle);
    layout->addStretch();
    layout->addWidget(version);

    // rect() already has the fixed size here, so its centre is (209, 109). On a 1920 by 1040 area
    // at the origin, centred at (959, 519), the window's corner lands on (750, 410).
    if (QScreen *screen = this->screen()) move(screen->availableGeometry().center() - rect().center());
}

// Each arg() fills the lowest marker left, so 2, 5 and 1 give "Version 2.5.1".
QString frmSplash::VersionText() {
    return QStringLiteral("Version %1.%2.%3")
        .arg(QUORVEL_VERSION_MAJOR)
        .arg(QUORVEL_VERSION_MINOR)
        .arg(QUORVEL_VERSION_PATCH);
}

void frmSplash::resizeEvent(QResizeEvent *event) {
    QWidget::resizeEvent(event);
    QPainterPath outline;
    outline.addRoundedRect(QRectF(rect()), 50, 50);  // corner ellipses of 100 by 100
    setMask(QRegion(outline.toFillPolygon().toPolygon()));
}

void frmSplash::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient gradient(rect().topLeft(), rect().bottomLeft());
    gradient.setColorAt(0, QColor(0xF4, 0xF7, 0xFB));
    gradient.setColorAt(1, QColor(0xD6, 0xE2, 0xF0));
    painter.setBrush(gradient);
    painter.setPen(QPen(QColor(0x6A, 0x86, 0xA8), 2));
    // The pen is 2 wide and centred on the outline, so insetting by 1 keeps the whole stroke
    // inside the window.
    painter.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 50, 50);
}
