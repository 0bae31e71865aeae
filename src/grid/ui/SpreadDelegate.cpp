/*
 * Paints the cells of a SpreadModel and runs their editing, choosing each step by the type in the
 * cell's format. Qt's indexes start at 0 and the model's cells at 1, hence the added ones. An edit
 * passes through createEditor and setEditorData; for number editors eventFilter then decides
 * whether Enter, Tab or a lost focus may end it, and setModelData hands the result to the model's
 * setData, which has the last word. Check boxes and buttons skip that path: editorEvent remembers
 * the pressed cell in pressed_ and acts on the release.
 */
#include "grid/ui/SpreadDelegate.h"

#include "grid/SpreadCellText.h"
#include "grid/ui/SpreadModel.h"
#include "grid/ui/SpreadNumberValidator.h"
#include "grid/ui/SpreadTextValidator.h"
#include "grid/ui/VbColor.h"
#include "app/ui/MessageBoxes.h"
#include "app/ui/RefusedCharacterTip.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>

namespace {

// Anything but right or centre falls to the left, and the text is centred vertically in each case.
Qt::Alignment lineAlignment(int align) {
    switch (align) {
    case SpreadAlignRight: return Qt::AlignRight | Qt::AlignVCenter;
    case SpreadAlignCenter: return Qt::AlignHCenter | Qt::AlignVCenter;
    default: return Qt::AlignLeft | Qt::AlignVCenter;
    }
}

// The caller decides whether the input method may compose in the field; with it off, number and
// date cells take plain key input.
QLineEdit *lineEditor(QWidget *parent, const SpreadCellFormat &format, bool japanese) {
    auto *edit = new QLineEdit(parent);
    edit->setFrame(false);
    edit->setAlignment(lineAlignment(format.align));
    edit->setAttribute(Qt::WA_InputMethodEnabled, japanese);
    return edit;
}

// Text typed into the cell keeps to the cell's rules; the editor tells why a character stayed out.
void takeCellText(QLineEdit *edit, const SpreadCellFormat &format) {
    // The validator is a child of the editor and the editor is the context of the connection, so
    // both end with it and need no cleaning up.
    auto *validator = new SpreadTextValidator(format, edit);
    edit->setValidator(validator);
    QObject::connect(validator, &SpreadTextValidator::characterRefused, edit,
                     [edit](const QString &character) { ShowRefusedCharacterTip(edit, character); });
}

// Values without a case give a solid line. SpreadBorderNone does not get here from drawBorder,
// which returns first.
Qt::PenStyle penStyle(int style) {
    switch (style) {
    case SpreadBorderDash: return Qt::DashLine;
    case SpreadBorderDot: return Qt::DotLine;
    case SpreadBorderDashDot: return Qt::DashDotLine;
    case SpreadBorderDashDotDot: return Qt::DashDotDotLine;
    default: return Qt::SolidLine;
    }
}

// The text an editor started from, kept on it by setEditorData.
constexpr char kStartText[] = "spreadStartText";

// Null for a missing editor or one with another validator, or none. eventFilter and setModelData
// recognise a number editor by this.
const SpreadNumberValidator *numberValidator(const QLineEdit *edit) {
    return edit ? qobject_cast<const SpreadNumberValidator *>(edit->validator()) : nullptr;
}

// Tells the person typing, beside the editor, which keys a number cell takes.
void showNumberKeysTip(QLineEdit *edit, const SpreadCellFormat &format) {
    // A refusal while the editor lacks the focus shows nothing, for nobody is typing there.
    if (!edit->hasFocus()) return;
    const QString tip = QStringLiteral("数値の欄には数字、小数点、符号のほかは入力できません。\n") + SpreadNumberLimits(format);
    QToolTip::showText(edit->mapToGlobal(QPoint(0, edit->height())), tip, edit);
}

// The cast holds for mouse events only, so the event's type must be checked before calling this;
// the same goes for isInside.
bool isLeftButton(const QEvent *event) {
    return static_cast<const QMouseEvent *>(event)->button() == Qt::LeftButton;
}

bool isInside(const QEvent *event, const QRect &rect) {
    return rect.contains(static_cast<const QMouseEvent *>(event)->position().toPoint());
}

}  // namespace

