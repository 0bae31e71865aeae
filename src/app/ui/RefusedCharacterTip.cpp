#include "app/ui/RefusedCharacterTip.h"

#include "foundation/Cp932.h"

#include <QToolTip>
#include <QWidget>

void ShowRefusedCharacterTip(QWidget *field, const QString &character) {
    if (!field || !field->hasFocus()) return;
    QToolTip::showText(field->mapToGlobal(QPoint(0, field->height())), Cp932::refusalMessage(character), field);
}
