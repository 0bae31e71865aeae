#pragma once

#include "grid/ui/ClaSpread.h"
#include "app/ui/ScreenForm.h"
#include "data/DigitSettings.h"

class QLabel;
class QPushButton;
class SpreadView;

// "データの入力 > 桁数や端数処理などの設定": the 21 digit and rounding items of a data folder.
class frmF30 : public ScreenForm {
    Q_OBJECT
public:
    enum Column : long { kNaiyoCol = 1, kSetteiCol, kKetaKbnCol, kKetaCol, kRoundCol, kWasekiCol };

    explicit frmF30(QWidget *parent = nullptr);
    ~frmF30() override;

    // Opens the screen for the data folder given first (the current data folder when none is).
    void ShowForm(const QVariantList &arguments = {}) override;
    Q_INVOKABLE void Load_Data(int linkCode = 0);
    Q_INVOKABLE void Save_Data();
    // Puts the default items into the grid; nothing is stored until saving.
    void SetDefault();
    // Runs a command of the tool bar by its identifier.
    void Command(const QString &commandId);

    SpreadView *Grid() const { return grid_; }
    ClaSpread &Spread() { return spread_; }

protected:
    // The whole grid is to be seen at once.
    bool OpensMaximised() const override { return true; }
    bool OnClosing() override;

private:
    void fillRows(const QList<DigitSettings::Row> &rows);
    QList<DigitSettings::Row> gridRows() const;
    void beginWork(const QString &status);
    void endWork();

    DigitSettings model_;
    SpreadView *grid_;
    ClaSpread spread_;
    QLabel *titleLabel_;
    QLabel *folderLabel_;
    bool closed_ = false;
};
