#pragma once

#include "app/ui/ClsIME.h"
#include "app/ui/FocusOrderOwner.h"

#include <QDialog>

// A modal dialog of the system: walks its fields with Enter like a screen, and has its own
// input-method handle. Call PrepareFocusOrder() once its fields are laid out.
class ScreenDialog : public QDialog, public FocusOrderOwner {
    Q_OBJECT
public:
    ScreenDialog(const QString &name, const QString &caption, QWidget *parent = nullptr);

    clsFocus &FocusOrder() override { return focus_; }
    ClsIME &Ime() { return ime_; }

protected:
    void PrepareFocusOrder();

private:
    clsFocus focus_;
    ClsIME ime_;
};
