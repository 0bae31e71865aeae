/*
 * Offers entries of master tables for the fields of an entry screen, in a list beside the focused
 * field or on the master screen. Application-wide focus changes decide when the list opens or
 * closes; an event filter on the fields and the list handles the keys, the right-click and the
 * window's activation. A pick from either source goes through focusField, putEntry and moveOn, in
 * that order. listField_, walkedIn_, closedFor_ and refocusing_ carry the state between these
 * events, and they keep a returning focus from opening the list again.
 */
#include "entry/ui/EntryFieldHelp.h"

#include "app/ui/ControlRoutines.h"
#include "app/ui/FieldDropDownList.h"
#include "app/ui/NumberField.h"
#include "app/ui/ScreenForm.h"
#include "app/ui/ScreenRegistry.h"
#include "foundation/ValueHelpers.h"
#include "masters/clsMstInfo.h"
#include "masters/ui/frmListBox.h"
#include "masters/ui/frmMst.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QScopedValueRollback>

#include <utility>

namespace {

// Colour of the drop-down list beside a field of an entry screen.
constexpr unsigned int kListColor = 12741904;

// The number in front of the first "-" of a master entry ("13-東京都" gives 13); a leading "-"
// is the number's sign.
double codeOfEntry(const QString &entry) {
    // The search starts at index 1, so a minus at index 0 is passed over: "-5-x" finds the dash at
    // index 2 and "-5" is read as the number. An entry without a further dash is read whole.
    const qsizetype dash = entry.indexOf(u'-', 1);
    return LeadingNumber(dash < 0 ? entry : entry.left(dash));
}

// Widgets other than these two kinds, and null, give an empty string.
QString textOf(const QWidget *field) {
    if (auto *edit = qobject_cast<const QLineEdit *>(field)) return edit->text();
    if (auto *plain = qobject_cast<const QPlainTextEdit *>(field)) return plain->toPlainText();
    return {};
}

bool isTextField(const QWidget *field) {
    // NumberField is ruled out first, so that a numeric field can't pass even where it is also a
    // QLineEdit.
    return !qobject_cast<const NumberField *>(field) &&
           (qobject_cast<const QLineEdit *>(field) || qobject_cast<const QPlainTextEdit *>(field));
}

// Masters whose pick goes to the caret have no drop-down list.
bool offersList(const QString &master) { return !master.isEmpty() && MstInfo().KbnMstCode(master) != MstKind::kText; }

}  // namespace

EntryFieldHelp::EntryFieldHelp(ScreenForm *screen, SqliteDatabase *mstDb, const QString &folder)
    : QObject(screen), screen_(screen), focusOwner_(screen), mstDb_(mstDb), folder_(folder) {
    listBox_ = new frmListBox(screen);
    listBox_->hide();
    // Remembered before the list is first shown; showListFor asks for this height each time,
    // whatever size the list has had since.
    listHeight_ = listBox_->height();
    dropDown_ = new FieldDropDownList(listBox_);
    connect(dropDown_, &FieldDropDownList::Dismissed, this, [this](QWidget *field) {
        // Read before Hide, which resets the flag.
        const bool fromList = walkedIn_;
        Hide();
        if (!fromList || !field) return;
        // The keyboard was in the list: back to the field, whose list stays closed.
        closedFor_ = field;
        // Giving the keyboard back can raise the focus change at once or only later, when the
        // window system activates the window. refocusing_ covers the first case; closedFor_, set
        // beforehand, covers the second.
        focusField(field);
    });
    listBox_->installEventFilter(this);
    listViewport_ = listBox_->List()->viewport();
    listViewport_->installEventFilter(this);
    // The list can be deleted from elsewhere, for example along with its parent. The null then
    // stops the methods that test listBox_.
    connect(listBox_, &QObject::destroyed, this, [this] { listBox_ = nullptr; });
    connect(listBox_, &frmListBox::ListEnter, this, &EntryFieldHelp::listEntered);
    connect(listBox_, &frmListBox::AddItemClick, this, [this] {
        if (listField_) listBox_->AddItem(textOf(listField_));
    });
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget *, QWidget *now) { focusChanged(now); });
}

