#pragma once

#include "grid/ui/GridPrintSnapshot.h"

#include <QString>
#include <QWidget>

#include <memory>

class QComboBox;
class QLabel;
class QPrintPreviewWidget;
class QPrinter;
class QToolButton;

// The print preview of a list (caption "プレビュー"), not modal: the screen it came from stays
// usable. It pages through the print image, zooms and prints. It works on its own copy of the
// list, so it stays valid when the list is filled again or its screen closes.
class frmPreviewSpr : public QWidget {
    Q_OBJECT
public:
    // Zoom modes in the order of the mode list.
    enum ZoomMode { WholePage = 0, ControlSize = 1, Percentage = 2, PageWidth = 3, PageHeight = 4, MultiplePages = 5 };

    explicit frmPreviewSpr(QWidget *owner = nullptr);
    ~frmPreviewSpr() override;

    // Opens the preview on the list (placement as last time); returns 1.
    long Show_Form(const GridPrintSnapshot &snapshot, const QString &title);

    int CurrentPage() const { return page_; }
    int PageCount() const;

protected:
    void closeEvent(QCloseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void goToPage(int page);
    void applyZoomMode(int mode);
    void applyZoomPercentage(const QString &text);
    void printList();
    void updatePaging();
    void placeFirstTime();

    GridPrintSnapshot snapshot_;
    QString title_;
    std::unique_ptr<QPrinter> printer_;
    QPrintPreviewWidget *image_ = nullptr;
    QComboBox *zoomMode_ = nullptr;
    QComboBox *zoomPercent_ = nullptr;
    QToolButton *first_ = nullptr;
    QToolButton *previous_ = nullptr;
    QToolButton *next_ = nullptr;
    QToolButton *last_ = nullptr;
    QLabel *pageLabel_ = nullptr;
    QLabel *pageCountLabel_ = nullptr;
    int page_ = 1;
};
