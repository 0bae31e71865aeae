#include "exchange/ui/CaseExchangeWizard.h"

#include "app/ui/MessageBoxes.h"
#include "data/DbError.h"
#include "exchange/CaseCopyJob.h"
#include "exchange/ui/ExchangeCaseListStep.h"

#include <QComboBox>
#include <QVBoxLayout>

const QString CaseExchangeWizard::kDataFolderNote = QStringLiteral("規定値では、C:\\Quorvel\\SorvatDA\\Data\\XXXX ※Xはファイル選択番号");

CaseExchangeWizard::CaseExchangeWizard(const QString &formName, const QString &title, const QString &header, WizardDirection direction,
                                       const Layout &layout, QWidget *parent)
    : WizardFrame(formName, title, header, direction, parent), layout_(layout) {
    LayOutSourceStep(layout.sourceCaption, layout.sourceNote);

    caseList_ = new ExchangeCaseListStep(
        [this](const ExchangeCaseFilter &filter, std::vector<CaseListRow> *cases, ErrorInfo *error) {
            listedSource_ = Folder(WizardFolderRole::Source);
            listed_ = true;
            return ReadCases(listedSource_, filter, cases, error);
        },
        StepPage(2));
    (new QVBoxLayout(StepPage(2)))->addWidget(caseList_);

    LayOutDestinationStep(layout.destinationHeading, layout.destinationNote);
}

void CaseExchangeWizard::Prepare(const QString &folder) {
    LoadFolders();
    SetFolder(layout_.openedOn, folder);
}

void CaseExchangeWizard::EnterStep(int step) {
    // The list shows only on step 2, so a folder typed, picked or browsed on step 1 is listed when
    // step 2 comes, and only then: reading a large folder at every keystroke would stall the
    // typing. Back from step 3 the ticks stay as the user left them.
    if (step == 2 && (!listed_ || listedSource_ != Folder(WizardFolderRole::Source))) caseList_->Relist();
}

int CaseExchangeWizard::ListedCount() const { return caseList_->ListedCount(); }

int CaseExchangeWizard::TickedCount() const { return caseList_->TickedCount(); }

ExchangeProgress CaseExchangeWizard::Telling(WizardProgress &progress, const QString &doing) {
    return [&progress, doing](int, const CaseListRow &row) {
        if (progress.Breaking()) return false;
        progress.Step(ExchangeCaseList::ProgressText(row) + doing);
        return true;
    };
}

void CaseExchangeWizard::CopyChosenCases(const QString &source, const QString &doing, WizardProgress &progress) {
    const std::vector<CaseListRow> chosen = caseList_->ChosenRows();
    progress.Begin(int(chosen.size()));
    CaseCopyJob::Outcome outcome;
    ErrorInfo error;
    if (!CaseCopyJob::Run(source, Folder(WizardFolderRole::Destination), chosen, Telling(progress, doing), &outcome, &error)) {
        ShowErrorBox(this, error);
        return;
    }
    // The cases copied before a failure stay; the run went on past it.
    if (!outcome.failures.isEmpty()) ShowErrorBox(this, {DbError::kGeneral, outcome.failures.join(u'\n')});
}
