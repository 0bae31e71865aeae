#pragma once

#include "app/FolderOptionsModel.h"

#include <QDialog>

class QLineEdit;

// The folder settings screen ("オプション"): where the masters are kept.
class frmOptions : public QDialog {
    Q_OBJECT
public:
    explicit frmOptions(FolderSettings &settings, QWidget *parent = nullptr);

    // Shows the screen modally: -1 when closed by OK or the close box with a valid folder,
    // 0 when cancelled.
    int ShowForm();
    // Prepares the screen without showing it (what ShowForm does before it shows).
    void PrepareForm();
    int Result() const { return result_; }

protected:
    void closeEvent(QCloseEvent *event) override;
    void reject() override;

private:
    void browse();
    void restoreDefault();
    void cancel();
    bool tryAccept();

    FolderOptionsModel model_;
    QLineEdit *folderField_ = nullptr;
    int result_ = -1;
};
