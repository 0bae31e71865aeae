/*
 * Lets the user tick several choices and passes them in and out as one comma-joined string.
 * Prepare fills the list from MasterChoices and ticks what the string already names; CheckedItems
 * builds the string anew from the ticks. ShowForm joins the two around the modal run and returns
 * the stored input when the dialog is not accepted.
 */
#include "masters/ui/frmDlgMstSelect.h"

#include "masters/MasterChoices.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

frmDlgMstSelect::frmDlgMstSelect(QWidget *parent)
    : ScreenDialog(QStringLiteral("frmDlgMstSelect"), QStringLiteral("項目の選択"), parent) {
    auto *hint = new QLabel(QStringLiteral("対象項目にチェックをつけてください"), this);
    list_ = new QListWidget(this);
    list_->setObjectName(QStringLiteral("lstItems"));
    list_->setMinimumSize(320, 300);
    auto *all = new QPushButton(QStringLiteral("全てﾁｪｯｸ"), this);
    all->setObjectName(QStringLiteral("cmdAll"));
    auto *none = new QPushButton(QStringLiteral("解除"), this);
    none->setObjectName(QStringLiteral("cmdClear"));
    auto *ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("cmdOK"));
    auto *cancel = new QPushButton(QStringLiteral("ｷｬﾝｾﾙ"), this);
    cancel->setObjectName(QStringLiteral("cmdCancel"));
    for (QPushButton *button : {all, none, ok, cancel}) button->setAutoDefault(false);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(all);
    buttons->addWidget(none);
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(hint);
    layout->addWidget(list_);
    layout->addLayout(buttons);

    // Captured by copy in both handlers below, since this local is gone once the constructor
    // returns.
    auto tickAll = [this](Qt::CheckState state) {
        for (int i = 0; i < list_->count(); ++i) list_->item(i)->setCheckState(state);
    };
    connect(all, &QPushButton::clicked, this, [tickAll] { tickAll(Qt::Checked); });
    connect(none, &QPushButton::clicked, this, [tickAll] { tickAll(Qt::Unchecked); });
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

// An entry is ticked when its whole text occurs in the list: "A,C" over the choices A, B and C
// ticks A and C. Names in the list that are not among the choices get no row, so they are absent
// from the result after OK.
void frmDlgMstSelect::Prepare(SqliteDatabase *db, const QString &key, qint32 division, const QString &lists,
                              const SqlCondition &where) {
    lists_ = lists;
    list_->clear();
    // Skipping empty parts makes an empty string give no names at all; otherwise it would give one
    // empty name, which would tick an empty choice.
    const QStringList ticked = lists.split(u',', Qt::SkipEmptyParts);
    for (const QString &choice : MasterChoices(db, key, division, where)) {
        auto *item = new QListWidgetItem(choice, list_);
        item->setCheckState(ticked.contains(choice) ? Qt::Checked : Qt::Unchecked);
    }
    PrepareFocusOrder();
}

// The order is that of the rows, not of the string passed in: "C,A" comes back as "A,C" when A is
// listed first. No ticks give an empty string.
QString frmDlgMstSelect::CheckedItems() const {
    QStringList checked;
    for (int i = 0; i < list_->count(); ++i)
        if (list_->item(i)->checkState() == Qt::Checked) checked.append(list_->item(i)->text());
    return checked.join(u',');
}

QString frmDlgMstSelect::ShowForm(SqliteDatabase *db, const QString &key, qint32 division, const QString &lists,
                                  const SqlCondition &where) {
    Prepare(db, key, division, lists, where);
    // An empty result can therefore mean that OK was pressed with nothing ticked.
    return exec() == QDialog::Accepted ? CheckedItems() : lists_;
}
