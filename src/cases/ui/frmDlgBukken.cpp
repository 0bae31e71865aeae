/*
 * Edits the sale group, number and kind of one property row. The constructor only builds the
 * fields; PrepareForm() opens the model first, since the sale groups to choose from come out of
 * it, then fills both boxes and, when renaming, the stored values. StoreFields() turns the
 * selections back into codes for the model's commit.
 */
#include "cases/ui/frmDlgBukken.h"

#include "app/ui/CodeComboBox.h"
#include "app/ui/ControlRoutines.h"
#include "app/ui/NumberField.h"
#include "data/TableClasses.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

frmDlgBukken::frmDlgBukken(QWidget *parent) : NewRecordDialog(QStringLiteral("frmDlgBukken"), parent) {
    group_ = new CodeComboBox(this, true);
    group_->setObjectName(QStringLiteral("F_GROUP_CODE"));
    group_->setMinimumWidth(group_->fontMetrics().horizontalAdvance(QStringLiteral("あ")) * 10 + 30);
    const ClsTBukken row;
    bukkenNo_ = AddTextField("F_BUKKEN_NO", row.FieldLength(row.ColIndex(QStringLiteral("F_BUKKEN_NO"))), 10);
    edaNo_ = new NumberField(this);
    edaNo_->setObjectName(QStringLiteral("F_EDA_NO"));
    edaNo_->hide();  // kept as stored, never shown
    kind_ = new CodeComboBox(this, true);
    kind_->setObjectName(QStringLiteral("F_BUKKEN_TYPE"));
    int widest = 0;
    // Measures the entries of these kinds now, because the box itself stays empty until
    // PrepareForm() is told the kind. A widest entry of 100 pixels gives a minimum width of 148.
    for (int kind : {2, 3, 6, 14})
        for (const QString &item : BukkenDialogModel::KindItems(kind)) widest = qMax(widest, kind_->fontMetrics().horizontalAdvance(item));
    kind_->setMinimumWidth(widest + 48);

    QGridLayout *grid = FieldGrid();
    grid->addWidget(new QLabel(QStringLiteral("売却グループ："), this), 0, 0);
    grid->addWidget(group_, 0, 1, Qt::AlignLeft);
    grid->addWidget(new QLabel(QStringLiteral("物件番号："), this), 1, 0);
    grid->addWidget(bukkenNo_, 1, 1, Qt::AlignLeft);
    grid->addWidget(new QLabel(QStringLiteral("区分："), this), 2, 0);
    grid->addWidget(kind_, 2, 1, Qt::AlignLeft);
    FinishLayout();
    OfferMaster(bukkenNo_, QStringLiteral("物件番号"));
}

bool frmDlgBukken::PrepareForm(DialogMode mode, const QString &folder, qint32 caseCode, qint32 code, int kind) {
    Prepare(mode);
    // Entries of an earlier run go first, so that the filling below does not add to them.
    group_->clear();
    kind_->clear();
    if (!model_.Open(mode, folder, caseCode, code, kind)) return false;
    for (const BukkenDialogModel::SaleGroup &saleGroup : model_.SaleGroups()) group_->addItem(saleGroup.name, saleGroup.code);
    kind_->addItems(BukkenDialogModel::KindItems(kind));
    ClearControls(this, false);
    // The calling screen's kind is the starting choice; renaming replaces it below with the kind
    // the model holds for the row.
    SelectItemByCode(kind_, kind);
    if (mode == DialogMode::Rename) {
        SelectItemByItemData(group_, model_.groupCode);
        bukkenNo_->setText(model_.bukkenNo);
        edaNo_->setValue(model_.edaNo);
        SelectItemByCode(kind_, model_.kind);
    }
    PrepareFocusOrder();
    return true;
}

qint32 frmDlgBukken::ShowForm(DialogMode mode, const QString &folder, qint32 caseCode, qint32 code, int kind) {
    if (!PrepareForm(mode, folder, caseCode, code, kind)) {
        Model().Close();
        return 0;
    }
    return RunModal();
}

void frmDlgBukken::StoreFields() {
    // The group's code was attached to its entry in PrepareForm(); the kind's entries are plain
    // text, so its code is taken from the list text.
    model_.groupCode = static_cast<qint32>(ItemDataOfSelection(group_));
    model_.bukkenNo = bukkenNo_->text();
    model_.edaNo = static_cast<qint32>(edaNo_->value());
    model_.kind = static_cast<int>(CodeOfListText(kind_));
}
