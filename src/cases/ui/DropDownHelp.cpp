/*
 * Shows the entries of a focused field in a floating list and puts a chosen one into the field.
 * The application's focus changes decide which attached field the list belongs to; showFor() asks
 * that field's binding for its entries each time. Keys stay with the field, so an application-wide
 * event filter turns Down, Up and Enter into list moves, and both Enter and a double-click end in
 * Pick(). shownFor_ ties these together: while it is null, keys and picks do nothing.
 */
#include "cases/ui/DropDownHelp.h"

#include "app/ui/FieldDropDownList.h"
#include "app/ui/FocusOrderOwner.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>

namespace {

constexpr int kMinimumWidth = 1900 / 15;  // 1900 twips
constexpr int kRowsTall = 5;              // field heights

}  // namespace

DropDownHelp::DropDownHelp(QWidget *window, FocusOrderOwner *owner) : QObject(window), window_(window), owner_(owner) {
    list_ = new QListWidget(window);
    list_->setObjectName(QStringLiteral("lstDropDown"));
    // A window of its own, so that it may reach beyond the bottom of a small dialog, and one
    // that never takes the focus from its field: the field's keys walk it.
    list_->setWindowFlags(Qt::ToolTip | Qt::FramelessWindowHint);
    list_->setFocusPolicy(Qt::NoFocus);
    list_->setStyleSheet(QStringLiteral("QListWidget { background: #106DC2; color: white; }"
                                        "QListWidget::item:selected { background: white; color: #106DC2; }"));
    list_->hide();
    dropDown_ = new FieldDropDownList(list_);
    // A list closed by the drop-down itself must also end the key handling, so the field is
    // forgotten here as in Hide().
    connect(dropDown_, &FieldDropDownList::Dismissed, this, [this] { shownFor_ = nullptr; });
    connect(list_, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem *item) { Pick(item->text()); });
    connect(qApp, &QApplication::focusChanged, this, &DropDownHelp::focusChanged);
    // Ahead of the Enter key's move to the next field, which was installed at start-up.
    qApp->installEventFilter(this);
}

DropDownHelp::~DropDownHelp() = default;

void DropDownHelp::Attach(QLineEdit *field, Items items) { bindings_.append({field, std::move(items)}); }

const DropDownHelp::Binding *DropDownHelp::bindingOf(const QWidget *field) const {
    for (const Binding &binding : bindings_)
        if (binding.field && binding.field == field) return &binding;
    return nullptr;
}

void DropDownHelp::Hide() {
    dropDown_->Close();
    shownFor_ = nullptr;
}

void DropDownHelp::focusChanged(QWidget *, QWidget *now) {
    // Focus that leaves the application or goes to another window leaves the list as it is; here
    // only a move inside this window counts.
    if (!now || !window_ || !window_->isAncestorOf(now)) return;
    if (auto *field = qobject_cast<QLineEdit *>(now); field && bindingOf(field)) {
        showFor(field);
        return;
    }
    Hide();
}

void DropDownHelp::showFor(QLineEdit *field) {
    const Binding *binding = bindingOf(field);
    const QStringList items = binding && binding->items ? binding->items() : QStringList();
    if (items.isEmpty()) {
        Hide();
        return;
    }
    shownFor_ = field;
    walked_ = false;
    list_->clear();
    list_->addItems(items);
    const QList<QListWidgetItem *> current = list_->findItems(field->text(), Qt::MatchExactly);
    if (!field->text().isEmpty() && !current.isEmpty()) list_->setCurrentItem(current.first());
    else list_->setCurrentRow(-1);
    dropDown_->ShowFor(field, QSize(qMax(field->width(), kMinimumWidth), field->height() * kRowsTall));
}

void DropDownHelp::Pick(const QString &entry) {
    // Kept in a local because Hide() sets shownFor_ to null while the field still has to take the
    // text and pass on the focus.
    QLineEdit *field = shownFor_;
    if (!field) return;
    Hide();
    field->setText(entry);
    if (owner_) owner_->FocusOrder().NextControls(field, false);
}

bool DropDownHelp::eventFilter(QObject *watched, QEvent *event) {
    if (event->type() != QEvent::KeyPress || !shownFor_ || watched != shownFor_ || !list_->isVisible()) return false;
    auto *key = static_cast<QKeyEvent *>(event);
    // The keypad's Enter carries KeypadModifier and counts; with Shift, Ctrl or Alt held the key
    // goes on to the field.
    if (key->modifiers() & ~Qt::KeypadModifier) return false;
    switch (key->key()) {
    case Qt::Key_Down:
    case Qt::Key_Up: {
        const int step = key->key() == Qt::Key_Down ? 1 : -1;
        // With nothing selected the current row is -1: Down gives 0, and Up gives -2, which is
        // bounded to 0 as well. On the last of 5 entries Down stays at 4.
        list_->setCurrentRow(qBound(0, list_->currentRow() + step, list_->count() - 1));
        walked_ = true;
        return true;
    }
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Enter takes the entry walked to; otherwise it moves on with what was typed.
        if (!walked_ || !list_->currentItem()) return false;
        Pick(list_->currentItem()->text());
        return true;
    default: return false;
    }
}
