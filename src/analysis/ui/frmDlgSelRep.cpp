/*
 * Asks which of two reports to print and gives the answer as a number. The button handlers set
 * result_ and end the modal wait in ShowForm, which then returns what they left.
 */
#include "analysis/ui/frmDlgSelRep.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

frmDlgSelRep::frmDlgSelRep(QWidget *parent) : ScreenDialog(QStringLiteral("frmDlgSelRep"), QStringLiteral("レポートの選択"), parent) {
    auto *note = new QLabel(QStringLiteral("どちらか選択してください。"), this);
    list_ = new QRadioButton(QStringLiteral("一覧表"), this);
    list_->setObjectName(QStringLiteral("optList"));
    table_ = new QRadioButton(QStringLiteral("分析表"), this);
    table_->setObjectName(QStringLiteral("optTable"));
    // One choice is on from the start, so OK has an answer even when the user touches neither
    // button.
    list_->setChecked(true);
    auto *ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("cmdOK"));
    ok->setDefault(true);
    auto *cancel = new QPushButton(QStringLiteral("ｷｬﾝｾﾙ"), this);
    cancel->setObjectName(QStringLiteral("cmdCancel"));
    connect(ok, &QPushButton::clicked, this, [this] {
        result_ = table_->isChecked() ? 2 : 1;
        accept();
    });
    connect(cancel, &QPushButton::clicked, this, [this] {
        result_ = 0;
        reject();
    });
    auto *choices = new QHBoxLayout;
    choices->addWidget(list_);
    choices->addSpacing(24);
    choices->addWidget(table_);
    choices->addStretch();
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(note);
    layout->addLayout(choices);
    layout->addLayout(buttons);
    setFixedSize(sizeHint().expandedTo(QSize(300, 0)));
    PrepareFocusOrder();
}

int frmDlgSelRep::ShowForm() {
    // Reset before each wait: a close that runs neither handler then counts as a cancel instead of
    // repeating the previous call's answer.
    result_ = 0;
    exec();
    return result_;
}
