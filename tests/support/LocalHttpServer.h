#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QTcpServer>

// An HTTP server on 127.0.0.1 (a free port) that gives every request one prepared answer, or
// none at all; the update check's tests reach no other network.
class LocalHttpServer {
public:
    LocalHttpServer();

    void answer(int status, const QByteArray &body);
    // Takes the request and keeps the connection open without a word.
    void neverAnswer();

    // "http://127.0.0.1:PORT/"
    QString baseUrl() const;
    // The requests' header blocks, in arrival order.
    const QList<QByteArray> &requests() const { return requests_; }

    // A base address on 127.0.0.1 where nothing listens (the port was just freed).
    static QString ClosedBaseUrl();

private:
    QTcpServer server_;
    int status_ = 200;
    QByteArray body_;
    bool silent_ = false;
    QList<QByteArray> requests_;
};
