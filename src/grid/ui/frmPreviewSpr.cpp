/*
 * Renders a stored copy of a grid list as print pages in a window and lets the user page, zoom and
 * print. The constructor builds and wires the controls; Show_Form then stores the snapshot and
 * title, resets zoom and page, and starts a render, which comes back through paintRequested to
 * GridPrintRenderer. The paging code shares page_: goToPage moves it, the previewChanged handler
 * keeps it within the page count, and updatePaging shows it. Both zoom boxes lead to applyZoomMode
 * or applyZoomPercentage, which set the view and go back to page_.
 */
#include "grid/ui/frmPreviewSpr.h"

#include "app/ui/MessageBoxes.h"
#include "app/ui/WindowPlacementRoutines.h"
#include "grid/ui/GridPrintRenderer.h"
#include "grid/ui/PrintGrid.h"

#include <QApplication>
#include <QComboBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// The first size, in twips, before the window has a placement of its own.
constexpr int kFirstWidth = 5445;
constexpr int kFirstHeight = 4935;
// The first size is divided by this: 5445 / 15 = 363 pixels wide and 4935 / 15 = 329 high.
constexpr int kTwipsPerPixel = 15;

// The position of a name is used directly as a ZoomMode value, so this order and the enum must
// change together.
const QStringList &zoomModeNames() {
    static const QStringList names = {QStringLiteral("ページ全体(デフォルト)"), QStringLiteral("コントロールのサイズ"),
                                      QStringLiteral("パーセンテージ"),         QStringLiteral("ページ幅"),
                                      QStringLiteral("ページの高さ"),           QStringLiteral("複数ページ")};
    return names;
}

// The button shows an icon without text, so the tip also serves as the name that screen readers
// announce.
QToolButton *pageButton(QWidget *parent, const char *name, QStyle::StandardPixmap icon, const QString &tip) {
    auto *button = new QToolButton(parent);
    button->setObjectName(QLatin1String(name));
    button->setIcon(parent->style()->standardIcon(icon));
    button->setToolTip(tip);
    button->setAccessibleName(tip);
    button->setAutoRaise(false);
    return button;
}

// Waits with the hourglass pointer for as long as it lives.
class WaitCursor {
public:
    // Qt stacks override cursors, so this push needs exactly one matching restore, which the
    // destructor gives on every way out of the scope.
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
    // A copy would restore twice for one push and take away a pointer set by someone else.
    WaitCursor(const WaitCursor &) = delete;
    WaitCursor &operator=(const WaitCursor &) = delete;
};

}  // namespace

