/*
 * Carries the steps that master export and import have in common: it lays out the three pages,
 * presets the folders and fills the master list when it is due. Derived classes supply the items
 * through ReadItems, which the list reaches by way of a reader function. The folder noted at each
 * filling tells EnterStep whether the list still fits step 1.
 */
#include "masters/ui/MasterExchangeWizard.h"

#include "app/ui/MessageBoxes.h"
#include "data/DbError.h"
#include "foundation/FolderSettings.h"

#include <QVBoxLayout>

MasterExchangeWizard::MasterExchangeWizard(const QString &formName, const QString &title, const QString &header,
                                           WizardDirection direction, const Layout &layout, QWidget *parent)
    : WizardFrame(formName, title, header, direction, parent), layout_(layout) {
    LayOutSourceStep(layout.sourceCaption, layout.sourceNote);

    // The reader first runs at a later Relist, not during construction, where the pure virtual
    // ReadItems could not be called yet.
    list_ = new MasterListStep(
        [this](const QString &search) {
            listedSource_ = Folder(WizardFolderRole::Source);
            listed_ = true;
            return ReadItems(listedSource_, search);
        },
        layout.searchable, StepPage(2));
    (new QVBoxLayout(StepPage(2)))->addWidget(list_);

    LayOutDestinationStep(layout.destinationHeading, layout.destinationNote);
}

void MasterExchangeWizard::Prepare(const QString &) {
    LoadFolders();
    SetFolder(layout_.masterFolder, Folders().mstFolder);
}

// listed_ forces the first filling even when the folder is empty and so equals the initial
// listedSource_.
void MasterExchangeWizard::EnterStep(int step) {
    // Listed when step 2 comes and the step-1 folder changed; back from step 3 the ticks stay.
    if (step == 2 && (!listed_ || listedSource_ != Folder(WizardFolderRole::Source))) list_->Relist();
}

int MasterExchangeWizard::ListedCount() const { return list_->ListedCount(); }

int MasterExchangeWizard::TickedCount() const { return list_->TickedCount(); }

void MasterExchangeWizard::ShowFailures(const MasterCsvRun &run, const QString &heading) {
    if (run.Failed()) ShowErrorBox(this, {DbError::kGeneral, heading + u'\n' + run.failures.join(u'\n')});
}
