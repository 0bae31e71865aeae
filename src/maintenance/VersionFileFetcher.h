#pragma once

#include <QByteArray>
#include <QNetworkAccessManager>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <QUrl>

class QNetworkReply;

// Downloads the version file and keeps it as the local copy. The answer is untrusted: more than
// kMaxBytes stops the reading and counts as a failure, and so does no whole answer within the
// time limit. The local copy is replaced only by a complete answer with a 2xx status, so a failed
// fetch never leaves less than an earlier one did.
class VersionFileFetcher : public QObject {
    Q_OBJECT
public:
    static constexpr qint64 kMaxBytes = 1000000;
    static constexpr int kDefaultTimeLimitMs = 10000;

    VersionFileFetcher(QUrl url, QString localCopyPath, int timeLimitMs = kDefaultTimeLimitMs, QObject *parent = nullptr);

    // Starts the request; finished() follows, also when it fails at once.
    void Start();
    // Start, then wait for the answer in a local event loop; true on success.
    bool Run();

    bool isDone() const { return done_; }
    bool succeeded() const { return succeeded_; }
    // Why the fetch failed, for the command line.
    QString failure() const { return failure_; }

signals:
    void finished(bool succeeded);

private:
    void readAvailable();
    void replyFinished();
    void finish(bool succeeded, const QString &failure);

    QUrl url_;
    QString localCopyPath_;
    int timeLimitMs_;
    QNetworkAccessManager network_;
    QPointer<QNetworkReply> reply_;
    QTimer deadline_;
    QByteArray body_;
    bool started_ = false;
    bool done_ = false;
    bool succeeded_ = false;
    QString failure_;
};
