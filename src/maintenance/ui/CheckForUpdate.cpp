/*
 * Checks for a newer version on behalf of a window, in one of two ways. At start-up the check runs
 * in the background and reports by signal; on demand the caller waits under a wait cursor. Both
 * end in showOutcome, which shows what ActionFor chooses.
 */
#include "maintenance/ui/CheckForUpdate.h"

#include "app/ui/MessageBoxes.h"
#include "foundation/AppSettingsStore.h"
#include "foundation/FolderSettings.h"
#include "maintenance/UpdateCheck.h"
#include "maintenance/ui/FrmVerCheck.h"

#include <QApplication>
#include <QPointer>
#include <QWidget>

namespace {

void showOutcome(QWidget *owner, const UpdateCheck &check, bool atStartup) {
    // Matters at start-up only; ActionFor ignores it on demand.
    const QString exeOpen = GetAppSetting(QStringLiteral("FrmVerCheck"), QStringLiteral("ExeOpen"), QString());
    switch (UpdateCheck::ActionFor(check.outcome(), atStartup, exeOpen)) {
    case UpdateCheck::Action::Nothing: return;
    case UpdateCheck::Action::ShowWindow: {
        FrmVerCheck window(check.versionFile(), check.settings(), owner);
        window.Disp(check.mode());
        return;
    }
    case UpdateCheck::Action::ShowUpToDateMessage:
        ShowMessage(owner, {QMessageBox::Information, QString(), UpdateCheck::kUpToDateMessage, QMessageBox::Ok, QMessageBox::Ok});
        return;
    case UpdateCheck::Action::ShowFailureMessage:
        ShowMessage(owner, {QMessageBox::Information, QString(), UpdateCheck::kFailureMessage, QMessageBox::Ok, QMessageBox::Ok});
        return;
    }
}

}  // namespace

void CheckForUpdate(QWidget *owner, bool atStartup) {
    UpdateCheck::Request request;
    request.settings = UpdateCheckSettings::Load(Folders().defStyleIni());
    request.appFolder = Folders().appFolder;
    request.atStartup = atStartup;
    if (atStartup) {
        // Without an address start-up stays silent, while a check on demand goes on and ends in
        // the failure message.
        if (!request.settings.enabled()) return;
        // Owned by the window: closing it before the answer drops the check.
        auto *check = new UpdateCheck(request, owner);
        // With owner as the context object, the connection ends when the owner is destroyed, so
        // the lambda never meets a dead window.
        QObject::connect(check, &UpdateCheck::finished, owner, [check, owner] {
            showOutcome(owner, *check, true);
            // Deferred, since the check is still emitting finished() at this point.
            check->deleteLater();
        });
        check->Start();
        return;
    }
    UpdateCheck check(request);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    check.Run();
    // Restored before the outcome is shown, or the message would appear under the wait cursor.
    QApplication::restoreOverrideCursor();
    showOutcome(owner, check, false);
}