// Qt::Window keeps this a window of its own even with an owner; without the flag it would be
// embedded in the owner as a child.
frmPreviewSpr::frmPreviewSpr(QWidget *owner) : QWidget(owner, Qt::Window), printer_(std::make_unique<QPrinter>(QPrinter::HighResolution)) {
    setObjectName(QStringLiteral("frmPreviewSpr"));
    setWindowTitle(QStringLiteral("プレビュー"));
    // Closing deletes the object, so it must be created with new, and a plain pointer to it must
    // not be used after the close.
    setAttribute(Qt::WA_DeleteOnClose);

    auto *print = new QPushButton(QStringLiteral("印刷(&P)"), this);
    print->setObjectName(QStringLiteral("cmdPrint"));
    auto *close = new QPushButton(QStringLiteral("閉じる(&C)"), this);
    close->setObjectName(QStringLiteral("cmdClose"));
    zoomMode_ = new QComboBox(this);
    zoomMode_->setObjectName(QStringLiteral("cboZoomMode"));
    zoomMode_->addItems(zoomModeNames());
    zoomPercent_ = new QComboBox(this);
    zoomPercent_->setObjectName(QStringLiteral("cboZoomPercent"));
    zoomPercent_->setEditable(true);
    zoomPercent_->setInsertPolicy(QComboBox::NoInsert);
    // QLineEdit holds back returnPressed while its validator finds the text unacceptable, so an
    // empty box or 0 does not reach the Enter handler below.
    zoomPercent_->lineEdit()->setValidator(new QIntValidator(1, 999, zoomPercent_));
    for (int percent = 25; percent <= 200; percent += 25) zoomPercent_->addItem(QString::number(percent));
    zoomPercent_->setCurrentText(QStringLiteral("100"));

    auto *top = new QHBoxLayout;
    top->addWidget(print);
    top->addWidget(close);
    top->addWidget(zoomMode_);
    top->addWidget(zoomPercent_);
    top->addStretch();

    SetUpGridPrinter(*printer_, QString());
    image_ = new QPrintPreviewWidget(printer_.get(), this);
    image_->setObjectName(QStringLiteral("vspPreview"));

    first_ = pageButton(this, "cmdFirst", QStyle::SP_MediaSkipBackward, QStringLiteral("最初のページ"));
    previous_ = pageButton(this, "cmdPrevious", QStyle::SP_MediaSeekBackward, QStringLiteral("前のページ"));
    next_ = pageButton(this, "cmdNext", QStyle::SP_MediaSeekForward, QStringLiteral("次のページ"));
    last_ = pageButton(this, "cmdLast", QStyle::SP_MediaSkipForward, QStringLiteral("最後のページ"));
    pageLabel_ = new QLabel(QStringLiteral("1"), this);
    pageLabel_->setObjectName(QStringLiteral("lblPage"));
    pageLabel_->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    pageLabel_->setAlignment(Qt::AlignCenter);
    // Room for four digits keeps the labels to the right from shifting as the page number grows.
    pageLabel_->setMinimumWidth(pageLabel_->fontMetrics().horizontalAdvance(QStringLiteral("0000")));
    auto *slash = new QLabel(QStringLiteral("／"), this);
    pageCountLabel_ = new QLabel(this);
    pageCountLabel_->setObjectName(QStringLiteral("lblPageCount"));

    auto *bottom = new QHBoxLayout;
    bottom->addWidget(first_);
    bottom->addWidget(previous_);
    bottom->addWidget(next_);
    bottom->addWidget(last_);
    bottom->addSpacing(8);
    bottom->addWidget(pageLabel_);
    bottom->addWidget(slash);
    bottom->addWidget(pageCountLabel_);
    bottom->addStretch();

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(image_, 1);
    layout->addLayout(bottom);

    // The renderer is built anew for each request and reads snapshot_ and title_ at that moment,
    // so both must be stored before a render is started.
    connect(image_, &QPrintPreviewWidget::paintRequested, this,
            [this](QPrinter *printer) { GridPrintRenderer(snapshot_, title_).Print(*printer); });
    // A new render can have fewer pages than before: page 5 of a list that now has 3 becomes 3.
    // With no pages the upper bound is still 1, because std::clamp needs a range that is not
    // reversed.
    connect(image_, &QPrintPreviewWidget::previewChanged, this, [this] {
        page_ = std::clamp(page_, 1, std::max(1, PageCount()));
        updatePaging();
    });
    connect(print, &QPushButton::clicked, this, &frmPreviewSpr::printList);
    connect(close, &QPushButton::clicked, this, &QWidget::close);
    // The four buttons rely on goToPage to refuse a number out of range, for example PageCount()
    // when it is 0.
    connect(first_, &QToolButton::clicked, this, [this] { goToPage(1); });
    connect(last_, &QToolButton::clicked, this, [this] { goToPage(PageCount()); });
    connect(previous_, &QToolButton::clicked, this, [this] { goToPage(page_ - 1); });
    connect(next_, &QToolButton::clicked, this, [this] { goToPage(page_ + 1); });
    // activated reports the user's choice, not setCurrentIndex from code. Show_Form and
    // applyZoomPercentage can therefore set the box without running the zoom a second time.
    connect(zoomMode_, &QComboBox::activated, this, &frmPreviewSpr::applyZoomMode);
    connect(zoomPercent_, &QComboBox::textActivated, this, &frmPreviewSpr::applyZoomPercentage);
    // A typed percentage outside the list is taken on Enter as well.
    connect(zoomPercent_->lineEdit(), &QLineEdit::returnPressed, this,
            [this] { applyZoomPercentage(zoomPercent_->currentText()); });
    updatePaging();
}

// Defined here because the header only forward-declares QPrinter, and unique_ptr needs the
// complete type to delete it.
frmPreviewSpr::~frmPreviewSpr() = default;

long frmPreviewSpr::Show_Form(const GridPrintSnapshot &snapshot, const QString &title) {
    {
        // The inner block ends the hourglass before the window is shown.
        const WaitCursor wait;
        if (!RestoreWindowPlacement(this, true)) placeFirstTime();
        // Snapshot and title must be in place before updatePreview, since the paint handler reads
        // them.
        snapshot_ = snapshot;
        title_ = title;
        printer_->setDocName(title);
        zoomMode_->setCurrentIndex(WholePage);
        zoomPercent_->setCurrentText(QStringLiteral("100"));
        // Setting the box above does not raise activated, so the mode has to be applied by hand.
        applyZoomMode(WholePage);
        image_->updatePreview();
        page_ = 1;
        updatePaging();
    }
    show();
    return 1;
}

