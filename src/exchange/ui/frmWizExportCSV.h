#pragma once

#include "exchange/ui/CaseExchangeWizard.h"

// "CSVエクスポートウィザード": chosen cases of a data folder, with all their rows, written to a set
// of CSV files in a folder of the user's choice.
class frmWizExportCSV : public CaseExchangeWizard {
    Q_OBJECT
public:
    explicit frmWizExportCSV(QWidget *parent = nullptr);

protected:
    bool ReadCases(const QString &source, const ExchangeCaseFilter &filter, std::vector<CaseListRow> *cases, ErrorInfo *error) override;
    void RunWizard(WizardProgress &progress) override;
};
