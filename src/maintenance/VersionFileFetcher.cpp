#include "maintenance/VersionFileFetcher.h"

#include "foundation/DurableFiles.h"

#include <QEventLoop>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSaveFile>

#include <utility>

VersionFileFetcher::VersionFileFetcher(QUrl url, QString localCopyPath, int timeLimitMs, QObject *parent)
    : QObject(parent), url_(std::move(url)), localCopyPath_(std::move(localCopyPath)), timeLimitMs_(timeLimitMs) {
    // The office's proxy settings are not ours to follow: the check goes straight to the server.
    network_.setProxy(QNetworkProxy::NoProxy);
    deadline_.setSingleShot(true);
    connect(&deadline_, &QTimer::timeout, this, [this] {
        finish(false, QStringLiteral("%1 ms 以内に応答がありませんでした。").arg(timeLimitMs_));
    });
}

void VersionFileFetcher::Start() {
    if (started_) return;
    started_ = true;
    const QString scheme = url_.scheme().toLower();
    if (!url_.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https"))) {
        // Reported from the event loop, so that a caller connects to finished() first.
        QMetaObject::invokeMethod(this, [this] { finish(false, QStringLiteral("確認先のアドレスが http でも https でもありません。")); }, Qt::QueuedConnection);
        return;
    }
    QNetworkRequest request(url_);
    request.setHeader(QNetworkRequest::UserAgentHeader, QStringLiteral("GetVerFile"));
    // An answer from a cache could hide a newly published version, so none is read or kept.
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    reply_ = network_.get(request);
    connect(reply_, &QNetworkReply::readyRead, this, &VersionFileFetcher::readAvailable);
    connect(reply_, &QNetworkReply::finished, this, &VersionFileFetcher::replyFinished);
    // Runs over the whole transfer and is not restarted by arriving data, so a slow trickle is cut
    // off too.
    deadline_.start(timeLimitMs_);
}

bool VersionFileFetcher::Run() {
    QEventLoop loop;
    connect(this, &VersionFileFetcher::finished, &loop, &QEventLoop::quit);
    Start();
    // A refused address is reported by a queued call, so done_ is still false here and the loop
    // receives the signal.
    if (!done_) loop.exec();
    return succeeded_;
}

// Runs on readyRead and once more from replyFinished. With 999,990 bytes held it reads at most 11
// more: a body of 1,000,000 passes, 1,000,001 fails.
void VersionFileFetcher::readAvailable() {
    if (done_ || !reply_) return;
    // One byte past the limit is enough to know the answer is too long.
    body_ += reply_->read(kMaxBytes + 1 - body_.size());
    if (body_.size() > kMaxBytes)
        finish(false, QStringLiteral("応答が %1 バイトを超えています。").arg(kMaxBytes));
}

void VersionFileFetcher::replyFinished() {
    if (done_ || !reply_) return;
    if (reply_->error() != QNetworkReply::NoError) {
        finish(false, reply_->errorString());
        return;
    }
    const int status = reply_->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (status < 200 || status > 299) {
        finish(false, QStringLiteral("HTTP %1").arg(status));
        return;
    }
    readAvailable();
    if (done_) return;
    QSaveFile copy(localCopyPath_);
    if (!copy.open(QIODevice::WriteOnly) || copy.write(body_) != body_.size() || !DurableFiles::Commit(copy)) {
        finish(false, localCopyPath_ + QStringLiteral(": 書き込めません。"));
        return;
    }
    finish(true, QString());
}

void VersionFileFetcher::finish(bool succeeded, const QString &failure) {
    if (done_) return;
    done_ = true;
    succeeded_ = succeeded;
    failure_ = failure;
    deadline_.stop();
    if (reply_) {
        // abort() emits the reply's finished() itself, so the connections are cut first. The
        // deletion is deferred because this may be running inside one of the reply's signals.
        reply_->disconnect(this);
        reply_->abort();
        reply_->deleteLater();
    }
    emit finished(succeeded);
}
