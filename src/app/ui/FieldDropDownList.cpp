#include "app/ui/FieldDropDownList.h"

#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QPushButton>
#include <QScreen>
#include <QWidget>

#include <algorithm>

namespace {

QRect globalRect(const QWidget *widget) { return QRect(widget->mapToGlobal(QPoint(0, 0)), widget->size()); }

// The buttons the list must leave free: those of a dialog, which sit close below its fields.
QList<QRect> dialogButtons(const QWidget *field) {
    QList<QRect> rects;
    const auto *dialog = qobject_cast<const QDialog *>(field->window());
    if (!dialog) return rects;
    for (const QPushButton *button : dialog->findChildren<QPushButton *>())
        if (button->isVisible() && button->window() == dialog) rects.append(globalRect(button));
    return rects;
}

// The room below and above the field inside the area, up to the first button in the list's columns.
struct Room {
    int below;
    int above;
};
Room roomIn(const QRect &area, const QRect &field, int left, int width, const QList<QRect> &buttons) {
    const int fieldBottom = field.top() + field.height();
    int bottom = area.top() + area.height();
    int top = area.top();
    for (const QRect &button : buttons) {
        if (button.left() >= left + width || button.left() + button.width() <= left) continue;
        if (button.top() >= fieldBottom) bottom = std::min(bottom, button.top());
        else if (button.top() + button.height() <= field.top()) top = std::max(top, button.top() + button.height());
    }
    return {bottom - fieldBottom, field.top() - top};
}

// Where a list of the size goes for the field, in screen coordinates.
QRect placeFor(const QWidget *field, const QSize &size) {
    const QScreen *screen = field->screen() ? field->screen() : QGuiApplication::primaryScreen();
    const QRect screenArea = screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
    const QRect fieldRect = globalRect(field);
    const int width = std::min(size.width(), screenArea.width());
    const int left = std::max(screenArea.left(), std::min(fieldRect.left(), screenArea.left() + screenArea.width() - width));
    const QList<QRect> buttons = dialogButtons(field);
    auto below = [&](int height) { return QRect(left, fieldRect.top() + fieldRect.height(), width, height); };
    auto above = [&](int height) { return QRect(left, fieldRect.top() - height, width, height); };

    // Inside the field's own window first, so that the list stays with its form; then anywhere on the screen.
    const QRect windowArea = globalRect(field->window()).intersected(screenArea);
    for (const QRect &area : {windowArea, screenArea}) {
        const Room room = roomIn(area, fieldRect, left, width, buttons);
        if (size.height() <= room.below) return below(size.height());
        if (size.height() <= room.above) return above(size.height());
    }
    // Fits nowhere whole: the larger side, shortened.
    const Room room = roomIn(screenArea, fieldRect, left, width, buttons);
    const int height = std::max(std::max(room.below, room.above), field->height());
    return room.below >= room.above ? below(height) : above(height);
}

}  // namespace

FieldDropDownList::FieldDropDownList(QWidget *list) : QObject(list), list_(list) {}

FieldDropDownList::~FieldDropDownList() {
    if (watching_) qApp->removeEventFilter(this);
}

void FieldDropDownList::ShowFor(QWidget *field, const QSize &size) {
    if (!list_ || !field) return;
    field_ = field;
    list_->show();
    // A tool window has a frame: the whole window goes where the place is found.
    const QSize frame = list_->frameGeometry().size() - list_->geometry().size();
    const QRect place = placeFor(field, size + frame);
    list_->resize(place.size() - frame);
    list_->move(place.topLeft());
    if (!watching_) {
        // Ahead of the Enter key's move to the next field and of the dialog's Escape.
        qApp->installEventFilter(this);
        watching_ = true;
    }
}

void FieldDropDownList::Close() {
    if (list_) list_->hide();
    field_ = nullptr;
    if (watching_) {
        qApp->removeEventFilter(this);
        watching_ = false;
    }
}

bool FieldDropDownList::isInside(const QWidget *widget) const {
    if (!widget || !field_ || !list_) return false;
    return widget == field_ || field_->isAncestorOf(widget) || widget == list_ || list_->isAncestorOf(widget);
}

void FieldDropDownList::dismiss() {
    const QPointer<QWidget> field = field_;
    Close();
    emit Dismissed(field);
}

bool FieldDropDownList::eventFilter(QObject *watched, QEvent *event) {
    if (!watched->isWidgetType() || !list_ || !list_->isVisible() || !field_) return false;
    const auto *widget = static_cast<QWidget *>(watched);
    switch (event->type()) {
    case QEvent::ShortcutOverride:
    case QEvent::KeyPress: {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() != Qt::Key_Escape || (key->modifiers() & ~Qt::KeypadModifier) || !isInside(widget)) return false;
        // This Escape is the list's: it neither closes the dialog nor runs a shortcut.
        event->accept();
        if (event->type() == QEvent::KeyPress) dismiss();
        return true;
    }
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::NonClientAreaMouseButtonPress:
        // The click still goes where it was aimed.
        if (!isInside(widget)) dismiss();
        return false;
    default: return false;
    }
}