SpreadDelegate::SpreadDelegate(QObject *parent) : QStyledItemDelegate(parent) {}

// Null when the index is invalid or belongs to another kind of model; callers must test for it
// before asking for a format.
const SpreadModel *SpreadDelegate::spreadModel(const QModelIndex &index) {
    return qobject_cast<const SpreadModel *>(index.model());
}

QIcon SpreadDelegate::picture(const QString &name) const {
    if (name.isEmpty()) return QIcon();
    // Each name is turned into an icon once and then served from pictures_, since paint asks again
    // on every redraw. The insert returns the new entry, so found points to an icon either way.
    auto found = pictures_.constFind(name);
    if (found == pictures_.constEnd()) found = pictures_.insert(name, QIcon(name));
    return found.value();
}

// Kinds that draw their own control first let the style draw the empty item, for background and
// selection, and then put the control on top. The other kinds are left to the base class.
void SpreadDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const {
    const SpreadModel *model = spreadModel(index);
    if (!model) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    const long col = index.column() + 1;
    const long row = index.row() + 1;
    const SpreadCellFormat &format = model->format(col, row);
    const QWidget *widget = option.widget;
    QStyle *style = widget ? widget->style() : QApplication::style();
    // initStyleOption copies text, colours and check state from the model's data, so each branch
    // below must take out what it draws itself.
    QStyleOptionViewItem background = option;
    initStyleOption(&background, index);

    switch (format.type) {
    case SpreadCellType::CheckBox: {
        // The model reports a check state for this cell, so the style would draw an indicator of
        // its own beside the one drawn below.
        background.features &= ~QStyleOptionViewItem::HasCheckIndicator;
        background.text.clear();
        style->drawControl(QStyle::CE_ItemViewItem, &background, painter, widget);
        QStyleOptionButton box;
        const int width = style->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, widget);
        const int height = style->pixelMetric(QStyle::PM_IndicatorHeight, nullptr, widget);
        // With the cell's centre at x = 50 and a box 16 wide, a centred box starts at 42;
        // otherwise it starts 4 pixels in from the cell's left edge.
        const int left = format.centred ? option.rect.center().x() - width / 2 : option.rect.left() + 4;
        box.rect = QRect(left, option.rect.center().y() - height / 2, width, height);
        box.state = QStyle::State_Enabled | (model->value(col, row) != 0 ? QStyle::State_On : QStyle::State_Off);
        style->drawPrimitive(QStyle::PE_IndicatorCheckBox, &box, painter, widget);
        break;
    }
    case SpreadCellType::Button: {
        background.text.clear();
        style->drawControl(QStyle::CE_ItemViewItem, &background, painter, widget);
        QStyleOptionButton button;
        button.initFrom(widget);
        button.rect = option.rect.adjusted(1, 1, -1, -1);
        button.text = model->text(col, row);
        button.icon = picture(format.picture);
        // A cell 20 high gives a button of 18 and an icon of 12, which leaves 3 pixels above and
        // below. In a very low row the difference would go negative, so it stops at 0.
        const int side = qMax(0, button.rect.height() - 6);
        button.iconSize = QSize(side, side);
        // This replaces the state initFrom took from the widget; otherwise the button would show
        // the focus of the whole grid as its own.
        button.state = QStyle::State_Enabled | QStyle::State_Raised;
        // pressed_ is set from the press to the release, so the button looks held down in between.
        if (pressed_ == index) button.state |= QStyle::State_Sunken;
        // A colour of -1 means none is set and the palette's own stays.
        if (format.foreColor != -1) button.palette.setColor(QPalette::ButtonText, VbColorToQColor(format.foreColor));
        style->drawControl(QStyle::CE_PushButton, &button, painter, widget);
        break;
    }
    case SpreadCellType::Picture: {
        background.text.clear();
        style->drawControl(QStyle::CE_ItemViewItem, &background, painter, widget);
        picture(format.picture).paint(painter, option.rect.adjusted(2, 2, -2, -2), lineAlignment(format.align));
        break;
    }
    case SpreadCellType::ComboBox: {
        QStyledItemDelegate::paint(painter, option, index);
        // Only the unlocked cell with the focus shows the arrow, 12 pixels wide near the right
        // edge. It is drawn after the text and so lies over a long one.
        if (!format.lock && (option.state & QStyle::State_HasFocus)) {
            QStyleOption arrow;
            arrow.initFrom(widget);
            arrow.rect = QRect(option.rect.right() - 14, option.rect.top(), 12, option.rect.height());
            style->drawPrimitive(QStyle::PE_IndicatorArrowDown, &arrow, painter, widget);
        }
        break;
    }
    default: QStyledItemDelegate::paint(painter, option, index); break;
    }
    // Drawn last, or the item's background would cover the lines.
    drawBorder(painter, option.rect, format);
}