// Deleting null is harmless, so this also holds when the list went first and the destroyed handler
// cleared the pointer.
EntryFieldHelp::~EntryFieldHelp() { delete listBox_; }

// Returns a pointer into bindings_, to be used only until the list changes. The null test keeps
// the entry of a deleted field from matching, also when null is looked up.
EntryFieldHelp::Binding *EntryFieldHelp::bindingOf(const QObject *field) {
    for (Binding &binding : bindings_)
        if (binding.field && binding.field == field) return &binding;
    return nullptr;
}

void EntryFieldHelp::Attach(QWidget *field, const QString &master, Division division) {
    if (!field) return;
    // A field already attached keeps its event filter; only its master and division are exchanged.
    if (Binding *binding = bindingOf(field)) {
        binding->master = master;
        binding->division = std::move(division);
        return;
    }
    bindings_.append({field, master, std::move(division)});
    field->installEventFilter(this);
    // A multi-line box gets the mouse on its viewport.
    if (auto *plain = qobject_cast<QPlainTextEdit *>(field)) plain->viewport()->installEventFilter(this);
}

void EntryFieldHelp::AttachPlain(QWidget *field) { Attach(field, QString()); }

void EntryFieldHelp::AttachNotesButton(QAbstractButton *button, QWidget *notesField, const QString &master) {
    if (!button || !notesField) return;
    // An earlier binding is left alone, but the button still opens the master passed here, even if
    // the field's own differs.
    if (!bindingOf(notesField)) Attach(notesField, master);
    // Guarded, because the field may be deleted before a click or while the master screen is open.
    QPointer<QWidget> field(notesField);
    connect(button, &QAbstractButton::clicked, this, [this, field, master] {
        if (!field) return;
        const QString picked = Pick(master, 0);
        focusField(field);
        if (!picked.isEmpty()) putEntry(field, picked, true);
    });
}

qint32 EntryFieldHelp::divisionOf(const Binding &binding) const { return binding.division ? binding.division() : 0; }

// Closes the list and forgets its field, so a late pick or an arrow key finds no field until
// showListFor sets one again. Callers that still need the field or walkedIn_ copy them first.
void EntryFieldHelp::Hide() {
    if (listBox_) dropDown_->Close();
    listField_ = nullptr;
    walkedIn_ = false;
}

void EntryFieldHelp::OfferList(QWidget *field) {
    const Binding *binding = field ? bindingOf(field) : nullptr;
    if (binding && field->isVisible() && offersList(binding->master)) showListFor(field);
}

void EntryFieldHelp::focusChanged(QWidget *now) {
    if (refocusing_ || !screen_ || !now || !listBox_) return;
    // The first focus change to get here uses closedFor_ up, whichever widget it goes to. So it
    // holds back one opening at most, and entering the field again later shows the list.
    if (std::exchange(closedFor_, nullptr) == now) return;
    // Focus in the list or in another window (a message, a dialog) changes nothing.
    if (now->window() != screen_->window()) return;
    if (screen_->isAncestorOf(now)) {
        if (const Binding *binding = bindingOf(now); binding && offersList(binding->master)) {
            showListFor(now);
            return;
        }
    }
    // Reached for the screen's other widgets, such as buttons, fields without a master and fields
    // whose master has no list.
    Hide();
}

void EntryFieldHelp::showListFor(QWidget *field) {
    const Binding *binding = bindingOf(field);
    if (!binding || !listBox_) return;
    // Both are set before the list is shown, because showing it may activate its window, and
    // eventFilter then needs them to return the keyboard to the field.
    listField_ = field;
    walkedIn_ = false;
    listBox_->ShowForm(mstDb_, folder_, MstInfo().TableName(binding->master), divisionOf(*binding), textOf(field));
    listBox_->SetPos(field, false);  // the width it takes for the field
    dropDown_->ShowFor(field, QSize(listBox_->width(), listHeight_));
    listBox_->SetColor(kListColor);
}

