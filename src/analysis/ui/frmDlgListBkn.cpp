/*
 * Fills a one-column tree with the entries of model_ and turns the user's choice into a string of
 * codes. PrepareForm loads and draws the rows, ShowForm then waits in exec(), and openSelected
 * sets result_ before it closes the dialog. result_ starts as defaultCodes and is replaced only by
 * a successful open, so a cancel hands the caller's own value back. Tree rows and model entries
 * must stay in the same order, because the answer is looked up by row index.
 */
#include "analysis/ui/frmDlgListBkn.h"

#include "app/ui/AppIcons.h"
#include "app/ui/MessageBoxes.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

constexpr int kCodeRole = Qt::UserRole + 1;

}  // namespace

frmDlgListBkn::frmDlgListBkn(QWidget *parent) : ScreenDialog(QStringLiteral("frmDlgListBkn"), QStringLiteral("物件の選択"), parent) {
    checkNote_ = new QLabel(QStringLiteral("チェックをつけてください。"), this);
    checkNote_->setObjectName(QStringLiteral("lblCheck"));
    list_ = new QTreeWidget(this);
    list_->setObjectName(QStringLiteral("lvwList"));
    list_->setColumnCount(1);
    list_->setHeaderLabels({QStringLiteral("名前")});
    list_->setRootIsDecorated(false);
    list_->setIconSize(QSize(16, 16));
    list_->header()->setStretchLastSection(true);
    auto *kindLabel = new QLabel(QStringLiteral("物件種類："), this);
    kindLabel->setObjectName(QStringLiteral("lblKindCaption"));
    auto *kindValue = new QLabel(this);
    kindValue->setObjectName(QStringLiteral("lblKind"));

    auto *openButton = new QPushButton(QStringLiteral("開く(&O)"), this);
    openButton->setObjectName(QStringLiteral("cmdOK"));
    auto *cancelButton = new QPushButton(QStringLiteral("ｷｬﾝｾﾙ"), this);
    cancelButton->setObjectName(QStringLiteral("cmdCancel"));
    for (QPushButton *button : {openButton, cancelButton}) {
        button->setAutoDefault(false);
        button->setMinimumWidth(100);
    }
    connect(openButton, &QPushButton::clicked, this, &frmDlgListBkn::openSelected);
    connect(cancelButton, &QPushButton::clicked, this, &QDialog::reject);

    auto *kind = new QHBoxLayout;
    kind->addWidget(kindLabel);
    kind->addWidget(kindValue, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(openButton);
    buttons->addWidget(cancelButton);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 12, 12, 12);
    layout->setSpacing(6);
    layout->addWidget(checkNote_);
    layout->addWidget(list_, 1);
    layout->addLayout(kind);
    layout->addLayout(buttons);
    setFixedSize(320, 360);
}

bool frmDlgListBkn::PrepareForm(SqliteDatabase *db, qint32 caseCode, int kind, qint32 groupCode, bool checkBoxes,
                                const QString &defaultCodes) {
    // Kept for openSelected, which is started by a button click and gets no arguments.
    checkBoxes_ = checkBoxes;
    result_ = defaultCodes;
    checkNote_->setVisible(checkBoxes);
    // Emptied before loading, so a failed load leaves no rows from an earlier use.
    list_->clear();
    if (!model_.Load(db, caseCode, kind, groupCode, defaultCodes)) return false;
    for (const PropertyPickerEntry &entry : model_.Entries()) {
        auto *item = new QTreeWidgetItem(list_, {entry.label});
        item->setData(0, kCodeRole, entry.code);
        if (!entry.icon.isEmpty()) item->setIcon(0, AppIcons::Icon(entry.icon));
        // Qt draws a check box only for an item that has a check state, so leaving it unset gives
        // a plain row.
        if (checkBoxes) item->setCheckState(0, entry.ticked ? Qt::Checked : Qt::Unchecked);
    }
    return true;
}

QString frmDlgListBkn::ShowForm(SqliteDatabase *db, qint32 caseCode, int kind, qint32 groupCode, bool checkBoxes,
                                const QString &defaultCodes) {
    // Nothing to choose from is no choice: the caller keeps what it had.
    if (!PrepareForm(db, caseCode, kind, groupCode, checkBoxes, defaultCodes)) return defaultCodes;
    // Puts the dialog's middle on the middle of the parent window. With that middle at (960, 540),
    // a dialog of 320 by 360 has its own at (159, 179) and moves to (801, 361).
    if (parentWidget()) move(parentWidget()->window()->geometry().center() - rect().center());
    exec();
    return result_;
}

void frmDlgListBkn::openSelected() {
    // Every tick is copied to the model, the cleared ones too, since entries may have begun
    // ticked. This mode closes even when no box is ticked; only the single choice insists on a
    // row.
    if (checkBoxes_) {
        for (int row = 0; row < list_->topLevelItemCount(); ++row)
            model_.SetTicked(row, list_->topLevelItem(row)->checkState(0) == Qt::Checked);
        result_ = model_.TickedCodes();
    } else {
        QTreeWidgetItem *item = list_->currentItem();
        // The current item need not be selected in Qt, as it only marks the keyboard position, so
        // both are tested. Without a code the warning appears and the dialog stays open for
        // another try.
        const std::optional<QString> code =
            item && item->isSelected() ? model_.SelectedCode(list_->indexOfTopLevelItem(item)) : std::nullopt;
        if (!code) {
            ShowWarning(this, QStringLiteral("データが選択されていません。"));
            return;
        }
        result_ = *code;
    }
    accept();
}
