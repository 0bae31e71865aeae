#pragma once

#include "app/ui/ScreenForm.h"

class QLabel;

// The main menu ("メインメニュー"): panels under four headings, each opening a new window of its
// screen with the current data folder.
class frmMenu : public ScreenForm {
    Q_OBJECT
public:
    explicit frmMenu(QWidget *parent = nullptr);

    void ShowForm(const QVariantList &arguments = {}) override;
    // Opens the screen of panel n, as a click on it does.
    void ClickPanel(int panel);
    QLabel *Panel(int panel) const;

protected:
    bool OpensMaximised() const override { return true; }
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QString folder_;
};
