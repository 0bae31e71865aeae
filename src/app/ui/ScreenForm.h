#pragma once

#include "app/ui/ClsIME.h"
#include "app/ui/FocusOrderOwner.h"

#include <QVariantList>
#include <QPointer>
#include <QWidget>

class QMdiSubWindow;

// A screen: a child window of the main window with its own focus order, input-method handle
// and settings. Screens are created by name (ScreenRegistry) and shown with ShowForm.
class ScreenForm : public QWidget, public FocusOrderOwner {
    Q_OBJECT
public:
    ScreenForm(const QString &name, const QString &caption, QWidget *parent = nullptr);

    // Puts the screen into the main window and shows it; screens take their own arguments
    // (usually the data folder) first.
    virtual void ShowForm(const QVariantList &arguments = {});

    clsFocus &FocusOrder() override { return focus_; }
    ClsIME &Ime() { return ime_; }
    QString ScreenName() const { return objectName(); }

protected:
    // Shown maximised inside the main window?
    virtual bool OpensMaximised() const { return false; }
    // Pane widths are kept only from a maximised window: a width squeezed in a small window would
    // give cramped lists at the next start.
    bool KeepsPaneWidths() const;
    // Called while closing, before the settings are written; false keeps the screen open.
    virtual bool OnClosing() { return true; }
    void closeEvent(QCloseEvent *event) override;

private:
    // The window this screen was opened from: it comes back to the front when this one closes.
    QPointer<QMdiSubWindow> opener_;
    clsFocus focus_;
    ClsIME ime_;
};
