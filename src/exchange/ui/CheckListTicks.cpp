/*
 * Sets, flips and counts the check boxes in column 0 of a tree's top-level items; the state lives
 * in the items themselves, so there is no second copy to keep in step.
 */
#include "exchange/ui/CheckListTicks.h"

#include <QObject>
#include <QPushButton>
#include <QTreeWidget>

namespace CheckListTicks {

void TickAll(QTreeWidget *list, Qt::CheckState state) {
    for (int index = 0; index < list->topLevelItemCount(); ++index) list->topLevelItem(index)->setCheckState(0, state);
}

void Toggle(QTreeWidget *list) {
    for (int index = 0; index < list->topLevelItemCount(); ++index) {
        QTreeWidgetItem *item = list->topLevelItem(index);
        // Whatever is not Checked, a partial tick included, becomes Checked.
        item->setCheckState(0, item->checkState(0) == Qt::Checked ? Qt::Unchecked : Qt::Checked);
    }
}

int Ticked(const QTreeWidget *list) {
    int ticked = 0;
    for (int index = 0; index < list->topLevelItemCount(); ++index) ticked += IsTicked(list, index);
    return ticked;
}

// The index must be that of an existing item, since topLevelItem gives null outside the range.
bool IsTicked(const QTreeWidget *list, int index) { return list->topLevelItem(index)->checkState(0) == Qt::Checked; }

void Connect(QTreeWidget *list, QPushButton *all, QPushButton *toggle, QPushButton *none) {
    // The list is the context object, so its destruction ends the connections and the captured
    // pointer is not used afterwards.
    QObject::connect(all, &QPushButton::clicked, list, [list] { TickAll(list, Qt::Checked); });
    QObject::connect(toggle, &QPushButton::clicked, list, [list] { Toggle(list); });
    QObject::connect(none, &QPushButton::clicked, list, [list] { TickAll(list, Qt::Unchecked); });
}

}  // namespace CheckListTicks
