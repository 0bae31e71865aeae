#pragma once

#include "data/MduDBCom.h"
#include "masters/ui/MasterExchangeWizard.h"

// "マスタエクスポートウィザード": chosen masters of a master database, each written to
// "<Key>.csv" in a folder of the user's choice.
class frmWizExportMst : public MasterExchangeWizard {
    Q_OBJECT
public:
    explicit frmWizExportMst(QWidget *parent = nullptr);

protected:
    QList<MasterListStep::Item> ReadItems(const QString &source, const QString &search) const override;
    bool CheckBeforeRun() override;
    void RunWizard(WizardProgress &progress) override;

private:
    DatabasePtr source_;
};
