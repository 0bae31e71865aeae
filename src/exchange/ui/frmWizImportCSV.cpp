#include "exchange/ui/frmWizImportCSV.h"

#include "app/ui/MessageBoxes.h"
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
    if (!CsvCaseSetLoader::Load(source, scratch, &report, error)) return false;
    // Lines left out would be missing from the imported cases without a word; told once per set.
    const QString told = source + u'|' + QString::number(report.skipped);
    if (report.skipped > 0 && told != toldSkipped_) {
        toldSkipped_ = told;
        ShowWarning(this, QStringLiteral("%1 の CSV ファイルに読み込めない行が %2 行ありました。\nこれらの行は取り込まれません。")
                              .arg(source)
                              .arg(report.skipped));
    }
    return ExchangeCaseList::ListFolder(scratch, filter, cases, error);
}

void frmWizImportCSV::RunWizard(WizardProgress &progress) {
    CopyChosenCases(CsvCaseSetLoader::ScratchFolder(), QStringLiteral(" を取り込んでいます..."), progress);
}
