/*
 * Clears input fields and runs the edit commands on whatever widget they are handed, choosing the
 * action by the widget's runtime type. Each routine is a chain of casts in which the first match
 * wins, so the order of the branches decides how a control that fits several types is treated.
 * Grids are asked through the GridControl interface, and the text inside a line edit or an open
 * drop-down list is reached through one shared helper. A control that no branch knows is left as
 * it is.
 */
#include "app/ui/ControlRoutines.h"

#include "app/ui/GridControl.h"
#include "app/ui/MessageBoxes.h"
#include "app/ui/NumberField.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QTreeWidget>

namespace {

// Item data roles of list views and trees whose items carry a key and a tag.
constexpr int kKeyRole = Qt::UserRole + 1;
constexpr int kTagRole = Qt::UserRole + 2;

// Gives null for a list-only drop-down list, because such a box has no line edit; callers then
// treat it as a control without editable text. A null control also gives null.
QLineEdit *lineEditOf(QWidget *control) {
    if (auto *edit = qobject_cast<QLineEdit *>(control)) return edit;
    if (auto *combo = qobject_cast<QComboBox *>(control)) return combo->lineEdit();
    return nullptr;
}

// One line per selected item: key, tag, then the texts of the columns. With two columns, key K1,
// tag T1 and texts A and B the line is "K1,T1,A,B". Column 0 is put in ahead of the loop, which
// therefore starts at 1. Lines are joined without a trailing break.
QString listViewLines(QTreeWidget *list) {
    QStringList lines;
    const int headers = list->columnCount();
    for (QTreeWidgetItem *item : list->selectedItems()) {
        QStringList fields{item->data(0, kKeyRole).toString(), item->data(0, kTagRole).toString(), item->text(0)};
        for (int column = 1; column < headers; ++column) fields.append(item->text(column));
        lines.append(fields.join(u','));
    }
    return lines.join(QStringLiteral("\r\n"));
}

// The dynamic property has to be set on the widget by whoever creates it; without it the value
// reads as false and the widget counts as a tree.
bool isListView(const QTreeWidget *tree) { return tree->property("listView").toBool(); }

}  // namespace

void ClearControls(QWidget *window, bool keepGrids, QWidget *container) {
    if (!window) return;
    // The search goes through all levels of descendants. Signals are not blocked, so handlers
    // connected to these fields run while the window is being cleared.
    for (QWidget *control : window->findChildren<QWidget *>()) {
        // Compares the direct parent only: a field nested one level deeper inside container keeps
        // its value.
        if (container && control->parentWidget() != container) continue;
        // GridControl is not a QObject, so qobject_cast cannot find it. The keepGrids test sits
        // inside the branch so that a kept grid does not fall through to the later casts.
        if (auto *grid = dynamic_cast<GridControl *>(control)) {
            if (!keepGrids) grid->ClearAllCells();
        } else if (auto *check = qobject_cast<QCheckBox *>(control)) {
            check->setChecked(false);
        } else if (auto *number = qobject_cast<NumberField *>(control)) {
            number->setValue(0);
        } else if (auto *combo = qobject_cast<QComboBox *>(control)) {
            // An empty list has no first item, so its index becomes -1, which means no selection.
            if (combo->isEditable()) combo->setEditText(QString());
            else combo->setCurrentIndex(combo->count() > 0 ? 0 : -1);
        } else if (auto *edit = qobject_cast<QLineEdit *>(control)) {
            // findChildren also returns the inner line edit of an open drop-down list; that one is
            // already emptied through its combo box.
            if (!qobject_cast<QComboBox *>(edit->parentWidget())) edit->clear();
        } else if (auto *plain = qobject_cast<QPlainTextEdit *>(control)) {
            plain->clear();
        } else if (auto *rich = qobject_cast<QTextEdit *>(control)) {
            rich->clear();
        }
    }
}

