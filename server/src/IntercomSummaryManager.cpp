/*
 * Two signals of the session pool drive this code. A changed session summary leads to a fresh
 * merge over the user's sessions and one event to the connections chosen by mutual rooms. A
 * session about to go has its summary emptied first, and that change comes back through the same
 * path.
 */
#include "server/src/IntercomSummaryManager.h"

#include "client_server_protocol/src/user_intercom/UserIntercomSummaryChangedEvent.h"
#include "server/src/ConnectionSelector.h"
#include "server/src/OrlimoServer.h"
#include "server/src/UserSession.h"
#include "server/src/UserSessionPool.h"

IntercomSummaryManager::IntercomSummaryManager(OrlimoServer* server)
    : QObject(server)
    , m_server(server)
{
    UserSessionPool* pool = m_server->userSessionPool();
    // Direct, so that the slot runs inside the pool's signal, while the session pointer is still
    // valid; a queued call could receive a session already destroyed.
    connect(pool, &UserSessionPool::userSessionIsAboutToBeDestroyed, this,
        &IntercomSummaryManager::onUserSessionIsAboutToBeDestroyed, Qt::DirectConnection);
    connect(pool, &UserSessionPool::userSessionUserIntercomSummaryChanged, this,
        &IntercomSummaryManager::onUserSessionUserIntercomSummaryChanged, Qt::DirectConnection);
}

UserIntercomSummary IntercomSummaryManager::userIntercomSummaryByUserId(qint64 userId) const
{
    return mergedUserIntercomSummary(*m_server->userSessionPool(), userId);
}

UserIntercomSummary IntercomSummaryManager::mergedUserIntercomSummary(
    const UserSessionPool& userSessionPool, qint64 userId)
{
    // Sets, so a room held by two sessions counts once and stays in the result until the last of
    // them drops it: {1, 2} and {2, 3} give {1, 2, 3}, and still {1, 2, 3} after the first session
    // leaves room 2.
    FlatSet<qint64> receiveAudio;
    FlatSet<qint64> streamAudio;
    FlatSet<qint64> receiveCamera;
    FlatSet<qint64> streamCamera;
    const QList<UserSession*> sessions = userSessionPool.userSessionsByUserId(userId);
    for (const UserSession* session : sessions) {
        const UserIntercomSummary& summary = session->userIntercomSummary();
        receiveAudio.unite(summary.roomIdsToReceiveAudioFrom());
        streamAudio.unite(summary.roomIdsToStreamAudioTo());
        receiveCamera.unite(summary.roomIdsToReceiveCameraFrom());
        streamCamera.unite(summary.roomIdsToStreamCameraTo());
    }
    return UserIntercomSummary(userId, receiveAudio, streamAudio, receiveCamera, streamCamera);
}

void IntercomSummaryManager::onUserSessionIsAboutToBeDestroyed(UserSession* userSession)
{
    // The session reports the change only if it had rooms, and that report (through the pool)
    // is what announces the end of its participation.
    userSession->setUserIntercomSummary(UserIntercomSummary(userSession->userId(), {}, {}, {}, {}));
}

void IntercomSummaryManager::onUserSessionUserIntercomSummaryChanged(UserSession* userSession)
{
    sendIntercomSummaryChangedEventToAllUsersWithMutualRooms(userSession->userId());
}

void IntercomSummaryManager::sendIntercomSummaryChangedEventToAllUsersWithMutualRooms(qint64 userId)
{
    // Merged anew from the sessions, so the event carries the user's whole state and not just the
    // session that changed.
    const UserIntercomSummary summary = userIntercomSummaryByUserId(userId);
    const TcpConnectionList connections
        = ConnectionSelector(m_server).connectionsByMutualRooms(userId);
    connections.sendToAll(client_server_protocol::UserIntercomSummaryChangedEvent(summary));
}
