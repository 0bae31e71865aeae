/*
 * Sets up the dialog's window, then on request binds the input-method handle and the focus walk to
 * it.
 */
#include "app/ui/ScreenDialog.h"

ScreenDialog::ScreenDialog(const QString &name, const QString &caption, QWidget *parent) : QDialog(parent) {
    setObjectName(name);
    setWindowTitle(caption);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
}

void ScreenDialog::PrepareFocusOrder() {
    ime_.SetContext(this);
    focus_.SetControls(this);
}
