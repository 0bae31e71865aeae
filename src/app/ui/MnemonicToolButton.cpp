#include "app/ui/MnemonicToolButton.h"

#include <QAction>
#include <QStyleOptionToolButton>
#include <QStylePainter>

MnemonicToolButton::MnemonicToolButton(QAction *action, QWidget *parent) : QToolButton(parent) {
    setDefaultAction(action);
    setToolButtonStyle(Qt::ToolButtonTextOnly);
    setObjectName(QStringLiteral("tool_") + action->objectName());
}

QString MnemonicToolButton::DrawnText() const {
    if (!defaultAction()) return text();
    QString caption = defaultAction()->text();
    if (caption.endsWith(QStringLiteral("..."))) caption.chop(3);
    return caption;
}

void MnemonicToolButton::paintEvent(QPaintEvent *) {
    QStylePainter painter(this);
    QStyleOptionToolButton option;
    initStyleOption(&option);
    // The plain button draws the caption with its "&" taken out; the style underlines the letter
    // after it when the "&" stays.
    option.text = DrawnText();
    painter.drawComplexControl(QStyle::CC_ToolButton, option);
}
