#pragma once

#include <QDialog>

// The about box ("ﾊﾞｰｼﾞｮﾝ情報"): the version and the installation folder.
class frmAbout : public QDialog {
    Q_OBJECT
public:
    explicit frmAbout(QWidget *parent = nullptr);
    void ShowForm();
};
