#pragma once

#include "app/ui/ScreenDialog.h"
#include "exchange/WizardModel.h"
#include "exchange/WizardProgress.h"

#include <QString>

class QComboBox;
class QLabel;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QStackedWidget;

// The window every wizard shows: a header, four steps one at a time, a progress bar with a
// message under them, and the buttons "< 戻る(&B)...", "次へ(&N) >...", "開始(&G)" and "ｷｬﾝｾﾙ".
// A wizard derives from it, lays out steps 1 to 3 on StepPage(n) (step 4 holds the summary),
// makes its folder fields with MakeFolderField, calls LoadFolders, and fills in the hooks.
class WizardFrame : public ScreenDialog, protected WizardProgress {
    Q_OBJECT
public:
    WizardFrame(const QString &formName, const QString &title, const QString &header, WizardDirection direction,
                QWidget *parent = nullptr);

    WizardModel &Model() { return model_; }
    // Fills the folders for opening on a data folder: the remembered ones, the template's, then
    // the data folder as the destination.
    virtual void Prepare(const QString &folder);
    // Prepares, then runs modal; gives the dialog's result.
    int ShowForm(const QString &folder);
    QWidget *StepPage(int step) const;
    void ShowStep(int step);
    // Null until MakeFolderField made it.
    QComboBox *FolderCombo(WizardFolderRole role) const;
    QString Folder(WizardFolderRole role) const;
    void SetFolder(WizardFolderRole role, const QString &folder);
    bool IsRunning() const { return running_; }

signals:
    // A folder was chosen with a browse button.
    void folderBrowsed(WizardFolderRole role);

public slots:
    void reject() override;

protected:
    // An editable drop-down list of the remembered folders with a browse button beside it, for
    // the wizard to put on its step.
    QWidget *MakeFolderField(WizardFolderRole role);
    // Step 1 as the exchange wizards have it: a caption over the source's folder field, and a
    // note under it when there is one.
    void LayOutSourceStep(const QString &caption, const QString &note);
    // Step 3 as the exchange wizards have it: a heading, "フォルダ名：" with the destination's
    // folder field, and a note under it when there is one.
    void LayOutDestinationStep(const QString &heading, const QString &note);
    // On opening: the remembered folders into the drop-down lists, then the template's folders
    // (a template of another wizard is refused with its message).
    void LoadFolders();

    // Hooks of the wizard. Next leaves a step only when LeaveStep agrees.
    virtual bool LeaveStep(int step);
    virtual void EnterStep(int step);
    // The kind text of the summary.
    virtual QString SummaryKind() const;
    virtual WizardFolders ChosenFolders() const;
    // The items of the list and how many are ticked, for the checks before a run.
    virtual int ListedCount() const = 0;
    virtual int TickedCount() const = 0;
    // True when the destination exists or was made; by default after asking.
    virtual bool PrepareDestination(const QString &folder);
    // The wizard's own checks, after the shared ones; false stops the start.
    virtual bool CheckBeforeRun();
    // The run itself: Begin, then per item Breaking and Step.
    virtual void RunWizard(WizardProgress &progress) = 0;

    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void Begin(int itemCount) override;
    void Step(const QString &text) override;
    bool Breaking() override;

    void goNext();
    void goBack();
    void start();
    void browse(WizardFolderRole role);
    // The remembered folders as the list's entries, with the text shown above them.
    void showHistory(WizardFolderRole role, const QString &text);
    void refreshButtons();
    void focusFirstFieldOf(QWidget *page);
    QWidget *makeSummaryPage();

    WizardModel model_;
    QLabel *header_;
    QStackedWidget *steps_;
    QPlainTextEdit *summary_;
    QProgressBar *progressBar_;
    QPushButton *breakButton_;
    QLabel *message_;
    QPushButton *backButton_;
    QPushButton *nextButton_;
    QPushButton *startButton_;
    QPushButton *cancelButton_;
    QComboBox *folderCombos_[2] = {nullptr, nullptr};
    bool running_ = false;
    bool focusOrderReady_ = false;
};
