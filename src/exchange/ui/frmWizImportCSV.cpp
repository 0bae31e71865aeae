/*
 * Imports cases from a CSV set by way of a scratch folder. ReadCases loads the set there and lists
 * it, and RunWizard copies the ticked cases from the same folder. The run does not read the CSV
 * files again, so it relies on the last listing.
 */
#include "exchange/ui/frmWizImportCSV.h"

#include "exchange/CsvCaseSetLoader.h"

frmWizImportCSV::frmWizImportCSV(QWidget *parent)
    : CaseExchangeWizard(QStringLiteral("frmWizImportCSV"), QStringLiteral("CSVインポートウィザード"),
                         QStringLiteral("CSV形式インポートします"), WizardDirection::Import,
                         {QStringLiteral("CSVファイルの場所："), QString(), QStringLiteral("インポート先を指定します"), kDataFolderNote,
                          WizardFolderRole::Destination},
                         parent) {}

bool frmWizImportCSV::ReadCases(const QString &source, const ExchangeCaseFilter &filter, std::vector<CaseListRow> *cases,
                                ErrorInfo *error) {
    // The set is read afresh each time, so that the list shows the files as they are now.
    const QString scratch = CsvCaseSetLoader::ScratchFolder();
    CsvCaseSetLoader::Report report;
    // The scratch folder is listed only after a successful load; otherwise the error of the load
    // is the one reported.
    return CsvCaseSetLoader::Load(source, scratch, &report, error) && ExchangeCaseList::ListFolder(scratch, filter, cases, error);
}

void frmWizImportCSV::RunWizard(WizardProgress &progress) {
    CopyChosenCases(CsvCaseSetLoader::ScratchFolder(), QStringLiteral(" を取り込んでいます..."), progress);
}
