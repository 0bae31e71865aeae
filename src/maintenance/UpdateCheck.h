#pragma once

#include "maintenance/UpdateCheckSettings.h"
#include "maintenance/VersionFile.h"
#include "maintenance/VersionFileFetcher.h"

#include <QObject>
#include <QString>

// Asks the maker's server whether a newer version exists: fetches the version file into the
// local copy, then compares its latest version with the running one. A check at start-up
// (mode 0) and one on demand read different keys of the file.
class UpdateCheck : public QObject {
    Q_OBJECT
public:
    enum class Outcome { NotChecked, FetchFailed, UpToDate, Newer };
    // What the program shows for an outcome.
    enum class Action { Nothing, ShowWindow, ShowFailureMessage, ShowUpToDateMessage };

    struct Request {
        UpdateCheckSettings settings;
        QString appFolder;  // holds the local copy
        bool atStartup = false;
        QString runningVersion = RunningVersionText();
        int timeLimitMs = VersionFileFetcher::kDefaultTimeLimitMs;
    };

    explicit UpdateCheck(Request request, QObject *parent = nullptr);

    // Starts the check; finished() follows. Without a base address nothing is asked and the
    // outcome is NotChecked.
    void Start();
    // Start, then wait in a local event loop.
    Outcome Run();

    Outcome outcome() const { return outcome_; }
    QString latestVersion() const { return latest_; }
    QString failure() const { return failure_; }
    int mode() const { return request_.atStartup ? 0 : 1; }
    VersionFile versionFile() const;
    const UpdateCheckSettings &settings() const { return request_.settings; }

    // At start-up a newer version shows the window unless the user ticked "起動時に最新バージョン
    // 情報を表示しない" (exeOpen "1"); everything else stays silent there. On demand every outcome
    // is shown.
    static Action ActionFor(Outcome outcome, bool atStartup, const QString &exeOpen);
    // Newer only when both texts are versions and the server's follows the running one.
    static bool IsNewer(const QString &running, const QString &latest);
    static QString RunningVersionText();

    static inline const QString kFailureMessage = QStringLiteral("確認がとれませんでした。\nしばらくして、再度確認をしてください。\n");
    static inline const QString kUpToDateMessage = QStringLiteral("現在のバージョンは最新です。");

signals:
    void finished();

private:
    void fetched(bool succeeded);

    Request request_;
    VersionFileFetcher *fetcher_ = nullptr;
    Outcome outcome_ = Outcome::NotChecked;
    QString latest_;
    QString failure_;
    bool done_ = false;
};
