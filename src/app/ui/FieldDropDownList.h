#pragma once

#include <QObject>
#include <QPointer>
#include <QSize>

class QWidget;

// Shows the window of a field's drop-down list the way a combo box shows its popup: below the
// field where it fits in the field's window, otherwise above, otherwise where it fits on the
// screen, and never over the buttons of a dialog. Escape in the field or in the list and a
// click outside both close it without taking an entry.
class FieldDropDownList : public QObject {
    Q_OBJECT
public:
    // list: a window of its own (a tool or tool-tip window) that lists the entries.
    explicit FieldDropDownList(QWidget *list);
    ~FieldDropDownList() override;

    // Places the list beside the field at the size it wants (less when it fits nowhere) and shows it.
    void ShowFor(QWidget *field, const QSize &size);
    // Hides it; the field keeps what it holds.
    void Close();
    QWidget *Field() const { return field_; }

signals:
    // Closed by Escape or by a click outside, with no entry taken.
    void Dismissed(QWidget *field);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool isInside(const QWidget *widget) const;
    void dismiss();

    QPointer<QWidget> list_;
    QPointer<QWidget> field_;
    bool watching_ = false;
};
