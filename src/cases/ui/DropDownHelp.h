#pragma once

#include <QObject>
#include <QPointer>
#include <QStringList>

#include <functional>

class FieldDropDownList;
class FocusOrderOwner;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QWidget;

// The list of master entries shown below (or above) a field while it has the focus. Double-click
// puts the entry into the field and moves on to the next field; so does Enter after Down or Up
// in the field have walked the list. Moving to another field, Escape and a click outside hide it.
class DropDownHelp : public QObject {
    Q_OBJECT
public:
    using Items = std::function<QStringList()>;

    DropDownHelp(QWidget *window, FocusOrderOwner *owner);
    ~DropDownHelp() override;

    // The field offers the entries items() gives when it gets the focus; none: no list.
    void Attach(QLineEdit *field, Items items);
    QListWidget *List() const { return list_; }
    void Hide();
    // Puts the entry into the field the list is shown for and moves on, as a double-click does.
    void Pick(const QString &entry);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Binding {
        QPointer<QLineEdit> field;
        Items items;
    };
    const Binding *bindingOf(const QWidget *field) const;
    void focusChanged(QWidget *old, QWidget *now);
    void showFor(QLineEdit *field);

    QPointer<QWidget> window_;
    FocusOrderOwner *owner_;
    QListWidget *list_;
    FieldDropDownList *dropDown_;
    QList<Binding> bindings_;
    QPointer<QLineEdit> shownFor_;
    bool walked_ = false;  // Down or Up chose an entry since the list was shown
};
