/*
 * One application object and one listening server live for the whole process, while each input
 * gets its own client and peer socket, reader and owner object. The client writes all the bytes
 * and disconnects; the loop then pumps events on the same thread, so the reader takes in the bytes
 * and announces its requests. A request is inspected when announced and again whenever its body
 * signals readyRead. A failed check aborts the process, which is how the fuzzer learns of it.
 */
#pragma once

// Drives the request reader with one input over a fresh loopback connection and checks what
// every announced request promises its handler.
#include "http_server_core/src/HttpMultipartPartDevice.h"
#include "http_server_core/src/HttpRequest.h"
#include "http_server_core/src/HttpRequestBody.h"
#include "http_server_core/src/impl/HttpRequestStreamReader.h"

#include <QCoreApplication>
#include <QHostAddress>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>

#include <cstdlib>
#include <memory>

namespace http_fuzz {

inline void check(bool condition)
{
    if (!condition) {
        std::abort();
    }
}

inline void discardMessages(QtMsgType, const QMessageLogContext&, const QString&) { }

inline QTcpServer* server()
{
    // QCoreApplication keeps references to argc and argv, so they must live as long as it does.
    static int argc = 1;
    static char name[] = "http_fuzzer";
    static char* argv[] = { name, nullptr };
    static QCoreApplication* app = [] {
        qInstallMessageHandler(discardMessages);
        return new QCoreApplication(argc, argv);
    }();
    static QTcpServer* listening = [] {
        auto* s = new QTcpServer(app);
        // Port 0 lets the system pick a free port, so several fuzzing processes can run side by
        // side.
        check(s->listen(QHostAddress::LocalHost, 0));
        return s;
    }();
    return listening;
}

inline void inspect(HttpRequest* request)
{
    HttpRequestBody* body = request->body();
    check(body != nullptr);
    // A body still arriving is skipped here; the readyRead connection made in runConnection
    // inspects it later.
    if (!body->isReadyRead()) {
        return;
    }
    (void)request->toString();
    // Part indices are tried in order until one yields no device; the bound ends the loop
    // regardless.
    for (int i = 0; i < 1100; ++i) {
        std::unique_ptr<HttpMultipartPartDevice> device(body->multipartDevice(i));
        if (!device) {
            break;
        }
        check(device->open(QIODevice::ReadOnly));
        (void)device->readAll();
        (void)device->params().toString();
    }
}

inline void runConnection(const QByteArray& bytes)
{
    QTcpServer* listening = server();
    QTcpSocket client;
    client.connectToHost(QHostAddress::LocalHost, listening->serverPort());
    check(listening->waitForNewConnection(5000));
    std::unique_ptr<QTcpSocket> peer(listening->nextPendingConnection());
    // The server parents the sockets it hands out, so this leaves the unique_ptr as the sole
    // owner.
    peer->setParent(nullptr);
    check(client.waitForConnected(5000));

    QObject owner;
    auto* reader = new http_server_core_impl::HttpRequestStreamReader(peer.get(), &owner);
    QObject::connect(reader, &http_server_core_impl::HttpRequestStreamReader::httpRequestReady,
        &owner, [&owner](HttpRequest* request) {
            request->setParent(&owner);
            inspect(request);
            // The request may be destroyed before the owner that scopes this connection; the guard
            // then turns null.
            QPointer<HttpRequest> guard(request);
            QObject::connect(request->body(), &HttpRequestBody::readyRead, &owner, [guard]() {
                if (guard) {
                    inspect(guard.data());
                }
            });
        });

    client.write(bytes);
    while (client.bytesToWrite() > 0) {
        check(client.waitForBytesWritten(5000));
    }
    client.disconnectFromHost();
    // Until the peer has seen the end of the stream and the reader has nothing left to do.
    for (int turn = 0; turn < 100000; ++turn) {
        const bool more = peer->waitForReadyRead(20);
        QCoreApplication::processEvents();
        // A quiet 20 ms is not enough to stop: the peer must also have left the connected state,
        // or late bytes would be missed.
        if (!more && peer->state() != QAbstractSocket::ConnectedState) {
            break;
        }
    }
    QCoreApplication::processEvents();
    delete reader;
    // Processing events outside a running event loop leaves deleteLater objects alive, so they are
    // flushed here and do not pile up across inputs.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace http_fuzz
