/*
 * Fills combo boxes and selects or reads their entries by text, by item data or by the code within
 * the text.
 */
#include "app/ui/CodeComboBox.h"

#include "app/CodeLabelledItem.h"

CodeComboBox::CodeComboBox(QWidget *parent, bool listOnly) : QComboBox(parent) {
    setEditable(!listOnly);
    setInsertPolicy(QComboBox::NoInsert);
    setAttribute(Qt::WA_InputMethodEnabled, !listOnly);
}

void CodeComboBox::setItemsFromTabList(const QString &items) {
    clear();
    // Splitting an empty string would give one blank item, hence the check.
    if (!items.isEmpty()) addItems(items.split(u'\t'));
}

// With no match the selection stays as it was, whereas SelectItemByText() and
// SelectItemByItemData() clear it.
void SelectItemByCode(QComboBox *list, long code) {
    for (int i = 0; i < list->count(); ++i) {
        const QString item = list->itemText(i);
        if (item.isEmpty() || !item.contains(u'-')) continue;
        if (CodeOfItem(item) == code) {
            list->setCurrentIndex(i);
            return;
        }
    }
}

void SelectItemByText(QComboBox *list, const QString &text) { list->setCurrentIndex(list->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive)); }

void SelectItemByItemData(QComboBox *list, long value) {
    list->setCurrentIndex(-1);
    for (int i = 0; i < list->count(); ++i) {
        // An item without data also converts to 0, so isValid() keeps a search for 0 from
        // selecting it.
        if (list->itemData(i).toLongLong() == value && list->itemData(i).isValid()) {
            list->setCurrentIndex(i);
            return;
        }
    }
}

long CodeOfListText(const QComboBox *list) { return CodeOfItem(list->currentText()); }

long CodeOfSelection(const QComboBox *list) {
    if (list->currentIndex() < 0) return 0;
    const long data = ItemDataOfSelection(list);
    // Item data of 0 counts as none, and the code is then taken from the text.
    return data != 0 ? data : CodeOfItem(list->currentText());
}

long ItemDataOfSelection(const QComboBox *list) {
    return list->currentIndex() < 0 ? 0 : static_cast<long>(list->itemData(list->currentIndex()).toLongLong());
}

QString SelectedItemText(const QComboBox *list) { return list->currentIndex() < 0 ? QString() : list->itemText(list->currentIndex()); }
