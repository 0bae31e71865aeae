/*
 * Gets a case's entry screen in front of the user, reusing one that is already open or making a
 * new one. The overload by index turns the index into a screen name and hands over to the overload
 * by name, where a search of the application's widgets decides between the two ways. A new screen
 * is filled by its ShowForm, a reused one by saving and then loading, and both end in
 * BringToFront.
 */
#include "entry/ui/OpenEntryScreen.h"

#include "app/ui/MessageBoxes.h"
#include "app/ui/ScreenRegistry.h"
#include "entry/EntryScreenDefinition.h"
#include "entry/ui/EntryScreen.h"

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>

namespace {

// An open screen of that name for the same folder and case: a screen of another case must not
// be reused, or saving it would move its record into this case.
EntryScreen *FindScreenFor(const QString &name, const QString &folder, qint32 caseCode) {
    for (QWidget *widget : QApplication::allWidgets()) {
        auto *screen = qobject_cast<EntryScreen *>(widget);
        // Tests the widget's own hidden flag; isVisible() would also be false when just a parent
        // is hidden.
        if (!screen || screen->testAttribute(Qt::WA_WState_Hidden)) continue;
        if (screen->objectName().compare(name, Qt::CaseInsensitive) == 0 && screen->Folder() == folder &&
            screen->CaseCode() == caseCode)
            return screen;
    }
    return nullptr;
}

void BringToFront(EntryScreen *screen) {
    // In an MDI area it is the frame that gets activated; the focus is settled afterwards, inside
    // the screen.
    if (auto *frame = qobject_cast<QMdiSubWindow *>(screen->parentWidget())) {
        if (QMdiArea *area = frame->mdiArea()) area->setActiveSubWindow(frame);
        frame->raise();
        screen->KeepFocus();
    } else {
        screen->raise();
        screen->activateWindow();
    }
}

}  // namespace

EntryScreen *OpenEntryScreen(int navIndex, const QString &folder, qint32 caseCode, qint32 code) {
    const QString name = EntryScreenOfIndex(navIndex);
    if (name.isEmpty()) return nullptr;
    return OpenEntryScreen(name, folder, caseCode, code);
}

EntryScreen *OpenEntryScreen(const QString &screenName, const QString &folder, qint32 caseCode, qint32 code) {
    EntryScreen *screen = FindScreenFor(screenName, folder, caseCode);
    if (!screen) {
        if (!IsScreenRegistered(screenName)) {
            ShowMessage(nullptr, {QMessageBox::Information, QString(), QStringLiteral("開発中..."), QMessageBox::Ok, QMessageBox::Ok});
            return nullptr;
        }
        screen = qobject_cast<EntryScreen *>(OpenFormByName(screenName));
        if (!screen) return nullptr;
        screen->ShowForm(folder, caseCode, code);
    } else if (code != 0) {
        // The shown record is written back before Load_Data puts another one in its place.
        screen->Save_Data();
        screen->Load_Data(code);
    }
    BringToFront(screen);
    return screen;
}
