#include "network_message_processor/handshake_login/src/impl/login/LoginRequestHandler.h"

#include "client_server_protocol/src/UdpCryptKeyChangedEvent.h"
#include "engine/src/Engine.h"
#include "engine/src/PasswordWorkPool.h"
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

template <typename Step> void LoginRequestHandler::finishOnFault(Step step)
{
    try {
        step();
    } catch (...) {
        m_isAnswered = true;
        setAwaitingCheck(false);
        // Still holding its connection: not answered yet.
        if (isHoldingConnection()) {
            finalize(new LoginResponse(LoginViaLocalDatabaseRoutine::errorResponse(
                m_request, LoginResponseStatus::UnknownError, server())));
        }
        LoginAdmission::instance(server())->finish(this);
        throw;
    }
}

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
    finishOnFault([this] {
        if (TcpConnection* connection = findRequesterConnection()) {
            m_peerAddress = connection->peerAddress();
        }
        LoginAdmission::instance(server())->admit(this);
    });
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
    finishOnFault([this] { startLoginRoutine(); });
}

void LoginRequestHandler::setAwaitingCheck(bool isAwaiting)
{
    if (TcpConnection* connection = findRequesterConnection()) {
        connection->setAwaitingAnswer(isAwaiting);
    }
}

void LoginRequestHandler::startLoginRoutine()
{
    // While its password is checked, however long the pool's queue, the client waits for the
    // server's own work and is no silent connection that a bound before login may close for a
    // newcomer. The waits that the admission and the throttle impose on failures are not such
    // work: a guesser held there stays as silent as it is.
    setAwaitingCheck(true);
    // One address's pile of checks does not hold up another's, and a throttled address's pile
    // takes few threads.
    const PasswordWorkPool::Lane lane = LoginAdmission::instance(server())->passwordWorkLane(this);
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
    setAwaitingCheck(false);
    finishOnFault([&] {
        const qint64 hold
            = LoginAdmission::instance(server())->recordOutcome(this, response.status());
        if (hold <= 0) {
            answer(response, userSession);
            return;
        }
        answerFailureAfter(response, hold);
    });
}

void LoginRequestHandler::answerUnchecked(LoginResponseStatus status, qint64 holdMillis)
{
    m_isAnswered = true;
    finishOnFault([&] {
        answerFailureAfter(
            LoginViaLocalDatabaseRoutine::errorResponse(m_request, status, server()), holdMillis);
    });
}

void LoginRequestHandler::answerFailureAfter(const LoginResponse& response, qint64 holdMillis)
{
    if (holdMillis <= 0) {
        answer(response, nullptr);
        return;
    }
    // A failure from a throttled address: the guesser hears of it no sooner than the hold after
    // his attempt came. Gone with the handler, should its connection close meanwhile.
    QTimer::singleShot(int(holdMillis), Qt::PreciseTimer, this,
        [this, response] { finishOnFault([&] { answer(response, nullptr); }); });
}

void LoginRequestHandler::answer(const LoginResponse& response, UserSession* userSession)
{
    finalize(new LoginResponse(response));
    bindConnection(userSession);
    LoginAdmission::instance(server())->finish(this);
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