int frmPreviewSpr::PageCount() const { return image_->pageCount(); }

// Centres the window on its owner when that is visible, else on the primary screen, else on an
// assumed 1024 x 768 area. In that last case a 363 x 329 window goes to (511 - 181, 383 - 164) =
// (330, 219).
void frmPreviewSpr::placeFirstTime() {
    // Never smaller than its strips need, so no button is cut off.
    const QSize size = QSize(kFirstWidth / kTwipsPerPixel, kFirstHeight / kTwipsPerPixel).expandedTo(sizeHint());
    resize(size);
    const QWidget *owner = parentWidget();
    QRect around = owner ? owner->frameGeometry() : QRect();
    if (!owner || !owner->isVisible()) {
        const QScreen *screen = QGuiApplication::primaryScreen();
        around = screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
    }
    move(around.center() - QPoint(size.width() / 2, size.height() / 2));
}

void frmPreviewSpr::goToPage(int page) {
    if (page < 1 || page > PageCount()) return;
    // Set before the widget moves, so a previewChanged handler that runs during the move already
    // sees the new number.
    page_ = page;
    image_->setCurrentPage(page);
    updatePaging();
}

void frmPreviewSpr::updatePaging() {
    const int count = PageCount();
    pageLabel_->setText(QString::number(page_));
    // Without pages the total stays blank instead of showing 0.
    pageCountLabel_->setText(count > 0 ? QString::number(count) : QString());
    previous_->setEnabled(page_ > 1);
    next_->setEnabled(page_ < count);
}

void frmPreviewSpr::applyZoomMode(int mode) {
    // The view mode is set first, so leaving the multiple-page view for another mode returns to
    // single pages before the zoom is worked out.
    image_->setViewMode(mode == MultiplePages ? QPrintPreviewWidget::AllPagesView : QPrintPreviewWidget::SinglePageView);
    switch (mode) {
    case ControlSize: image_->setZoomFactor(1.0); break;
    case Percentage: applyZoomPercentage(zoomPercent_->currentText()); break;
    case PageWidth: image_->fitToWidth(); break;
    case PageHeight: {
        // At zoom 1 the page shows at its printed size on this screen.
        const double pageHeight = printer_->pageLayout().fullRect(QPageLayout::Inch).height() * image_->logicalDpiY();
        // 40 pixels of the height are held back. An 11-inch page at 96 dpi is 1056 pixels, so a
        // preview 568 high gives 528 / 1056 = 0.5. The floor of 0.05 keeps the factor positive
        // when the preview is 40 pixels high or less.
        if (pageHeight > 0) image_->setZoomFactor(std::max(0.05, (image_->height() - 40) / pageHeight));
        break;
    }
    case MultiplePages:
    case WholePage:
    default: image_->fitInView(); break;
    }
    if (!image_->isHidden()) image_->setCurrentPage(page_);
}

void frmPreviewSpr::applyZoomPercentage(const QString &text) {
    bool ok = false;
    const int percent = text.trimmed().toInt(&ok);
    // Text that is no positive whole number leaves zoom and mode as they were.
    if (!ok || percent <= 0) return;
    // A percentage picked while another mode is active also moves the mode box, so the two boxes
    // agree.
    zoomMode_->setCurrentIndex(Percentage);
    image_->setViewMode(QPrintPreviewWidget::SinglePageView);
    image_->setZoomFactor(percent / 100.0);
    image_->setCurrentPage(page_);
}

// Prints from the stored snapshot, not from the rendered preview, so zoom and current page have no
// effect on the paper.
void frmPreviewSpr::printList() {
    ErrorInfo error;
    if (!PrintGridThroughDialog(snapshot_, title_, this, &error)) ShowErrorBox(this, error);
}

void frmPreviewSpr::closeEvent(QCloseEvent *event) {
    // Saved while the window still exists, with the same second argument that Show_Form passes
    // when it restores.
    SaveWindowPlacement(this, true);
    QWidget::closeEvent(event);
}

void frmPreviewSpr::resizeEvent(QResizeEvent *event) {
    QWidget::resizeEvent(event);
    // The page-height factor is a fixed number worked out from the preview's height, so it has to
    // be computed again after a resize.
    if (zoomMode_->currentIndex() == PageHeight) applyZoomMode(PageHeight);
}
