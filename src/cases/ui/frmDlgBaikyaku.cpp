/*
 * Edits a single name field: PrepareForm() opens the model and shows its group name, StoreFields()
 * hands the text back when OK is pressed, and the base class does the rest.
 */
#include "cases/ui/frmDlgBaikyaku.h"

#include "app/ui/ControlRoutines.h"
#include "data/TableClasses.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

frmDlgBaikyaku::frmDlgBaikyaku(QWidget *parent) : NewRecordDialog(QStringLiteral("frmDlgBaikyaku"), parent) {
    // An empty row that serves only to look up the column's length.
    const ClsTBaikyaku row;
    group_ = AddTextField("F_GROUP", row.FieldLength(row.ColIndex(QStringLiteral("F_GROUP"))), 10);
    FieldGrid()->addWidget(new QLabel(QStringLiteral("売却グループ："), this), 0, 0);
    FieldGrid()->addWidget(group_, 0, 1, Qt::AlignLeft);
    FinishLayout();
    OfferMaster(group_, QStringLiteral("売却グループ"));
}

bool frmDlgBaikyaku::PrepareForm(DialogMode mode, const QString &folder, qint32 caseCode, qint32 code) {
    Prepare(mode);
    ClearControls(this, false);
    if (!model_.Open(mode, folder, caseCode, code)) return false;
    group_->setText(model_.group);
    PrepareFocusOrder();
    return true;
}

qint32 frmDlgBaikyaku::ShowForm(DialogMode mode, const QString &folder, qint32 caseCode, qint32 code) {
    if (!PrepareForm(mode, folder, caseCode, code)) {
        // Without RunModal() there is no done() to close the model, so a failed start closes it
        // here.
        Model().Close();
        return 0;
    }
    return RunModal();
}

void frmDlgBaikyaku::StoreFields() { model_.group = group_->text(); }
