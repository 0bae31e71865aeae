/*
 * Shows Cp932's refusal text as a tool tip just under the given part, or under the whole field
 * when the part is invalid.
 */
#include "app/ui/RefusedCharacterTip.h"

#include "foundation/Cp932.h"

#include <QToolTip>
#include <QWidget>

void ShowRefusedCharacterTip(QWidget *field, const QString &character, const QRect &part) {
    if (!field || !field->hasFocus()) return;
    const QRect below = part.isValid() ? part : field->rect();
    const QPoint at = field->mapToGlobal(QPoint(below.left(), below.bottom() + 1));
    QToolTip::showText(at, Cp932::refusalMessage(character), field);
}
