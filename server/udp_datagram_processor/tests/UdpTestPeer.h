#pragma once

#include "server/udp_datagram_processor/tests/UdpTestClient.h"
#include "test_support/src/WaitUntil.h"

#include <QHostAddress>
#include <QList>
#include <QNetworkDatagram>
#include <QNetworkProxy>
#include <QUdpSocket>

#include <gtest/gtest.h>

namespace udp_test {

/// A client's UDP socket on 127.0.0.1 with its session: sends datagrams to the relay and keeps
/// what arrives, opened with the session's key.
class UdpTestPeer
{
public:
    explicit UdpTestPeer(const UdpSessionCredentials& credentials)
        : m_credentials(credentials)
    {
        m_socket.setProxy(QNetworkProxy::NoProxy);
        EXPECT_TRUE(m_socket.bind(QHostAddress::LocalHost, 0));
        QObject::connect(&m_socket, &QUdpSocket::readyRead, [this] {
            while (m_socket.hasPendingDatagrams()) {
                m_datagrams.append(m_socket.receiveDatagram());
            }
        });
    }

    UdpSessionCredentials& credentials() { return m_credentials; }
    quint16 port() const { return m_socket.localPort(); }

    void sendRaw(const QByteArray& bytes, quint16 relayPort)
    {
        m_socket.writeDatagram(bytes, QHostAddress::LocalHost, relayPort);
    }
    void send(const client_server_protocol::NetworkMessage& message, quint16 relayPort)
    {
        sendRaw(sealDatagram(m_credentials, message), relayPort);
    }

    /// Waits until at least `count` datagrams have arrived (none when the wait runs out).
    bool waitForDatagrams(int count, int timeoutMs = 5000)
    {
        return test_support::waitUntil([&] { return m_datagrams.size() >= count; }, timeoutMs);
    }
    const QList<QNetworkDatagram>& datagrams() const { return m_datagrams; }

    /// The i-th datagram received, opened with the current key; its message must be of type T.
    template <typename T> const T* message(int i, QByteArray* innerUserSessionId = nullptr)
    {
        if (i >= m_datagrams.size()) {
            return nullptr;
        }
        m_opened.append(openDatagram(m_datagrams.at(i).data(), m_credentials.m_udpCryptKey));
        if (innerUserSessionId) {
            *innerUserSessionId = m_opened.constLast().m_userSessionId;
        }
        return dynamic_cast<const T*>(m_opened.constLast().m_message.get());
    }

private:
    UdpSessionCredentials m_credentials;
    QUdpSocket m_socket;
    QList<QNetworkDatagram> m_datagrams;
    QList<OpenedDatagram> m_opened;
};

} // namespace udp_test
