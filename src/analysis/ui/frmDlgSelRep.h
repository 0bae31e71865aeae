#pragma once

#include "app/ui/ScreenDialog.h"

class QRadioButton;

// "レポートの選択": which report of an aggregation screen to print, the list or the analysis table.
class frmDlgSelRep : public ScreenDialog {
    Q_OBJECT
public:
    explicit frmDlgSelRep(QWidget *parent = nullptr);

    // 1 for "一覧表", 2 for "分析表", 0 when cancelled.
    int ShowForm();

private:
    QRadioButton *list_ = nullptr;
    QRadioButton *table_ = nullptr;
    int result_ = 0;
};