void CopyToClipboard(QWidget *control) {
    if (!control) return;
    QClipboard *clipboard = QApplication::clipboard();
    if (auto *grid = dynamic_cast<GridControl *>(control)) {
        // While a cell is being edited, the command concerns the text marked in the editor and not
        // the block of cells.
        if (grid->IsEditingCell()) clipboard->setText(grid->EditorSelectedText());
        else grid->CopySelectedBlock();
    } else if (auto *tree = qobject_cast<QTreeWidget *>(control)) {
        // A list view copies every selected row, a tree just the key of its current item; a tree
        // without a current item leaves the clipboard alone.
        if (isListView(tree)) clipboard->setText(listViewLines(tree));
        else if (QTreeWidgetItem *item = tree->currentItem()) clipboard->setText(item->data(0, kKeyRole).toString());
    } else if (QLineEdit *edit = lineEditOf(control)) {
        clipboard->setText(edit->selectedText());
    } else if (auto *plain = qobject_cast<QPlainTextEdit *>(control)) {
        // QTextCursor separates paragraphs with U+2029 instead of a line feed; other programs
        // expect CR LF, so two selected lines "a" and "b" become "a\r\nb".
        clipboard->setText(plain->textCursor().selectedText().replace(QChar::ParagraphSeparator, QStringLiteral("\r\n")));
    } else if (auto *rich = qobject_cast<QTextEdit *>(control)) {
        clipboard->setText(rich->textCursor().selectedText().replace(QChar::ParagraphSeparator, QStringLiteral("\r\n")));
    }
}

void PasteFromClipboard(QWidget *control) {
    if (!control) return;
    const QMimeData *data = QApplication::clipboard()->mimeData();
    // Checked before the control is looked at, so the warning appears for any kind of control and
    // nothing in it changes.
    if (!data || !data->hasText()) {
        ShowWarning(control->window(), QStringLiteral("データの型が一致しません！"));
        return;
    }
    const QString text = data->text();
    if (auto *grid = dynamic_cast<GridControl *>(control)) {
        if (grid->IsEditingCell()) grid->ReplaceEditorSelection(text);
        else grid->PasteIntoSelectedBlock();
    } else if (qobject_cast<QTreeWidget *>(control)) {
        return;
    } else if (QLineEdit *edit = lineEditOf(control)) {
        // insert() replaces the selection and keeps to the field's maximum length and validator,
        // which setText() would not do for the validator.
        edit->insert(text);
    } else if (auto *plain = qobject_cast<QPlainTextEdit *>(control)) {
        plain->insertPlainText(text);
    } else if (auto *rich = qobject_cast<QTextEdit *>(control)) {
        // Inserted as plain text, so formatting from the source is dropped.
        rich->insertPlainText(text);
    }
}

void DeleteSelection(QWidget *control) {
    if (!control) return;
    if (auto *grid = dynamic_cast<GridControl *>(control)) {
        grid->ClearActiveCell();
    } else if (auto *number = qobject_cast<NumberField *>(control)) {
        // A number box goes back to 0 as a whole, whatever part of it is selected.
        number->setValue(0);
    } else if (auto *combo = qobject_cast<QComboBox *>(control)) {
        if (combo->isEditable()) combo->lineEdit()->del();
    } else if (auto *edit = qobject_cast<QLineEdit *>(control)) {
        // del() without a selection would remove the character to the right of the cursor, hence
        // the test.
        if (edit->hasSelectedText()) edit->del();
    } else if (auto *plain = qobject_cast<QPlainTextEdit *>(control)) {
        plain->textCursor().removeSelectedText();
    } else if (auto *rich = qobject_cast<QTextEdit *>(control)) {
        rich->textCursor().removeSelectedText();
    }
}

// A null control is harmless here and in DeselectText, since each cast of null gives null.
void SelectAllText(QWidget *control) {
    if (auto *grid = dynamic_cast<GridControl *>(control)) grid->SelectUsedBlock();
    else if (QLineEdit *edit = lineEditOf(control)) edit->selectAll();
    else if (auto *plain = qobject_cast<QPlainTextEdit *>(control)) plain->selectAll();
    else if (auto *rich = qobject_cast<QTextEdit *>(control)) rich->selectAll();
}

void DeselectText(QWidget *control) {
    if (QLineEdit *edit = lineEditOf(control)) {
        edit->setCursorPosition(0);
        edit->deselect();
    } else if (auto *plain = qobject_cast<QPlainTextEdit *>(control)) {
        // textCursor() returns a copy; moving it drops the selection, but the widget shows this
        // only after setTextCursor().
        QTextCursor cursor = plain->textCursor();
        cursor.setPosition(0);
        plain->setTextCursor(cursor);
    } else if (auto *rich = qobject_cast<QTextEdit *>(control)) {
        QTextCursor cursor = rich->textCursor();
        cursor.setPosition(0);
        rich->setTextCursor(cursor);
    }
}
