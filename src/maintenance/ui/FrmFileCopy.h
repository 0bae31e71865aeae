#pragma once

#include "app/ui/ScreenDialog.h"

class NumberField;
class QPushButton;

// "データの複写": copies the files of one data folder into another after asking.
class FrmFileCopy : public ScreenDialog {
    Q_OBJECT
public:
    explicit FrmFileCopy(QWidget *parent = nullptr);

    // Modal; the target row when a copy was made, else 0.
    static int Disp(QWidget *owner, int sourceRow, int targetRow = 0);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void startCopy();

    NumberField *source_;
    NumberField *target_;
    QPushButton *start_;
    int result_ = 0;
};
