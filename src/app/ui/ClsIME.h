#pragma once

#include <QPointer>
#include <QWidget>

class GridControl;

// Switches Japanese input on and off for the focused field of one window.
class ClsIME {
public:
    ~ClsIME() { ReleaseContext(); }

    bool SetContext(QWidget *window);
    bool ReleaseContext();
    // Opens or closes the input method of the window's focused field; false once released.
    bool SetIMEMode(bool open);
    bool IsReleased() const { return released_; }

private:
    QPointer<QWidget> window_;
    bool released_ = true;
};

// Opens the input method only for a cell that takes text.
void SetGridCellIME(GridControl *grid, ClsIME &ime);
