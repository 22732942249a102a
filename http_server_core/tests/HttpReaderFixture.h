#pragma once

#include "http_server_core/src/HttpRequest.h"
#include "http_server_core/src/HttpRequestBody.h"
#include "http_server_core/src/impl/HttpRequestStreamReader.h"
#include "test_support/src/WaitUntil.h"

#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

/// A request reader on the server side of a real loopback connection; the test writes the
/// client's bytes and adopts every announced request the way a connection handler does.
class HttpReaderFixture : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_server.listen(QHostAddress::LocalHost, 0));
        m_client.connectToHost(QHostAddress::LocalHost, m_server.serverPort());
        ASSERT_TRUE(test_support::waitUntil([this]() { return m_server.hasPendingConnections(); }));
        m_serverSocket.reset(m_server.nextPendingConnection());
        m_serverSocket->setParent(nullptr);
        ASSERT_TRUE(test_support::waitUntil(
            [this]() { return m_client.state() == QAbstractSocket::ConnectedState; }));
        m_reader = std::make_unique<http_server_core_impl::HttpRequestStreamReader>(
            m_serverSocket.get(), nullptr);
        QObject::connect(m_reader.get(),
            &http_server_core_impl::HttpRequestStreamReader::httpRequestReady, &m_owner,
            [this](HttpRequest* request) {
                request->setParent(&m_owner);
                m_requests.emplace_back(request);
                QObject::connect(request->body(), &HttpRequestBody::readyRead, &m_owner,
                    [this]() { ++m_bodiesReady; });
                if (request->body()->isReadyRead()) {
                    ++m_bodiesReadyAtAnnounce;
                }
            });
        QObject::connect(m_reader.get(), &http_server_core_impl::HttpRequestStreamReader::error,
            &m_owner, [this]() { ++m_errors; });
        // After the reader's own: counts the reads it made.
        QObject::connect(
            m_serverSocket.get(), &QTcpSocket::readyRead, &m_owner, [this]() { ++m_serverReads; });
    }

    void TearDown() override
    {
        m_reader.reset();
        m_client.abort();
    }

    void send(const QByteArray& bytes)
    {
        m_client.write(bytes);
        m_client.flush();
    }

    /// Sends the bytes one at a time, letting the server read after each.
    void sendByteByByte(const QByteArray& bytes)
    {
        for (const char c : bytes) {
            const int before = m_serverReads;
            send(QByteArray(1, c));
            test_support::waitUntil(
                [this, before]() { return m_serverReads != before || m_errors > 0; }, 50);
        }
    }

    bool waitForRequests(size_t count)
    {
        return test_support::waitUntil([this, count]() {
            return m_requests.size() >= count || m_errors > 0;
        }) && m_requests.size() >= count;
    }
    bool waitForError()
    {
        return test_support::waitUntil([this]() { return m_errors > 0; });
    }
    /// Lets the event loop run a few turns, for assertions that nothing more happens.
    void settle()
    {
        test_support::waitUntil([]() { return false; }, 100);
    }

    HttpRequest* request(size_t index) const { return m_requests.at(index).data(); }

    QTcpServer m_server;
    QTcpSocket m_client;
    std::unique_ptr<QTcpSocket> m_serverSocket;
    std::unique_ptr<http_server_core_impl::HttpRequestStreamReader> m_reader;
    QObject m_owner;
    std::vector<QPointer<HttpRequest>> m_requests;
    int m_errors = 0;
    int m_serverReads = 0;
    int m_bodiesReady = 0;
    int m_bodiesReadyAtAnnounce = 0;
};