// borderType holds one bit for each side, so sides combine freely. The lines run along the
// outermost pixels inside the rectangle, as a QRect's right and bottom still belong to it. Saving
// and restoring the painter keeps this pen from the cells drawn next.
void SpreadDelegate::drawBorder(QPainter *painter, const QRect &rect, const SpreadCellFormat &format) const {
    if (format.borderStyle == SpreadBorderNone || format.borderType == 0) return;
    painter->save();
    painter->setPen(QPen(VbColorToQColor(format.borderColor), 1, penStyle(format.borderStyle)));
    if (format.borderType & SpreadBorderLeft) painter->drawLine(rect.topLeft(), rect.bottomLeft());
    if (format.borderType & SpreadBorderRight) painter->drawLine(rect.topRight(), rect.bottomRight());
    if (format.borderType & SpreadBorderTop) painter->drawLine(rect.topLeft(), rect.topRight());
    if (format.borderType & SpreadBorderBottom) painter->drawLine(rect.bottomLeft(), rect.bottomRight());
    painter->restore();
}

// Null, the answer for buttons, check boxes, pictures and static text, means that the view opens
// no editor.
QWidget *SpreadDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                                      const QModelIndex &index) const {
    const SpreadModel *model = spreadModel(index);
    if (!model) return QStyledItemDelegate::createEditor(parent, option, index);
    const SpreadCellFormat &format = model->format(index.column() + 1, index.row() + 1);
    switch (format.type) {
    case SpreadCellType::Edit: {
        const bool japanese = format.charSet == SpreadCharSetAny;
        QLineEdit *edit = lineEditor(parent, format, japanese);
        takeCellText(edit, format);
        if (!japanese) edit->setInputMethodHints(Qt::ImhPreferLatin | Qt::ImhNoPredictiveText);
        return edit;
    }
    case SpreadCellType::Float: {
        QLineEdit *edit = lineEditor(parent, format, false);
        auto *validator = new SpreadNumberValidator(format, edit);
        edit->setValidator(validator);
        // The lambda holds its own copy of the format: the reference points into the model, and
        // the signal may come long after this method has returned.
        connect(validator, &SpreadNumberValidator::keyRefused, edit, [edit, format] { showNumberKeysTip(edit, format); });
        edit->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
        return edit;
    }
    case SpreadCellType::Date: {
        QLineEdit *edit = lineEditor(parent, format, false);
        // setModelData relies on this mask: hasAcceptableInput checks a date's text against it
        // before anything goes to the model.
        edit->setInputMask(SpreadDateInputMask(format));
        edit->setInputMethodHints(Qt::ImhDate);
        return edit;
    }
    case SpreadCellType::ComboBox: {
        auto *combo = new QComboBox(parent);
        combo->setFrame(false);
        combo->addItems(format.items);
        combo->setEditable(format.editable);
        if (format.editable) {
            // Typed text belongs to this cell alone; the default policy would add it to the
            // drop-down list on Enter.
            combo->setInsertPolicy(QComboBox::NoInsert);
            // The line edit exists only once the combo box is editable, so these two steps must
            // follow setEditable.
            combo->lineEdit()->setAttribute(Qt::WA_InputMethodEnabled, true);
            takeCellText(combo->lineEdit(), format);
        } else {
            // Choosing from the list is the whole edit.
            auto *self = const_cast<SpreadDelegate *>(this);
            // The signal activated comes from the user's choice, not from setCurrentIndex in
            // setEditorData, so opening the editor does not commit. The commit must come before
            // the close, because setModelData reads the combo box. The cast is needed as this
            // method is const and the signals are not.
            connect(combo, &QComboBox::activated, self, [self, combo] {
                emit self->commitData(combo);
                emit self->closeEditor(combo, QAbstractItemDelegate::NoHint);
            });
        }
        return combo;
    }
    default: return nullptr;
    }
}

void SpreadDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const {
    const SpreadModel *model = spreadModel(index);
    if (!model) {
        QStyledItemDelegate::setEditorData(editor, index);
        return;
    }
    const long col = index.column() + 1;
    const long row = index.row() + 1;
    if (auto *combo = qobject_cast<QComboBox *>(editor)) {
        // The index is -1 for an empty cell or a typed text. It must be set all the same, as a
        // filled combo box starts on its first item and would commit that one.
        const int item = model->comboIndex(col, row);
        combo->setCurrentIndex(item);
        if (combo->isEditable()) {
            // No item stands for this text, so it has to be put into the edit field by hand.
            if (item < 0) combo->setEditText(model->text(col, row));
            combo->lineEdit()->selectAll();  // typing replaces, as in a text cell
        }
    } else if (auto *edit = qobject_cast<QLineEdit *>(editor)) {
        edit->setText(model->editText(col, row));
        // The text is read back from the editor, not taken from the model, since an input mask can
        // change it. eventFilter compares with this to learn whether anything was typed.
        edit->setProperty(kStartText, edit->text());
    }
}

void SpreadDelegate::setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const {
    if (auto *combo = qobject_cast<QComboBox *>(editor)) {
        // In an editable box the index can lag behind the text: after choosing an item and typing
        // over it the index still names the item. So the index is sent only while the text is that
        // item's, and otherwise the text.
        const int item = combo->currentIndex();
        if (combo->isEditable() && (item < 0 || combo->currentText() != combo->itemText(item)))
            model->setData(index, combo->currentText(), Qt::EditRole);
        else
            model->setData(index, item, SpreadModel::ComboIndexRole);
    } else if (auto *edit = qobject_cast<QLineEdit *>(editor)) {
        // An editor left as it was opened changes nothing: a number keeps its exact value, which
        // may have more decimals than the editor showed.
        const SpreadModel *spread = spreadModel(index);
        // With 1.2345 in a cell of two decimals the editor shows two of them; returning here keeps
        // 1.2345 from being replaced by the shorter number.
        if (spread && edit->text() == spread->editText(index.column() + 1, index.row() + 1)) return;
        // A number goes to the model whatever it is: the model refuses one its cell does not take
        // and says why, rather than the edit ending without a word.
        if (edit->hasAcceptableInput() || numberValidator(edit))
            model->setData(index, edit->text(), Qt::EditRole);
    } else {
        QStyledItemDelegate::setModelData(editor, model, index);
    }
}

