#pragma once

#include "app/ui/ScreenDialog.h"

class MultiLineTextField;

// The text editor "編集ダイアログ" for long texts of text masters.
class frmBunEdit : public ScreenDialog {
    Q_OBJECT
public:
    explicit frmBunEdit(QWidget *parent = nullptr);

    // The edited text on OK, the given text on cancel. A master key shows "マスタ表示", which
    // inserts the master's chosen text at the cursor.
    QString ShowForm(const QString &text, const QString &masterKey = QString());
    // Prepares the dialog as ShowForm does, without running it.
    void Prepare(const QString &text, const QString &masterKey);
    QString Result() const { return result_; }

private:
    MultiLineTextField *editor_ = nullptr;
    QWidget *masterButton_ = nullptr;
    QString original_;
    QString result_;
    QString masterKey_;
};
