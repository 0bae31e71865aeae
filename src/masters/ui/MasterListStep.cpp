/*
 * Shows a tickable list of masters and hands back the ticked ones. The items come from the reader
 * given at construction, and Relist is the single place that calls it, with the search text last
 * set by ListAll or Find. Tree rows and items_ are filled together in the same order, and Chosen
 * relies on that to get from a ticked row to its item. The list starts empty, so the owner has to
 * call Relist or ListAll before anything shows.
 */
#include "masters/ui/MasterListStep.h"

#include "app/ui/AppIcons.h"
#include "app/ui/ScreenParts.h"
#include "exchange/ui/CheckListTicks.h"
#include "masters/clsMstInfo.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <utility>

namespace {

// The sign of the kind decides: -1 gives the text icon, 5 the divided one, and both 0 and -2 the
// plain list icon.
QString iconOf(int master) {
    const qint32 kind = MstInfo().KbnMstCode(master);
    return kind == MstKind::kText ? QStringLiteral("ID_MST_TEXT") : kind > 0 ? QStringLiteral("ID_MST_DIVIDED") : QStringLiteral("ID_MST_LIST");
}

// In a dialog Qt makes push buttons auto-default, so Enter could press one of these; switching
// that off prevents it. The object name lets the button be found by name.
QPushButton *makeButton(QWidget *parent, QHBoxLayout *row, const char *name, const QString &text) {
    auto *button = new QPushButton(text, parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setAutoDefault(false);
    row->addWidget(button);
    return button;
}

}  // namespace

MasterListStep::MasterListStep(Reader reader, bool searchable, QWidget *parent) : QWidget(parent), reader_(std::move(reader)) {
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *buttons = new QHBoxLayout;
    if (searchable) {
        connect(makeButton(this, buttons, "cmdView", QStringLiteral("全表示(&V)")), &QPushButton::clicked, this, &MasterListStep::ListAll);
        connect(makeButton(this, buttons, "cmdSearch", QStringLiteral("検索(&S)...")), &QPushButton::clicked, this, &MasterListStep::OpenSearch);
    }
    QPushButton *all = makeButton(this, buttons, "cmdSelectAll", QStringLiteral("全て選択(&A)"));
    QPushButton *toggle = makeButton(this, buttons, "cmdToggle", QStringLiteral("選択の切替(&S)"));
    QPushButton *none = makeButton(this, buttons, "cmdSelectNone", QStringLiteral("選択の解除(&X)"));
    // Kept together so that Relist can enable or disable the three at once.
    tickButtons_ = {all, toggle, none};
    buttons->addStretch();
    count_ = new QLabel(QStringLiteral("0件"), this);
    count_->setObjectName(QStringLiteral("lblCount"));
    buttons->addWidget(count_);
    layout->addLayout(buttons);

    pages_ = new QStackedWidget(this);
    list_ = new QTreeWidget(pages_);
    list_->setObjectName(QStringLiteral("lvwList"));
    list_->setRootIsDecorated(false);
    list_->setUniformRowHeights(true);
    list_->setHeaderLabels({QStringLiteral("マスタ名")});
    CheckListTicks::Connect(list_, all, toggle, none);
    pages_->addWidget(list_);
    // The panel has to be added after the list: OpenSearch shows it as page 1. Without it
    // searchText_ stays null.
    if (searchable) pages_->addWidget(makeSearchPanel());
    layout->addWidget(pages_, 1);
    // Nothing is listed yet, so there is nothing to tick until Relist finds items.
    for (QPushButton *tick : std::as_const(tickButtons_)) tick->setEnabled(false);
}

QWidget *MasterListStep::makeSearchPanel() {
    auto *panel = new QWidget(pages_);
    panel->setObjectName(QStringLiteral("fraSearch"));
    auto *layout = new QVBoxLayout(panel);
    auto *line = new QHBoxLayout;
    line->addWidget(new QLabel(QStringLiteral("マスタ名："), panel));
    searchText_ = new QLineEdit(panel);
    searchText_->setObjectName(QStringLiteral("txtMstName"));
    line->addWidget(searchText_, 1);
    layout->addLayout(line);
    layout->addWidget(MakeNote(panel, QStringLiteral("複数検索は半角スペースで区切る")));
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    connect(makeButton(panel, buttons, "cmdFind", QStringLiteral("検索開始(&F)")), &QPushButton::clicked, this, &MasterListStep::Find);
    connect(makeButton(panel, buttons, "cmdSearchBack", QStringLiteral("戻る(&R)")), &QPushButton::clicked, this, &MasterListStep::showList);
    layout->addLayout(buttons);
    layout->addStretch();
    return panel;
}

void MasterListStep::showList() {
    pages_->setCurrentWidget(list_);
    list_->setFocus();
}

// The search text is cleared before listing, because Relist passes it to the reader and the old
// words would still narrow the list.
void MasterListStep::ListAll() {
    search_.clear();
    Relist();
    showList();
}

// Does nothing on a list without a search panel. The field is refilled with the search in force,
// so words typed but left with "戻る(&R)" are gone at the next opening.
void MasterListStep::OpenSearch() {
    if (!searchText_) return;
    searchText_->setText(search_);
    pages_->setCurrentIndex(1);
    searchText_->setFocus();
}

void MasterListStep::Find() {
    search_ = searchText_ ? searchText_->text() : QString();
    Relist();
    showList();
}

// Rebuilds the rows from scratch with each one ticked, so earlier ticks are lost; call it only
// when the items may have changed.
void MasterListStep::Relist() {
    list_->clear();
    items_ = reader_(search_);
    for (const Item &entry : std::as_const(items_)) {
        auto *item = new QTreeWidgetItem(list_, {MstInfo().Key(entry.master)});
        item->setIcon(0, AppIcons::Icon(iconOf(entry.master)));
        item->setCheckState(0, Qt::Checked);
        // The catalogue number travels with the row, since the visible text is just the master's
        // key.
        item->setData(0, Qt::UserRole, entry.master);
        item->setToolTip(0, entry.path);
    }
    count_->setText(QStringLiteral("%1件").arg(items_.size()));
    for (QPushButton *tick : std::as_const(tickButtons_)) tick->setEnabled(!items_.isEmpty());
}

int MasterListStep::ListedCount() const { return list_->topLevelItemCount(); }

int MasterListStep::TickedCount() const { return CheckListTicks::Ticked(list_); }

// Row n stands for items_[n], which holds as long as the tree is not sorted or edited apart from
// items_. The double bound keeps the index valid in both.
QList<MasterListStep::Item> MasterListStep::Chosen() const {
    QList<Item> chosen;
    for (int index = 0; index < list_->topLevelItemCount() && index < items_.size(); ++index)
        if (CheckListTicks::IsTicked(list_, index)) chosen.append(items_.at(index));
    return chosen;
}
