#pragma once

// The whole server over a real engine with the real message processor in front of it, and a
// few steps a client takes: handshake, login, logout.

#include "client_server_protocol/src/handshake_login_logout/HandshakeResponse.h"
#include "client_server_protocol/src/handshake_login_logout/LoginResponse.h"
#include "model/users_rooms/src/ClientType.h"
#include "model/users_rooms/src/UserStatus.h"
#include "server/tests/SessionsServerFixture.h"

#include <QSharedPointer>
#include <QString>

class NetworkMessageProcessor;

namespace handshake_login_test {

class LoginServerFixture : public sessions_test::SessionsServerFixture
{
protected:
    void SetUp() override;

    /// A local user with that password, stored as the server stores one.
    qint64 addUserWithPassword(const QString& userName, const QString& password,
        bool isAdmin = false, UserStatus status = UserStatus::Active);

    /// Sends a handshake of that version (listing the compression mark when asked) and waits
    /// for its answer.
    QSharedPointer<client_server_protocol::HandshakeResponse> handshake(
        const Client& client, int version = 21, bool isCompressionSupported = false);
    QSharedPointer<client_server_protocol::HandshakeResponse> handshake(
        TestProtocolClient& client, int version = 21, bool isCompressionSupported = false);
    /// Sends a login and waits for its answer (null when none came).
    QSharedPointer<client_server_protocol::LoginResponse> login(const Client& client,
        const QString& userName, const QString& password,
        ClientType clientType = ClientType::Windows, const QString& clientDeviceToken = QString());
    /// A connected client past its handshake.
    Client connectAndHandshake();
    /// A connected client past its handshake and a successful login.
    Client connectAndLogin(const QString& userName, const QString& password,
        ClientType clientType = ClientType::Windows, const QString& clientDeviceToken = QString());

    int nextRequestId() { return ++m_lastRequestId; }

    NetworkMessageProcessor* m_processor = nullptr;
    int m_lastRequestId = 1000;
};

} // namespace handshake_login_test
