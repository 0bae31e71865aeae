#pragma once

#include <Qt>

class QPushButton;
class QTreeWidget;

// The ticks of a wizard's list, in its first column: the "全て選択", "選択の切替" and "選択の解除"
// buttons and the count the checks before a run need.
namespace CheckListTicks {

void TickAll(QTreeWidget *list, Qt::CheckState state);
void Toggle(QTreeWidget *list);
int Ticked(const QTreeWidget *list);
bool IsTicked(const QTreeWidget *list, int index);
// Connects the three buttons to the list.
void Connect(QTreeWidget *list, QPushButton *all, QPushButton *toggle, QPushButton *none);

}  // namespace CheckListTicks
