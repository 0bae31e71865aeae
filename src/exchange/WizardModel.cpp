/*
 * Keeps the state behind a wizard's pages: the current step, the remembered folders and the break
 * flags. The checks return what to tell the user and leave the asking to the caller. During a run
 * the order is BeginRun, then ShouldStop between items, where RequestBreak may have set the flag,
 * then EndMessage, which reads what ShouldStop decided.
 */
#include "exchange/WizardModel.h"

#include "foundation/PathRoutines.h"

const QString WizardModel::kNoItemsMessage = QStringLiteral("取り込むデータが存在しません。");
const QString WizardModel::kNothingTickedMessage = QStringLiteral("データが選択されていません。対象データにチェックをつけてください。");
const QString WizardModel::kNoDestinationMessage = QStringLiteral("保存先フォルダが指定されていません。");
const QString WizardModel::kCannotCreateMessage = QStringLiteral("フォルダが作成できません。別の場所を指定してください。");
const QString WizardModel::kBreakQuestion = QStringLiteral("処理を中止します。よろしいですか？");
const QString WizardModel::kBrokenOffMessage = QStringLiteral("処理を中止しました。");
const QString WizardModel::kCompletedMessage = QStringLiteral("完了しました。");

WizardModel::WizardModel(const QString &title, const QString &formName, WizardDirection direction, const QString &appFolder)
    : title_(title), formName_(formName), history_(appFolder), template_(appFolder, formName, direction) {}

bool WizardModel::Next() {
    if (!NextEnabled()) return false;
    ++step_;
    return true;
}

bool WizardModel::Back() {
    if (!BackEnabled()) return false;
    --step_;
    return true;
}

// 0 becomes 1 and 9 becomes 4, so step_ stays in the range the buttons are worked out from.
void WizardModel::GoToStep(int step) { step_ = qBound(1, step, kStepCount); }

QString WizardModel::Caption() const {
    // The numbers are filled in before the title is joined on, so a "%1" in a title is left alone.
    // The second step reads "Step 2/4".
    return title_ + QStringLiteral("\u3000 Step %1/%2").arg(step_).arg(kStepCount);
}

QString WizardModel::Summary(const QString &kind, const WizardFolders &folders) {
    return QStringLiteral("データの種類 : ") + kind + QStringLiteral("取込元 : ") + folders.source + u'\n' +
           QStringLiteral("取込先 : ") + folders.destination;
}

void WizardModel::RememberFolders(const WizardFolders &folders) {
    // Files the user cannot write only cost the remembered folders, never the run.
    template_.Write(folders);
    history_.Add(WizardFolderRole::Source, folders.source);
    history_.Add(WizardFolderRole::Destination, folders.destination);
}

WizardCheck WizardModel::CheckItems(int listed, int ticked) {
    // An empty list is reported first; otherwise it would show up as nothing being ticked.
    if (listed <= 0) return {WizardCheck::Kind::Warn, kNoItemsMessage};
    if (ticked <= 0) return {WizardCheck::Kind::Warn, kNothingTickedMessage};
    return {};
}

WizardCheck WizardModel::CheckDestination(const QString &folder) {
    if (folder.trimmed().isEmpty()) return {WizardCheck::Kind::Warn, kNoDestinationMessage};
    if (!FolderExists(folder))
        return {WizardCheck::Kind::AskToCreate, folder + QStringLiteral("が存在しません。フォルダを新規作成してもよろしいですか？")};
    return {};
}

QString WizardModel::CreateDestination(const QString &folder) {
    return CreateFolderPath(folder) ? QString() : kCannotCreateMessage;
}

void WizardModel::BeginRun() {
    breakRequested_ = false;
    // Without this reset, a run started after one that was broken off would stop at its first
    // item.
    stopped_ = false;
}

bool WizardModel::ShouldStop(const std::function<bool(const QString &question)> &ask) {
    // A confirmed break is final until BeginRun, so the user is not asked again.
    if (stopped_) return true;
    if (!breakRequested_) return false;
    if (ask(kBreakQuestion)) {
        stopped_ = true;
        return true;
    }
    breakRequested_ = false;
    return false;
}
