#pragma once

#include "exchange/ExchangeCaseList.h"
#include "exchange/ui/WizardFrame.h"

#include <QString>

#include <vector>

class ExchangeCaseListStep;

// What the CSV export, the CSV import and the merge share: a folder to read cases from on step
// 1, the chosen cases on step 2 (ExchangeCaseListStep), a destination folder on step 3. The
// wizard of each says how its cases are read and what its run does with the chosen ones.
class CaseExchangeWizard : public WizardFrame {
    Q_OBJECT
public:
    // The texts of steps 1 and 3 (an empty note shows none) and the folder ShowForm opens on.
    struct Layout {
        QString sourceCaption;
        QString sourceNote;
        QString destinationHeading;
        QString destinationNote;
        WizardFolderRole openedOn = WizardFolderRole::Destination;
    };

    CaseExchangeWizard(const QString &formName, const QString &title, const QString &header, WizardDirection direction,
                       const Layout &layout, QWidget *parent = nullptr);

    // The remembered and template folders, then the folder opened on in its role.
    void Prepare(const QString &folder) override;
    ExchangeCaseListStep *CaseList() const { return caseList_; }

    // The hint shared by the steps that ask for a data folder.
    static const QString kDataFolderNote;

protected:
    // The cases of the step-1 folder that the filter lets through.
    virtual bool ReadCases(const QString &source, const ExchangeCaseFilter &filter, std::vector<CaseListRow> *cases, ErrorInfo *error) = 0;

    void EnterStep(int step) override;
    int ListedCount() const override;
    int TickedCount() const override;

    // Tells each case of a run on the progress line as "<case><doing>"; stops when the user breaks off.
    static ExchangeProgress Telling(WizardProgress &progress, const QString &doing);
    // The chosen cases copied from source to the destination; an error and the cases that could
    // not be copied are told in one error box at the end.
    void CopyChosenCases(const QString &source, const QString &doing, WizardProgress &progress);

private:
    Layout layout_;
    ExchangeCaseListStep *caseList_;
    // The step-1 folder the list was last made from, to list again on step 2 only when it changed.
    QString listedSource_;
    bool listed_ = false;
};