// The one place that gives a field the keyboard back from the list or the master screen.
void EntryFieldHelp::focusField(QWidget *field) {
    if (!field) return;
    // Puts back the earlier value rather than false, so a nested call doesn't end the outer one's
    // protection.
    const QScopedValueRollback keep(refocusing_, true);
    QWidget *window = field->window();
    if (QApplication::activeWindow() != window) window->activateWindow();
    if (QApplication::focusWidget() != field) field->setFocus(Qt::OtherFocusReason);
}

void EntryFieldHelp::walkIntoList() {
    // Must come before activateWindow: with the flag still false, eventFilter would take the
    // activation for an unwanted one and send the keyboard back to the field.
    walkedIn_ = true;
    QListWidget *list = listBox_->List();
    listBox_->activateWindow();
    list->setFocus(Qt::OtherFocusReason);
    if (!list->currentItem() && list->count() > 0) list->setCurrentRow(0);
}

void EntryFieldHelp::listEntered(const QString &entry) {
    // Kept in a local pointer because Hide clears listField_. The list is closed first, so that
    // the focus change finds none open.
    QPointer<QWidget> field = listField_;
    if (!field) return;
    Hide();
    focusField(field);
    putEntry(field, entry, false);
    moveOn(field);
}

void EntryFieldHelp::putEntry(QWidget *field, const QString &entry, bool atCaret) {
    // Numeric fields are tested first and take just the code, wherever the caret is: "13-東京都" sets
    // 13, then the look-up runs for the name. Text fields take the entry whole, replacing their
    // content unless atCaret is set.
    if (auto *number = qobject_cast<NumberField *>(field)) {
        number->setValue(codeOfEntry(entry));
        if (lookUp_) lookUp_(field);
    } else if (auto *edit = qobject_cast<QLineEdit *>(field)) {
        if (atCaret) edit->insert(entry);
        else edit->setText(entry);
    } else if (auto *plain = qobject_cast<QPlainTextEdit *>(field)) {
        if (atCaret) plain->insertPlainText(entry);
        else plain->setPlainText(entry);
    }
}

void EntryFieldHelp::moveOn(QWidget *field) {
    // focusOwner_ is a plain pointer to the same screen, so the guarded screen_ is tested in its
    // place.
    if (screen_) focusOwner_->FocusOrder().NextControls(field, false);
}

QString EntryFieldHelp::Pick(const QString &master, qint32 division) const {
    if (picker_) return picker_(master, division);
    return frmMst::Pick(folder_, master, division);
}

void EntryFieldHelp::ShowMaster(QWidget *field) {
    const Binding *binding = bindingOf(field);
    if (!binding || binding->master.isEmpty()) return;
    // Copied, because the binding lies in a list that may change while the master screen is open.
    // For the same reason the binding isn't used after Pick.
    const QString master = binding->master;
    const bool atCaret = MstInfo().KbnMstCode(master) == MstKind::kText;
    QPointer<QWidget> guarded(field);
    Hide();
    const QString picked = Pick(master, divisionOf(*binding));
    if (!guarded) return;
    focusField(guarded);
    if (picked.isEmpty()) {
        // Back in the field as if it had just been entered.
        if (offersList(master)) showListFor(guarded);
        return;
    }
    putEntry(guarded, picked, atCaret);
    moveOn(guarded);
}

void EntryFieldHelp::RegisterToMaster(QWidget *field) {
    const Binding *binding = bindingOf(field);
    if (!binding || binding->master.isEmpty() || !isTextField(field)) return;
    // The field's text is added under division 0, whatever division the binding has.
    MstInfo().AddMst(mstDb_, binding->master, 0, textOf(field));
    focusField(field);
    // The list is asked for again after the new entry was added, since focusField alone doesn't
    // open it.
    if (offersList(binding->master)) showListFor(field);
}

