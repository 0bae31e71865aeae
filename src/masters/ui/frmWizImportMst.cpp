/*
 * Runs the import of chosen CSV files into a master database. CheckBeforeRun opens destination_,
 * and RunWizard dereferences it untested, imports the files and closes it, so each run needs a
 * successful check first.
 */
#include "masters/ui/frmWizImportMst.h"

#include "masters/MasterCsvImport.h"

frmWizImportMst::frmWizImportMst(QWidget *parent)
    : MasterExchangeWizard(QStringLiteral("frmWizImportMst"), QStringLiteral("マスタインポートウィザード"),
                           QStringLiteral("マスタをインポートします"), WizardDirection::Import,
                           {QStringLiteral("CSVファイルの場所："), QString(), QStringLiteral("インポート先を指定します"),
                            QStringLiteral("規定値では、C:\\Quorvel\\SorvatDA\\MST"), WizardFolderRole::Destination, false},
                           parent) {}

QList<MasterListStep::Item> frmWizImportMst::ReadItems(const QString &source, const QString &) const {
    QList<MasterListStep::Item> items;
    // The path travels with the item because RunWizard rebuilds its file list from the chosen
    // items; the search text is ignored.
    for (const MasterCsvImport::MasterFile &file : MasterCsvImport::ListFolder(source)) items.append({file.master, file.path});
    return items;
}

bool frmWizImportMst::CheckBeforeRun() {
    // Into the folder typed on step 3, made a master database when it is none yet.
    return MasterCsvImport::OpenDestination(Folder(WizardFolderRole::Destination), destination_);
}

void frmWizImportMst::RunWizard(WizardProgress &progress) {
    QList<MasterCsvImport::MasterFile> files;
    for (const MasterListStep::Item &item : MasterList()->Chosen()) files.append({item.master, item.path});
    const MasterCsvRun run = MasterCsvImport::Run(*destination_, files, progress);
    // Closed before the failures are reported; the report needs only the result in run.
    CloseDatabase(destination_, true);
    ShowFailures(run, MasterCsvImport::kFailuresHeading);
}
