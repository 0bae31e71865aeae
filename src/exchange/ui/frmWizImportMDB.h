#pragma once

#include "exchange/AppraisalImportJob.h"
#include "exchange/AppraisalReportFilter.h"
#include "data/MduDBCom.h"
#include "exchange/ui/WizardFrame.h"

#include <QHash>

class DropDownHelp;
class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class QTreeWidget;

// "評価書のインポートウィザード": reports of the appraisal-report system's database chosen from
// its list (searched if need be) and imported into a data folder, each as one case.
class frmWizImportMDB : public WizardFrame {
    Q_OBJECT
public:
    explicit frmWizImportMDB(QWidget *parent = nullptr);
    ~frmWizImportMDB() override;

    // The remembered folders, else the appraisal-report system's data folder as the source.
    void Prepare(const QString &folder) override;

    // "表示(&V)": the reports of the source, through the search when it is on.
    void ListReports();
    QTreeWidget *List() const { return list_; }
    // The search panel's field of that name ("txtCourt", "txtCaseFromEra", ...).
    QLineEdit *SearchField(const QString &name) const { return searchFields_.value(name); }
    DropDownHelp *DropDown() const { return dropDown_; }

    // Columns of the list.
    enum Column { kName, kKind, kPlace, kUpdated, kCourt, kCaseNumber, kAppraisalDate, kPlaceShown, kUpdatedShown };

protected:
    void EnterStep(int step) override;
    int ListedCount() const override;
    int TickedCount() const override;
    bool CheckBeforeRun() override;
    void RunWizard(WizardProgress &progress) override;

private:
    QWidget *buildListStep();
    QWidget *buildSearchPanel();
    void showSearch(bool shown);
    AppraisalReportFilter filter() const;

    AppraisalImportJob job_;
    QList<AppraisalReport> reports_;
    QTreeWidget *list_ = nullptr;
    QStackedWidget *listOrSearch_ = nullptr;
    QLabel *count_ = nullptr;
    QList<QPushButton *> tickButtons_;
    QHash<QString, QLineEdit *> searchFields_;
    bool searching_ = false;
    // The master database, open while the wizard is: the eras and the search fields' lists.
    DatabasePtr masterDb_;
    DropDownHelp *dropDown_ = nullptr;
};
