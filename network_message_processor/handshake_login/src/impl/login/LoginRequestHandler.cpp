#include "network_message_processor/handshake_login/src/impl/login/LoginRequestHandler.h"

#include "client_server_protocol/src/UdpCryptKeyChangedEvent.h"
#include "engine/src/Engine.h"
#include "engine/src/ServerPropertyEngine.h"
#include "engine/src/UserEngine.h"
#include "model/permissions_options/src/DirectoryServerOptions.h"
#include "model/users_rooms/src/User.h"
#include "model/users_rooms/src/UserProperties.h"
#include "network_message_processor/handshake_login/src/impl/login/LoginAdmission.h"
#include "network_message_processor/handshake_login/src/impl/login/LoginThrottle.h"
#include "network_message_processor/handshake_login/src/impl/login/LoginViaDirectoryServerRoutine.h"
#include "network_message_processor/handshake_login/src/impl/login/LoginViaLocalDatabaseRoutine.h"
#include "server/src/OrlimoServer.h"
#include "server/src/UserSession.h"
#include "server/tcp_connection/src/TcpConnection.h"
#include "server/tcp_connection/src/TcpConnectionList.h"
#include "server/tcp_connection/src/TcpConnectionPool.h"

#include <QTimer>

namespace network_message_processor_impl {

using namespace client_server_protocol;

LoginRequestHandler::LoginRequestHandler(const LoginRequest& request)
    : m_request(request)
{
    setHoldsConnection();
}

void LoginRequestHandler::startAndDeleteLater()
{
    QTimer::singleShot(0, this, &LoginRequestHandler::askForAdmission);
}

void LoginRequestHandler::askForAdmission()
{
    if (TcpConnection* connection = findRequesterConnection()) {
        m_peerAddress = connection->peerAddress();
    }
    LoginAdmission::instance(server())->admit(this);
}

bool LoginRequestHandler::isDirectoryLogin(Engine* engine, const QString& userName)
{
    if (!engine->serverPropertyEngine()->directoryServerOptions().isDirectoryServerEnabled()) {
        return false;
    }
    User user = engine->userEngine()->findUserByUserName(userName);
    // Directory users are stored under the lower-cased name. A local account that only differs
    // in case must not be taken over by a directory entry of that name: it stays local, where
    // the name as given finds no user.
    if (user.isNull()) {
        user = engine->userEngine()->findUserByUserName(userName.toLower());
    }
    return user.isNull() || user.properties().isUserFromDirectoryServer();
}

void LoginRequestHandler::doStartLoginRoutine()
{
    // One address's pile of checks does not hold up another's.
    const QByteArray lane = LoginThrottle::addressKey(m_peerAddress);
    if (isDirectoryLogin(server()->engine(), m_request.userName())) {
        auto* routine = new LoginViaDirectoryServerRoutine(m_request, server());
        routine->setParent(this);
        routine->setPasswordWorkLane(lane);
        connect(routine, &LoginViaDirectoryServerRoutine::done, this,
            &LoginRequestHandler::onLoginRoutineDone);
        routine->startAndDeleteLater();
    } else {
        auto* routine = new LoginViaLocalDatabaseRoutine(m_request, server());
        routine->setParent(this);
        routine->setPasswordWorkLane(lane);
        connect(routine, &LoginViaLocalDatabaseRoutine::done, this,
            &LoginRequestHandler::onLoginRoutineDone);
        routine->startAndDeleteLater();
    }
}

void LoginRequestHandler::onLoginRoutineDone(
    const LoginResponse& response, UserSession* userSession)
{
    if (m_isAnswered) {
        return;
    }
    m_isAnswered = true;
    LoginAdmission* admission = LoginAdmission::instance(server());
    admission->recordOutcome(this, response.status());
    finalize(new LoginResponse(response));
    bindConnection(userSession);
    admission->finish(this);
}

void LoginRequestHandler::bindConnection(UserSession* userSession)
{
    if (!userSession || connectionId().isEmpty()) {
        return;
    }
    TcpConnection* connection = findRequesterConnection();
    if (connection) {
        connection->setUserSessionId(userSession->userSessionId());
        if (!userSession->udpCryptKey().isEmpty()) {
            connection->sendToClient(UdpCryptKeyChangedEvent(userSession->udpCryptKey()));
        }
    }
    // A binary client's session lives as long as a connection carries it. One that no
    // connection took (the client went meanwhile, or its connection already carries another
    // session) would otherwise stay for good, one more at every such login.
    if (server()
            ->tcpConnectionPool()
            ->connectionsByUserSessionId(userSession->userSessionId())
            .isEmpty()) {
        userSession->onLastTcpConnectionForThisSessionIsAboutToBeDestroyed();
    }
}

} // namespace network_message_processor_impl
