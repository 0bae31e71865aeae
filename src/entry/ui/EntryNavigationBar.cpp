/*
 * Builds a strip of labels that act as buttons and reports a left click on an enabled one by its
 * index. QLabel has no click signal, so the bar installs itself as event filter on each label; a
 * label's position in panels_ is both its index and the way the filter recognises it.
 */
#include "entry/ui/EntryNavigationBar.h"

#include "entry/EntryScreenDefinition.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>

EntryNavigationBar::EntryNavigationBar(bool withCommonUse, int ownIndex, QWidget *parent) : QWidget(parent) {
    setObjectName(QStringLiteral("picNavigation"));
    // A plain QWidget subclass paints a style sheet background only with this attribute.
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("#picNavigation { background: #34495E; }"
                                 "QLabel { color: white; padding: 4px 12px; }"
                                 "QLabel:disabled { color: #7F8C99; }"
                                 "QLabel[own=\"true\"] { background: #6C92A4; }"));
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(6, 2, 6, 2);
    layout->setSpacing(2);
    const QStringList captions = NavigationCaptions();
    const int count = withCommonUse ? kNavigationPanels : kNavigationPanels - 1;
    for (int index = 0; index < count; ++index) {
        auto *panel = new QLabel(captions.at(index), this);
        panel->setObjectName(QStringLiteral("NavPanel_%1").arg(index));
        // Set before the style is first applied: a property selector is not evaluated again by
        // itself when the property changes later.
        panel->setProperty("own", index == ownIndex);
        panel->setCursor(Qt::PointingHandCursor);
        panel->installEventFilter(this);
        layout->addWidget(panel);
        panels_.append(panel);
    }
    layout->addStretch();
}

void EntryNavigationBar::SetPanelEnabled(int index, bool enabled) {
    // Panel() gives null for an index out of range, so index 9 is ignored on a bar built without
    // the tenth panel.
    if (QLabel *panel = Panel(index)) panel->setEnabled(enabled);
}

bool EntryNavigationBar::IsPanelEnabled(int index) const {
    QLabel *panel = Panel(index);
    return panel && panel->isEnabled();
}

void EntryNavigationBar::setBold(QLabel *panel, bool bold) {
    QFont font = panel->font();
    font.setBold(bold);
    panel->setFont(font);
}

bool EntryNavigationBar::eventFilter(QObject *watched, QEvent *event) {
    auto *panel = qobject_cast<QLabel *>(watched);
    const int index = panels_.indexOf(panel);
    if (index < 0) return QWidget::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::Enter: setBold(panel, true); break;
    case QEvent::Leave: setBold(panel, false); break;
    case QEvent::MouseButtonRelease:
        // The filter sees the event before the label does, and a disabled widget drops mouse
        // events only in its own handler, so the state has to be tested here.
        if (static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton && panel->isEnabled()) {
            emit PanelClicked(index);
            return true;
        }
        break;
    default: break;
    }
    return QWidget::eventFilter(watched, event);
}
