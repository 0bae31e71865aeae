#pragma once

#include <QObject>

// Sees every key before the focused field does, as each window of the system does: Enter in a
// field moves on to the next field of its window's focus order (wrapping at the end). Enter is
// left to list boxes, grids and multi-line text boxes, and to fields outside a focus order.
class EnterKeyRouter : public QObject {
    Q_OBJECT
public:
    static void Install();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    using QObject::QObject;
};
