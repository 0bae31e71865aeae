/*
 * Edits the six parts of a case key. PrepareForm() opens the model and copies model_.key into the
 * fields, and StoreFields() copies them back on OK, so a part added to the key needs a line in
 * both. Four of the text fields offer master entries; the year and the number have no list.
 */
#include "cases/ui/frmDlgJiken.h"

#include "app/ui/ControlRoutines.h"
#include "app/ui/NumberField.h"
#include "data/TableClasses.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>

namespace {

// The row is built at the first call and shared by later ones; it is never filled and serves only
// to tell column lengths.
int inputLength(const char *column) {
    static const ClsTJiken row;
    return row.FieldLength(row.ColIndex(QString::fromLatin1(column)));
}

}  // namespace

frmDlgJiken::frmDlgJiken(QWidget *parent) : NewRecordDialog(QStringLiteral("frmDlgJiken"), parent) {
    saiban_ = AddTextField("F_SAIBAN", inputLength("F_SAIBAN"), 16);
    sibu_ = AddTextField("F_SIBU", inputLength("F_SIBU"), 10);
    nengo_ = AddTextField("F_JIKEN_NENGO", inputLength("F_JIKEN_NENGO"), 3);
    nen_ = new NumberField(this);
    nen_->setObjectName(QStringLiteral("F_JIKEN_NEN"));
    nen_->setDisplayFormat(QStringLiteral("#"));
    nen_->setRange(0, 999);
    // Wide enough for four zeros, one more than the three digits that the range up to 999 allows.
    nen_->setFixedWidth(nen_->fontMetrics().horizontalAdvance(QStringLiteral("0000")) + 12);
    kigo_ = AddTextField("F_JIKEN_KIGO", inputLength("F_JIKEN_KIGO"), 4);
    no_ = AddTextField("F_JIKEN_NO", inputLength("F_JIKEN_NO"), 6);

    QGridLayout *grid = FieldGrid();
    grid->addWidget(new QLabel(QStringLiteral("裁判所："), this), 0, 0);
    grid->addWidget(saiban_, 0, 1, Qt::AlignLeft);
    grid->addWidget(new QLabel(QStringLiteral("本庁／支部："), this), 1, 0);
    grid->addWidget(sibu_, 1, 1, Qt::AlignLeft);
    grid->addWidget(new QLabel(QStringLiteral("事件番号："), this), 2, 0);
    // The whole case number shares one grid cell and reads as era, year 年, symbol, 第 number 号; the
    // stretch at the end keeps the pieces together on the left.
    auto *number = new QHBoxLayout;
    number->setSpacing(4);
    number->addWidget(nengo_);
    number->addWidget(nen_);
    number->addWidget(new QLabel(QStringLiteral("年"), this));
    number->addWidget(kigo_);
    number->addWidget(new QLabel(QStringLiteral("第"), this));
    number->addWidget(no_);
    number->addWidget(new QLabel(QStringLiteral("号"), this));
    number->addStretch();
    grid->addLayout(number, 2, 1);
    FinishLayout();

    OfferMaster(saiban_, QStringLiteral("裁判所"));
    OfferMaster(sibu_, QStringLiteral("支部"));
    OfferMaster(nengo_, QStringLiteral("和暦"));
    OfferMaster(kigo_, QStringLiteral("事件記号"));
}

bool frmDlgJiken::PrepareForm(DialogMode mode, const QString &folder, qint32 code) {
    Prepare(mode);
    ClearControls(this, false);
    if (!model_.Open(mode, folder, code)) return false;
    saiban_->setText(model_.key.saiban);
    sibu_->setText(model_.key.sibu);
    nengo_->setText(model_.key.nengo);
    nen_->setValue(model_.key.nen);
    kigo_->setText(model_.key.kigo);
    no_->setText(model_.key.no);
    PrepareFocusOrder();
    return true;
}

qint32 frmDlgJiken::ShowForm(DialogMode mode, const QString &folder, qint32 code) {
    if (!PrepareForm(mode, folder, code)) {
        // done() closes the model only for a dialog that ran; here it never did.
        Model().Close();
        return 0;
    }
    return RunModal();
}

void frmDlgJiken::StoreFields() {
    model_.key.saiban = saiban_->text();
    model_.key.sibu = sibu_->text();
    model_.key.nengo = nengo_->text();
    // The range of 0 to 999 set in the constructor keeps this cast from overflowing.
    model_.key.nen = static_cast<qint32>(nen_->value());
    model_.key.kigo = kigo_->text();
    model_.key.no = no_->text();
}
