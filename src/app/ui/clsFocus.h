#pragma once

#include <QList>
#include <QPointer>
#include <QWidget>

// The focus order of a window: its input fields in tab order. Enter moves to the next field
// and wraps from the last to the first.
class clsFocus {
public:
    // Collects the window's text boxes, drop-down lists, check boxes, option buttons, numeric
    // boxes and grids that take the focus by tab, in tab order, and focuses the first.
    void SetControls(QWidget *window);
    void ClearControl();
    void FirstControls();
    void LastControls();
    QWidget *GetNextControl(QWidget *control, bool inGrid) const;
    void NextControls(QWidget *control, bool inGrid);
    void PrevControls(QWidget *control, bool inGrid);
    QWidget *CurrentControl() const;
    void SetCurrentControl(QWidget *control);

    int Count() const { return static_cast<int>(controls_.size()); }
    int PositionOf(const QWidget *control) const;

    static bool IsCollectable(const QWidget *widget);
    static bool IsGrid(const QWidget *widget);
    static bool IsMultiLineText(const QWidget *widget);

private:
    bool eligible(int position, bool mustBeVisible) const;
    void focusAt(int position);

    QPointer<QWidget> window_;
    QList<QPointer<QWidget>> controls_;
    int current_ = -1;
};
