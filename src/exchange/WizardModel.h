#pragma once

#include "exchange/WizardFileHistory.h"
#include "exchange/WizardTemplateFile.h"

#include <QString>

#include <functional>

// What a check before a wizard's run has to tell the user.
struct WizardCheck {
    enum class Kind {
        Pass,
        Warn,         // a warning box; the run does not start
        AskToCreate,  // OK/Cancel; OK creates the destination folder and the run goes on
    };
    Kind kind = Kind::Pass;
    QString text;

    bool passes() const { return kind == Kind::Pass; }
};

// The state and rules every wizard shares, without widgets: four steps walked with Back and
// Next, the buttons each step allows, the caption, the summary of the last step, the folders
// remembered between runs, the checks before a run and the user's break during it.
class WizardModel {
public:
    static constexpr int kStepCount = 4;
    static const QString kNoItemsMessage;
    static const QString kNothingTickedMessage;
    static const QString kNoDestinationMessage;
    static const QString kCannotCreateMessage;
    static const QString kBreakQuestion;
    static const QString kBrokenOffMessage;
    static const QString kCompletedMessage;

    // appFolder holds the history and the template file; it ends with "/".
    WizardModel(const QString &title, const QString &formName, WizardDirection direction, const QString &appFolder);

    const QString &Title() const { return title_; }
    const QString &FormName() const { return formName_; }

    int Step() const { return step_; }
    // False, staying, on the last (first) step.
    bool Next();
    bool Back();
    // Clamped to the steps there are.
    void GoToStep(int step);
    bool BackEnabled() const { return step_ > 1; }
    bool NextEnabled() const { return step_ < kStepCount; }
    bool StartEnabled() const { return step_ == kStepCount; }
    // The title, a full-width space, a space and "Step n/4".
    QString Caption() const;
    // Two lines; a kind text runs straight on into the source line.
    static QString Summary(const QString &kind, const WizardFolders &folders);

    const WizardFileHistory &History() const { return history_; }
    const WizardTemplateFile &Template() const { return template_; }
    // At the start of a run: both folders into the template and at the top of their histories.
    void RememberFolders(const WizardFolders &folders);

    static WizardCheck CheckItems(int listed, int ticked);
    static WizardCheck CheckDestination(const QString &folder);
    // "" when the folder exists afterwards, else the message to show.
    static QString CreateDestination(const QString &folder);

    // Clears the break at the start of a run.
    void BeginRun();
    void RequestBreak() { breakRequested_ = true; }
    bool BreakRequested() const { return breakRequested_; }
    // Before each item: after a break, asks the break question; Yes ends the run (true), No clears
    // the break and the run goes on.
    bool ShouldStop(const std::function<bool(const QString &question)> &ask);
    QString EndMessage() const { return stopped_ ? kBrokenOffMessage : kCompletedMessage; }

private:
    QString title_;
    QString formName_;
    WizardFileHistory history_;
    WizardTemplateFile template_;
    int step_ = 1;
    bool breakRequested_ = false;
    bool stopped_ = false;
};
