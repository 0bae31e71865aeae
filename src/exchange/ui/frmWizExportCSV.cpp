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
                          WizardFolderRole::Source, true},
                         parent) {}

bool frmWizExportCSV::ReadCases(const QString &source, const ExchangeCaseFilter &filter, std::vector<CaseListRow> *cases,
                                ErrorInfo *error) {
    return ExchangeCaseList::ListFolder(source, filter, cases, error);
}

void frmWizExportCSV::RunWizard(WizardProgress &progress) {
    const std::vector<CaseListRow> chosen = CaseList()->ChosenRows();
    progress.Begin(int(chosen.size()));
    const QString source = Folder(WizardFolderRole::Source);
    DatabasePtr db;
    if (!OpenDatabaseByKind(db, source, DatabaseKind::kCase, true)) {
        ShowErrorBox(this, {DbError::kGeneral, QStringLiteral("%1 のデータベースを開けません。").arg(source)});
        return;
    }
    CsvCaseExport::Outcome outcome;
    ErrorInfo error;
    const bool done = CsvCaseExport::Export(*db, chosen, Folder(WizardFolderRole::Destination),
                                            Telling(progress, QStringLiteral(" を出力しています...")), &outcome, &error);
    CloseDatabase(db, false);
    if (!done) ShowErrorBox(this, error);
}