QMenu *EntryFieldHelp::EditMenu(QWidget *field) {
    const Binding *binding = bindingOf(field);
    const bool hasMaster = binding && !binding->master.isEmpty();
    QPointer<QWidget> target(field);
    auto *menu = new QMenu(QStringLiteral("編集(&E)"), field);
    menu->setObjectName(QStringLiteral("mnuEdit"));
    menu->setAttribute(Qt::WA_DeleteOnClose);
    auto add = [&](const char *id, const QString &caption, std::function<void(QWidget *)> command) {
        QAction *action = menu->addAction(caption);
        action->setObjectName(QString::fromLatin1(id));
        // The handler runs after this function has returned, so it holds the target and the
        // command by value. A field deleted meanwhile makes the command do nothing.
        connect(action, &QAction::triggered, this, [target, command] {
            if (target) command(target);
        });
        return action;
    };
    add("ID_EDIT_COPY", QStringLiteral("コピー(&C)"), CopyToClipboard)->setShortcut(QKeySequence::Copy);
    QAction *paste = add("ID_EDIT_PASTE", QStringLiteral("貼り付け(&V)"), PasteFromClipboard);
    paste->setShortcut(QKeySequence::Paste);
    // Decided once, while the menu is built, so a menu kept for later would show an outdated
    // state.
    paste->setEnabled(!QApplication::clipboard()->text().isEmpty());
    add("ID_EDIT_CUT", QStringLiteral("削除(&D)"), DeleteSelection);
    add("ID_EDIT_SELECT", QStringLiteral("全て選択(&S)"), SelectAllText);
    add("ID_EDIT_SELECTCLA", QStringLiteral("選択の解除(&E)"), DeselectText);
    menu->addSeparator();
    add("ID_EDIT_MST", QStringLiteral("マスタ表示(&M)"), [this](QWidget *w) { ShowMaster(w); })->setEnabled(hasMaster);
    add("ID_EDIT_ADDMST", QStringLiteral("マスタへ逆登録"), [this](QWidget *w) { RegisterToMaster(w); })
        ->setEnabled(hasMaster && isTextField(field));
    return menu;
}

void EntryFieldHelp::showEditMenu(QWidget *field, const QPoint &globalPos) {
    // The field takes the focus before the menu opens, so that the list beside it belongs to the
    // field the menu works on.
    if (QApplication::focusWidget() != field) field->setFocus(Qt::MouseFocusReason);
    EditMenu(field)->popup(globalPos);
}

bool EntryFieldHelp::eventFilter(QObject *watched, QEvent *event) {
    if (listBox_ && watched == listBox_) {
        // Some platforms activate the list's window when it shows: the field keeps the keyboard
        // unless the user went into the list.
        if (event->type() == QEvent::WindowActivate && !walkedIn_ && listField_) focusField(listField_);
        return false;
    }
    if (watched == listViewport_) {
        // A press in the list counts as going into it, just as Up and Down do, so dismissing the
        // list afterwards returns the keyboard to the field.
        if (event->type() == QEvent::MouseButtonPress) walkedIn_ = true;
        return false;
    }
    // The viewport of a multi-line box stands for the box.
    QObject *fieldObject = watched;
    // Only an unattached widget is replaced by its parent; an attached field stands for itself.
    if (auto *viewport = qobject_cast<QWidget *>(watched); viewport && !bindingOf(watched) && viewport->parentWidget())
        fieldObject = viewport->parentWidget();
    Binding *binding = bindingOf(fieldObject);
    if (!binding) return false;
    QWidget *field = binding->field;
    switch (event->type()) {
    case QEvent::ContextMenu:
        showEditMenu(field, static_cast<QContextMenuEvent *>(event)->globalPos());
        // Handled here, so the widget's own context menu doesn't appear as well.
        return true;
    case QEvent::KeyPress: {
        // Arrow keys enter the list only from the field it is shown for and while it is visible.
        // Otherwise they keep their usual effect in the field.
        if (watched != field || field != listField_ || !listBox_ || !listBox_->isVisible()) return false;
        auto *key = static_cast<QKeyEvent *>(event);
        // Arrow keys may carry the keypad modifier, which is therefore ignored. With Shift, Ctrl
        // or Alt the key stays with the field, so Shift+Down can still select text.
        if (key->modifiers() & ~Qt::KeypadModifier) return false;
        if (key->key() != Qt::Key_Down && key->key() != Qt::Key_Up) return false;
        walkIntoList();
        return true;
    }
    default: return false;
    }
}
