#pragma once

#include "data/MduDBCom.h"
#include "masters/ui/MasterExchangeWizard.h"

// "マスタインポートウィザード": master files of a folder read into a master database, each
// replacing all rows of its master.
class frmWizImportMst : public MasterExchangeWizard {
    Q_OBJECT
public:
    explicit frmWizImportMst(QWidget *parent = nullptr);

protected:
    QList<MasterListStep::Item> ReadItems(const QString &source, const QString &search) const override;
    bool CheckBeforeRun() override;
    void RunWizard(WizardProgress &progress) override;

private:
    DatabasePtr destination_;
};
