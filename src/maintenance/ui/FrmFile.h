#pragma once

#include "grid/ui/ClaSpread.h"
#include "app/ui/ScreenForm.h"

class SpreadView;

// "ファイル選択": the 9999 data folders with their titles; opens one as the current data folder
// and copies, merges, deletes, backs up and restores folders.
class FrmFile : public ScreenForm {
    Q_OBJECT
public:
    static constexpr long kTitleCol = 1;
    static constexpr long kKenCodeCol = 2;
    static constexpr long kKenNameCol = 3;
    static constexpr long kExistsCol = 4;

    explicit FrmFile(QWidget *parent = nullptr);
    ~FrmFile() override;

    void ShowForm(const QVariantList &arguments = {}) override;
    // The texts of one row (0 all rows) from the catalogue and the folders.
    void Refresh(int row = 0);
    // Makes folder n the current data folder and opens the main menu.
    void OpenRow(int number);
    void CopyRow(int source);
    // The merge wizard with folder n as the source; the row is shown afresh when it closes.
    void JoinRow(int source);
    void DeleteRow(int number);
    // The backup or restore dialog for folder n; a restored folder's title goes into the list.
    void BackupRow(int number);
    void RestoreRow(int number);
    // The predecessor's data folder (mode 0) or masters (mode 1) taken over for row n; the row's
    // title comes from the folder afterwards.
    void MigrateRow(int number, int mode);

    SpreadView *Grid() const { return grid_; }
    ClaSpread &Spread() { return spread_; }
    int CurrentNumber() const { return current_; }

protected:
    bool OpensMaximised() const override { return true; }
    bool OnClosing() override;

private:
    int activeRow() const;
    void activated();

    SpreadView *grid_;
    ClaSpread spread_;
    int current_ = 0;
    bool closed_ = false;
};
