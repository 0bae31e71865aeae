#pragma once

#include "app/ui/ScreenDialog.h"

#include <QMessageBox>

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QStackedWidget;

// "旧システム移行ツール": takes over one data folder (mode 0) or the master database (mode 1) of
// the predecessor system in two steps. Modal.
class FrmMigration : public ScreenDialog {
    Q_OBJECT
public:
    FrmMigration(int row, int mode, QWidget *parent = nullptr);
    ~FrmMigration() override;

    // Opens the tool for data-folder row `row` (mode 0) or the master folder (mode 1).
    static void Disp(QWidget *owner, int row, int mode);

    void ShowStep(int step);
    // "旧システムの場所：" changed: the target shown again and, in mode 0, the old folders listed.
    void LocationChanged(bool warnWhenMissing);
    void Next();
    void Start();

private:
    QString targetFolder() const;
    int chosenRow() const;
    QMessageBox::StandardButton ask(QMessageBox::Icon icon, const QString &text, QMessageBox::StandardButtons buttons,
                                    QMessageBox::StandardButton defaultButton);

    int row_;
    int mode_;
    int step_ = 1;
    bool break_ = false;
    QStackedWidget *pages_;
    QLineEdit *location_;
    QComboBox *oldFolders_;
    QLabel *target_;
    QPlainTextEdit *report_;
    QPushButton *break_button_;
    QProgressBar *progress_;
    QLabel *status_;
    QPushButton *back_;
    QPushButton *next_;
    QPushButton *start_;
};
