#pragma once

#include "app/ui/ScreenDialog.h"

#include <QList>
#include <QStringList>

#include <functional>

class QLabel;
class QLineEdit;

// "ＦＤ読込": the land-price data of one prefecture read from the land agency's FD/CD into the
// master screen's grid, which the user then saves there. Stays open after a reading.
class frmFdRead : public ScreenDialog {
    Q_OBJECT
public:
    // fill takes the rows (F_COL1 .. F_COL5) in place of the grid's.
    using GridFill = std::function<void(const QList<QStringList> &rows)>;

    explicit frmFdRead(QWidget *parent = nullptr);

    // dialogNumber: 3 市区町村, 4 鑑定評価員, 5 分科会, 6 標準地番号, 7 基準地番号; the prefecture
    // chosen on the master screen, its code and name. Runs modal.
    int ShowForm(const GridFill &fill, int dialogNumber, int prefectureCode, const QString &prefectureName);
    // Everything ShowForm does before it waits.
    void PrepareForm(const GridFill &fill, int dialogNumber, int prefectureCode, const QString &prefectureName);
    // "読込開始".
    void ReadMedium();

    QLineEdit *FolderField() const { return folder_; }
    QLabel *Status() const { return status_; }

private:
    QLineEdit *folder_;
    QLabel *fileLabel_;
    QLabel *status_;
    GridFill fill_;
    int dialogNumber_ = 0;
    int prefectureCode_ = 0;
    QString prefectureName_;
};
