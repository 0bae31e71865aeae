/*
 * Supplies the steps in which this wizard differs from its base class: listing the source folder,
 * checking or making the destination, and starting the copy. The checks read the folders by their
 * role and show their own warning before they return false. The copying itself is left to the
 * inherited CopyChosenCases.
 */
#include "exchange/ui/frmWizJoint.h"

#include "app/ui/MessageBoxes.h"
#include "exchange/CaseCopyJob.h"

frmWizJoint::frmWizJoint(QWidget *parent)
    : CaseExchangeWizard(QStringLiteral("frmWizJoint"), QStringLiteral("ファイル結合ウィザード"), QStringLiteral("ファイルを結合します"),
                         WizardDirection::Export,
                         {QStringLiteral("データの場所："), kDataFolderNote, QStringLiteral("エクスポート先を指定します"), QString(),
                          WizardFolderRole::Source},
                         parent) {}

bool frmWizJoint::ReadCases(const QString &source, const ExchangeCaseFilter &filter, std::vector<CaseListRow> *cases,
                            ErrorInfo *error) {
    return ExchangeCaseList::ListFolder(source, filter, cases, error);
}

bool frmWizJoint::PrepareDestination(const QString &folder) {
    // The check has three outcomes: Warn refuses the folder with its text, Pass takes it as it
    // stands, and the remaining kind goes on to create it. From CreateDestination an empty text
    // means success.
    const WizardCheck check = WizardModel::CheckDestination(folder);
    if (check.kind == WizardCheck::Kind::Warn) {
        ShowWarning(this, check.text);
        return false;
    }
    if (check.kind == WizardCheck::Kind::Pass) return true;
    const QString failure = WizardModel::CreateDestination(folder);
    if (!failure.isEmpty()) ShowWarning(this, failure);
    return failure.isEmpty();
}

bool frmWizJoint::CheckBeforeRun() {
    if (!CaseCopyJob::SameFolder(Folder(WizardFolderRole::Source), Folder(WizardFolderRole::Destination))) return true;
    ShowWarning(this, CaseCopyJob::kSameFolderMessage);
    return false;
}

void frmWizJoint::RunWizard(WizardProgress &progress) {
    CopyChosenCases(Folder(WizardFolderRole::Source), QStringLiteral(" を出力しています..."), progress);
}
