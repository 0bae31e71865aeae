#pragma once

#include <QComboBox>

// A drop-down list of code-labelled items ("2-切り上げ"). A list-only box offers just its items;
// an open one also takes typed text.
class CodeComboBox : public QComboBox {
    Q_OBJECT
public:
    explicit CodeComboBox(QWidget *parent = nullptr, bool listOnly = true);

    bool isListOnly() const { return !isEditable(); }
    // Items from a tab-separated list, as the master lists give them.
    void setItemsFromTabList(const QString &items);
};

// Code-labelled list routines for any drop-down list.
void SelectItemByCode(QComboBox *list, long code);
void SelectItemByText(QComboBox *list, const QString &text);
void SelectItemByItemData(QComboBox *list, long value);
long CodeOfListText(const QComboBox *list);
long CodeOfSelection(const QComboBox *list);
long ItemDataOfSelection(const QComboBox *list);
QString SelectedItemText(const QComboBox *list);
