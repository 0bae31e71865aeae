#pragma once

#include "app/ui/ScreenDialog.h"
#include "maintenance/BackupRestoreModel.h"

#include <QMessageBox>

#include <memory>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

// "バックアップ" / "復元": one folder packed into a set of pieces on disks, or such a set read
// back into a folder. Modal.
class FrmBackupRestore : public ScreenDialog {
    Q_OBJECT
public:
    explicit FrmBackupRestore(QWidget *parent = nullptr);
    ~FrmBackupRestore() override;

    // folder: the folder to back up (kind 1) or restore into (kind 2); base: the set's base name.
    // -1 when the backup or restore ran to its end, else 0; another kind returns 0 at once.
    static int ShowForm(QWidget *owner, const QString &folder, int kind, const QString &base);
    // Everything ShowForm does before the dialog waits; false for an unknown kind.
    bool PrepareForm(const QString &folder, int kind, const QString &base);
    // "開始(&O)".
    void Start();
    int Result() const { return result_; }

private:
    BackupRestoreModel::Fields fields() const;
    QMessageBox::StandardButton ask(QMessageBox::Icon icon, const QString &text, QMessageBox::StandardButtons buttons,
                                    QMessageBox::StandardButton defaultButton);

    std::unique_ptr<BackupRestoreModel> model_;
    QLabel *title_;
    QLabel *firstLabel_;
    QLabel *secondLabel_;
    QLineEdit *first_;
    QLineEdit *second_;
    QWidget *options_;
    QCheckBox *divide_;
    QLineEdit *size_;
    QCheckBox *subFolders_;
    QCheckBox *clearDestination_;
    int result_ = 0;
};
