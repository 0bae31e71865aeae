#pragma once

#include "exchange/ui/CaseExchangeWizard.h"

// "CSVインポートウィザード": a CSV set loaded as it is into the scratch case database, and the
// cases chosen from it copied into a data folder with new codes.
class frmWizImportCSV : public CaseExchangeWizard {
    Q_OBJECT
public:
    explicit frmWizImportCSV(QWidget *parent = nullptr);

protected:
    bool ReadCases(const QString &source, const ExchangeCaseFilter &filter, std::vector<CaseListRow> *cases, ErrorInfo *error) override;
    void RunWizard(WizardProgress &progress) override;

private:
    QString toldSkipped_;  // the set whose unreadable lines were last told, with their count
};
