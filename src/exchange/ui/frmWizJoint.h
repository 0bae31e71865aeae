#pragma once

#include "exchange/ui/CaseExchangeWizard.h"

// "ファイル結合ウィザード": chosen cases of one data folder copied, with everything under them and
// new codes, into another data folder.
class frmWizJoint : public CaseExchangeWizard {
    Q_OBJECT
public:
    explicit frmWizJoint(QWidget *parent = nullptr);

protected:
    bool ReadCases(const QString &source, const ExchangeCaseFilter &filter, std::vector<CaseListRow> *cases, ErrorInfo *error) override;
    // A missing destination is made without asking.
    bool PrepareDestination(const QString &folder) override;
    // One folder for both would clear a case's rows before reading them.
    bool CheckBeforeRun() override;
    void RunWizard(WizardProgress &progress) override;
};
