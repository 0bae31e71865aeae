/*
 * Lists the cases of a data folder and writes the ticked ones to CSV files. ReadCases fills the
 * list of the base wizard; RunWizard takes the chosen rows from it, opens the source and hands
 * both to the export, which reports through the progress object.
 */
#include "exchange/ui/frmWizExportCSV.h"

#include "app/ui/MessageBoxes.h"
#include "data/DbError.h"
#include "data/MduDBCom.h"
#include "exchange/CsvCaseExport.h"
#include "exchange/ui/ExchangeCaseListStep.h"

frmWizExportCSV::frmWizExportCSV(QWidget *parent)
    : CaseExchangeWizard(QStringLiteral("frmWizExportCSV"), QStringLiteral("CSVエクスポートウィザード"),
                         QStringLiteral("CSV形式でエクスポートします"), WizardDirection::Export,
                         {QStringLiteral("データの場所："), kDataFolderNote, QStringLiteral("エクスポート先を指定します"), QString(),
                          WizardFolderRole::Source},
                         parent) {}

bool frmWizExportCSV::ReadCases(const QString &source, const ExchangeCaseFilter &filter, std::vector<CaseListRow> *cases,
                                ErrorInfo *error) {
    return ExchangeCaseList::ListFolder(source, filter, cases, error);
}

void frmWizExportCSV::RunWizard(WizardProgress &progress) {
    const std::vector<CaseListRow> chosen = CaseList()->ChosenRows();
    // The bar is sized before the source is opened, so it starts from zero even when opening
    // fails.
    progress.Begin(int(chosen.size()));
    const QString source = Folder(WizardFolderRole::Source);
    DatabasePtr db;
    ErrorInfo error;
    // The source is only read.
    if (!ExchangeCaseList::OpenToRead(source, db, &error)) {
        ShowErrorBox(this, error);
        return;
    }
    CsvCaseExport::Outcome outcome;
    const bool done = CsvCaseExport::Export(*db, chosen, Folder(WizardFolderRole::Destination),
                                            Telling(progress, QStringLiteral(" を出力しています...")), &outcome, &error);
    // Closes the database before the error box, so the source is not held open while the box
    // waits.
    db.reset();
    if (!done) ShowErrorBox(this, error);
}
