#pragma once

#include "analysis/PropertyPickerModel.h"
#include "app/ui/ScreenDialog.h"

class QLabel;
class QTreeWidget;
class SqliteDatabase;

// "物件の選択": the properties of one case (one sale group, or all) of one kind family, to choose
// one, or in check-box mode to tick several.
class frmDlgListBkn : public ScreenDialog {
    Q_OBJECT
public:
    explicit frmDlgListBkn(QWidget *parent = nullptr);

    // kind 2 stands for the land family 2, 10 and 12; groupCode 0 for every sale group of the
    // case; defaultCodes "5,7" are ticked in check-box mode. Returns, on "開く(&O)", the ticked
    // codes in list order joined by "," (check-box mode) or the selected code; on cancel, the
    // close box, or when the properties cannot be read (nothing shown), defaultCodes unchanged.
    QString ShowForm(SqliteDatabase *db, qint32 caseCode, int kind, qint32 groupCode, bool checkBoxes,
                     const QString &defaultCodes);
    // Everything ShowForm does before it waits; false when the properties cannot be read.
    bool PrepareForm(SqliteDatabase *db, qint32 caseCode, int kind, qint32 groupCode, bool checkBoxes,
                     const QString &defaultCodes);

private:
    void openSelected();

    PropertyPickerModel model_;
    QTreeWidget *list_;
    QLabel *checkNote_;
    bool checkBoxes_ = false;
    QString result_;
};
