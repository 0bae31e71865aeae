/*
 * Runs the export of chosen masters from a master database to CSV files. CheckBeforeRun opens the
 * source folder into source_, and RunWizard dereferences that connection without a test of its
 * own, so a successful check has to come before each run.
 */
#include "masters/ui/frmWizExportMst.h"

#include "app/ui/MessageBoxes.h"
#include "masters/MasterCsvExport.h"

frmWizExportMst::frmWizExportMst(QWidget *parent)
    : MasterExchangeWizard(QStringLiteral("frmWizExportMst"), QStringLiteral("マスタエクスポートウィザード"),
                           QStringLiteral("マスタをエクスポートします"), WizardDirection::Export,
                           {QStringLiteral("データの場所："), QStringLiteral("規定値では、C:\\Quorvel\\SorvatDA\\Mst "),
                            QStringLiteral("エクスポート先を指定します"), QString(), WizardFolderRole::Source, true},
                           parent) {}

// The items depend on the search text alone: the source folder is ignored and the path stays
// empty.
QList<MasterListStep::Item> frmWizExportMst::ReadItems(const QString &, const QString &search) const {
    QList<MasterListStep::Item> items;
    for (int master : MasterCsvExport::ListMasters(search)) items.append({master, QString()});
    return items;
}

bool frmWizExportMst::CheckBeforeRun() {
    // The masters are read from the folder typed on step 1, which is never made here.
    QString message;
    if (MasterCsvExport::OpenSource(Folder(WizardFolderRole::Source), source_, &message)) return true;
    ShowWarning(this, message);
    return false;
}

void frmWizExportMst::RunWizard(WizardProgress &progress) {
    QList<int> masters;
    for (const MasterListStep::Item &item : MasterList()->Chosen()) masters.append(item.master);
    const MasterCsvRun run = MasterCsvExport::Run(*source_, masters, Folder(WizardFolderRole::Destination), progress);
    // Lets go of the source before the failures are shown, so another run needs CheckBeforeRun
    // again.
    source_.reset();
    ShowFailures(run, MasterCsvExport::kFailuresHeading);
}
