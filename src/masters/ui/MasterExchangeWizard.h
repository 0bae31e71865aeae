#pragma once

#include "exchange/ui/WizardFrame.h"
#include "masters/MasterCsvRun.h"
#include "masters/ui/MasterListStep.h"

#include <QString>

// What the master export and import share: a folder on step 1, the masters on step 2
// (MasterListStep), a folder on step 3; one of the two folders is a master folder and opens on the
// configured one.
class MasterExchangeWizard : public WizardFrame {
    Q_OBJECT
public:
    struct Layout {
        QString sourceCaption;
        QString sourceNote;
        QString destinationHeading;
        QString destinationNote;
        WizardFolderRole masterFolder;  // the step that names a master folder
        bool searchable;
    };

    MasterExchangeWizard(const QString &formName, const QString &title, const QString &header, WizardDirection direction,
                         const Layout &layout, QWidget *parent = nullptr);

    // The remembered and template folders, then the configured master folder in its role.
    void Prepare(const QString &folder) override;
    MasterListStep *MasterList() const { return list_; }

protected:
    // The items of step 2 for the step-1 folder and a search text.
    virtual QList<MasterListStep::Item> ReadItems(const QString &source, const QString &search) const = 0;

    void EnterStep(int step) override;
    int ListedCount() const override;
    int TickedCount() const override;
    // The masters that failed, in one error box, under the heading.
    void ShowFailures(const MasterCsvRun &run, const QString &heading);

private:
    Layout layout_;
    MasterListStep *list_;
    QString listedSource_;
    bool listed_ = false;
};
