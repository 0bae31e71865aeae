/*
 * Serves HTTP on the loopback interface from the event loop of the thread that created it, so
 * replies go out only while that loop runs. Bytes gather per connection until the blank line after
 * the headers, are recorded, and then get the status and body set at that moment.
 */
#include "support/LocalHttpServer.h"

#include <QTcpSocket>

#include <memory>

LocalHttpServer::LocalHttpServer() {
    // Port 0 lets the system pick a free port, which baseUrl reads back.
    server_.listen(QHostAddress::LocalHost, 0);
    QObject::connect(&server_, &QTcpServer::newConnection, &server_, [this] {
        while (QTcpSocket *socket = server_.nextPendingConnection()) {
            QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            // Headers can arrive in several pieces, so the buffer must outlive a single readyRead
            // call.
            auto received = std::make_shared<QByteArray>();
            QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket, received] {
                *received += socket->readAll();
                if (!received->contains("\r\n\r\n")) return;
                requests_.append(*received);
                received->clear();
                if (silent_) return;
                socket->write("HTTP/1.1 " + QByteArray::number(status_) + " Answer\r\nContent-Type: text/plain\r\n"
                              "Content-Length: " + QByteArray::number(body_.size()) + "\r\nConnection: close\r\n\r\n");
                socket->write(body_);
                socket->disconnectFromHost();
            });
        }
    });
}

void LocalHttpServer::answer(int status, const QByteArray &body) {
    status_ = status;
    body_ = body;
    silent_ = false;
}

void LocalHttpServer::neverAnswer() { silent_ = true; }

QString LocalHttpServer::baseUrl() const { return QStringLiteral("http://127.0.0.1:%1/").arg(server_.serverPort()); }

QString LocalHttpServer::ClosedBaseUrl() {
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    const quint16 port = probe.serverPort();
    probe.close();
    return QStringLiteral("http://127.0.0.1:%1/").arg(port);
}