// Only a key press or a lost focus in a number editor gets special care; the rest goes to the base
// class, which commits and closes.
bool SpreadDelegate::eventFilter(QObject *object, QEvent *event) {
    const bool key = event->type() == QEvent::KeyPress;
    if (!key && event->type() != QEvent::FocusOut) return QStyledItemDelegate::eventFilter(object, event);
    auto *edit = qobject_cast<QLineEdit *>(object);
    const SpreadNumberValidator *validator = numberValidator(edit);
    if (!validator) return QStyledItemDelegate::eventFilter(object, event);

    // The hints follow the base class's use of these keys. They serve only the case below where
    // the editor is closed without a commit.
    EndEditHint hint = NoHint;
    if (key) {
        switch (static_cast<QKeyEvent *>(event)->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter: hint = SubmitModelCache; break;
        case Qt::Key_Tab: hint = EditNextItem; break;
        case Qt::Key_Backtab: hint = EditPreviousItem; break;
        default: return QStyledItemDelegate::eventFilter(object, event);
        }
    }
    if (edit->text() == edit->property(kStartText).toString()) {
        // Nothing typed: the cell keeps what it holds, even a value set by the screen that the
        // user could not have typed, and the key walks on as usual.
        if (key && !edit->hasAcceptableInput()) {
            // The base class would hold the editor open over text its validator does not accept,
            // so it is closed here, without commitData.
            emit closeEditor(edit, hint);
            return true;
        }
        return QStyledItemDelegate::eventFilter(object, event);
    }
    // The model applies the same check in assignText, so a number let through here is not refused
    // there under the same format.
    const QString refusal = SpreadNumberRefusal(edit->text(), validator->format());
    if (refusal.isEmpty()) return QStyledItemDelegate::eventFilter(object, event);

    if (key) {
        // The editor stays open with what was typed, so that it can be mended.
        emit numberRefused(refusal);
        // Swallowing the key keeps the base class from committing or closing.
        return true;
    }
    const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
    if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason) {
        // The message box saying why, a menu or another program: the editor is there again when
        // its window is.
        return false;
    }
    // Leaving the editor for another field ends the edit without the number; the user hears so
    // once the click or key that left has done its work (a message box in the middle of a click
    // would swallow its release), even when that closed the window the grid is in.
    QMetaObject::invokeMethod(
        qApp, [refusal] { ShowWarning(QApplication::activeWindow(), refusal); }, Qt::QueuedConnection);
    // The base class now commits and closes. setModelData passes the number on, the model refuses
    // it, and the cell keeps its old value.
    return QStyledItemDelegate::eventFilter(object, event);
}

// The signal goes out only after the model took the change, so a locked check box emits nothing.
// It carries the new state: a ticked box gives 0.
bool SpreadDelegate::toggle(QAbstractItemModel *model, const QModelIndex &index) {
    const bool checked = index.data(Qt::CheckStateRole).toInt() == Qt::Checked;
    if (!model->setData(index, checked ? Qt::Unchecked : Qt::Checked, Qt::CheckStateRole)) return false;
    emit checkClicked(index, checked ? 0 : 1);
    return true;
}

// Returning false leaves the event to the view's usual handling, such as moving the active cell or
// opening an editor.
bool SpreadDelegate::editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                                 const QModelIndex &index) {
    const SpreadModel *spread = spreadModel(index);
    if (!spread) return QStyledItemDelegate::editorEvent(event, model, option, index);
    const SpreadCellType type = spread->format(index.column() + 1, index.row() + 1).type;
    if (type != SpreadCellType::CheckBox && type != SpreadCellType::Button) return false;

    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        // The cell becomes the active one as any other; the release does the work.
        if (isLeftButton(event) && isInside(event, option.rect)) pressed_ = index;
        return false;
    case QEvent::MouseButtonRelease: {
        // A click needs press and release in the same cell, so dragging off cancels it. A double
        // click counts as a press too, so the second of two quick clicks also works.
        const bool click = isLeftButton(event) && pressed_ == index && isInside(event, option.rect);
        // Cleared before any signal goes out, so that a slot that redraws the grid finds no button
        // held down.
        pressed_ = QPersistentModelIndex();
        if (!click) return false;
        if (type == SpreadCellType::Button) emit buttonClicked(index);
        else toggle(model, index);
        return true;
    }
    case QEvent::KeyPress: {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key != Qt::Key_Space && key != Qt::Key_Select) return false;
        if (type == SpreadCellType::Button) emit buttonClicked(index);
        else toggle(model, index);
        return true;
    }
    default: return false;
    }
}
