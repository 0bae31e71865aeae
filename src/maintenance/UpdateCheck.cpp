/*
 * Carries one version check from its settings to a verdict: Start hands the address to a fetcher,
 * fetched compares the version in the saved copy with the running one, and ActionFor turns the
 * outcome into what a caller shows. An object serves a single check. Its outcome, latest version
 * and failure text are set before finished() goes out, so receivers can read them at once.
 */
#include "maintenance/UpdateCheck.h"

#include "data/ProgramVersion.h"
#include "maintenance/VersionNumber.h"

#include <QEventLoop>

#include <utility>

UpdateCheck::UpdateCheck(Request request, QObject *parent) : QObject(parent), request_(std::move(request)) {}

QString UpdateCheck::RunningVersionText() { return VersionNumber::Text(ProgramVersion::Running()); }

VersionFile UpdateCheck::versionFile() const {
    return VersionFile(VersionFile::LocalCopyPath(request_.appFolder), request_.settings.productId);
}

void UpdateCheck::Start() {
    if (fetcher_ || done_) return;
    if (!request_.settings.enabled()) {
        failure_ = QStringLiteral("確認先のアドレス（DefStyle.ini の [VerCheck] BaseUrl）が設定されていません。");
        // Queued, so finished() comes after Start has returned: Run still sees done_ false, enters
        // its loop and is released by the signal.
        QMetaObject::invokeMethod(this, [this] {
            done_ = true;
            emit finished();
        }, Qt::QueuedConnection);
        return;
    }
    fetcher_ = new VersionFileFetcher(request_.settings.versionFileUrl(), VersionFile::LocalCopyPath(request_.appFolder),
                                      request_.timeLimitMs, this);
    connect(fetcher_, &VersionFileFetcher::finished, this, &UpdateCheck::fetched);
    fetcher_->Start();
}

UpdateCheck::Outcome UpdateCheck::Run() {
    QEventLoop loop;
    connect(this, &UpdateCheck::finished, &loop, &QEventLoop::quit);
    Start();
    if (!done_) loop.exec();
    return outcome_;
}

void UpdateCheck::fetched(bool succeeded) {
    if (!succeeded) {
        outcome_ = Outcome::FetchFailed;
        failure_ = fetcher_->failure();
    } else {
        // The fetcher writes the local copy before it reports success, so this reads the text just
        // received.
        latest_ = versionFile().LatestVersion(mode()).trimmed();
        outcome_ = IsNewer(request_.runningVersion, latest_) ? Outcome::Newer : Outcome::UpToDate;
    }
    done_ = true;
    emit finished();
}

bool UpdateCheck::IsNewer(const QString &running, const QString &latest) {
    const auto mine = VersionNumber::Parse(running);
    const auto theirs = VersionNumber::Parse(latest);
    return mine && theirs && *mine < *theirs;
}

UpdateCheck::Action UpdateCheck::ActionFor(Outcome outcome, bool atStartup, const QString &exeOpen) {
    if (atStartup) {
        // An empty or non-numeric setting converts to 0 and suppresses nothing.
        const bool suppressed = exeOpen.trimmed().toInt() == 1;
        return outcome == Outcome::Newer && !suppressed ? Action::ShowWindow : Action::Nothing;
    }
    switch (outcome) {
    case Outcome::Newer: return Action::ShowWindow;
    case Outcome::UpToDate: return Action::ShowUpToDateMessage;
    // A check that was never made is shown like a failed one.
    case Outcome::NotChecked:
    case Outcome::FetchFailed: break;
    }
    return Action::ShowFailureMessage;
}
