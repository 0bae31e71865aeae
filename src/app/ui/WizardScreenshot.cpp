/*
 * Opens a registered wizard and brings it to the state a picture needs: folder, paths, step and
 * size. WizardScreenshot takes the step from the command line itself, while other callers of
 * PrepareWizardScreenshot pass it in.
 */
#include "app/ui/WizardScreenshot.h"

#include "app/ui/ScreenRegistry.h"
#include "exchange/ui/WizardFrame.h"
#include "foundation/FolderSettings.h"

#include <QCoreApplication>

#include <algorithm>

namespace {

int stepAsked() {
    const QStringList arguments = QCoreApplication::arguments();
    const qsizetype at = arguments.indexOf(QStringLiteral("--screenshot"));
    return at >= 0 && at + 1 < arguments.size() ? arguments.at(at + 1).section(u':', 1, 1).toInt() : 0;
}

}  // namespace

std::unique_ptr<QWidget> WizardScreenshot(const QString &screen, const QString &source, const QString &destination) {
    RegisterAllScreens();
    std::unique_ptr<QWidget> made(OpenFormByName(screen));
    auto *wizard = qobject_cast<WizardFrame *>(made.get());
    // made still owns the form, so one that is not a wizard is deleted on return.
    if (!wizard) return nullptr;
    PrepareWizardScreenshot(*wizard, Folders().datFolder, stepAsked(), source, destination);
    return made;
}

void PrepareWizardScreenshot(WizardFrame &wizard, const QString &folder, int step, const QString &source,
                             const QString &destination) {
    wizard.Prepare(folder);
    if (!source.isEmpty()) wizard.SetFolder(WizardFolderRole::Source, source);
    if (!destination.isEmpty()) wizard.SetFolder(WizardFolderRole::Destination, destination);
    // Steps count from 1; 0, the result of a missing or unreadable step, becomes 1.
    wizard.ShowStep(std::max(step, 1));
    wizard.resize(720, 520);
}
