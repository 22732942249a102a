/*
 * Translates signals of the session pool and the engine into calls on the UDP relay. Session
 * changes pass through one by one, keyed by the session id and carrying only the values the relay
 * needs. Membership changes are gathered instead: the first one schedules a feed with the commit
 * gate, later ones join it, and the feed reads the whole set from the engine when it runs.
 */
#include "server/src/UdpDatagramProcessorHandler.h"

#include "engine/src/Engine.h"
#include "engine/src/EngineEvent.h"
#include "engine/src/UserToRoomRelationEngine.h"
#include "foundation/commit_gate/src/CommitGate.h"
#include "model/users_rooms/src/UserToRoomRelationSet.h"
#include "server/src/OrlimoServer.h"
#include "server/src/UserSession.h"
#include "server/src/UserSessionPool.h"
#include "server/udp_datagram_processor/src/UdpDatagramProcessor.h"

#include <QPointer>

UdpDatagramProcessorHandler::UdpDatagramProcessorHandler(
    UdpDatagramProcessor* processor, OrlimoServer* server)
    : QObject(server)
    , m_udpDatagramProcessor(processor)
    , m_server(server)
{
    // The engine events only tell of later changes, so the starting set has to be handed over
    // here.
    sendAllUserToRoomRelations();
    UserSessionPool* pool = server->userSessionPool();
    connect(pool, &UserSessionPool::userSessionCreated, this,
        &UdpDatagramProcessorHandler::onUserSessionCreated);
    connect(pool, &UserSessionPool::userSessionIsAboutToBeDestroyed, this,
        &UdpDatagramProcessorHandler::onUserSessionIsAboutToBeDestroyed);
    connect(pool, &UserSessionPool::userSessionUserIntercomSummaryChanged, this,
        &UdpDatagramProcessorHandler::onUserSessionUserIntercomSummaryChanged);
    connect(pool, &UserSessionPool::userSessionDiagnosticSettingsChanged, this,
        &UdpDatagramProcessorHandler::onUserSessionDiagnosticSettingsChanged);
    connect(pool, &UserSessionPool::userSessionUdpCryptKeyChanged, this,
        &UdpDatagramProcessorHandler::onUserSessionUdpCryptKeyChanged);
    connect(
        server->engine(), &Engine::engineEvent, this, &UdpDatagramProcessorHandler::onEngineEvent);
}

void UdpDatagramProcessorHandler::onUserSessionCreated(UserSession* userSession)
{
    // The UDP key is not part of this call. A new session has none yet; it follows through the key
    // signal on a later turn of the event loop.
    m_udpDatagramProcessor->onUserSessionCreated(
        userSession->userId(), userSession->userSessionId(), userSession->userSessionIdHash());
}

void UdpDatagramProcessorHandler::onUserSessionIsAboutToBeDestroyed(UserSession* userSession)
{
    // The session emits this at the start of its destructor, so its id can still be read here.
    m_udpDatagramProcessor->onUserSessionIsAboutToBeDestroyed(userSession->userSessionId());
}

void UdpDatagramProcessorHandler::onUserSessionUserIntercomSummaryChanged(UserSession* userSession)
{
    // Also runs when the session loses its last connection, if its summary was not empty already:
    // the session then sets an empty one, which replaces the old one here.
    m_udpDatagramProcessor->onUserSessionUserIntercomSummaryChanged(
        userSession->userSessionId(), userSession->userIntercomSummary());
}

void UdpDatagramProcessorHandler::onUserSessionDiagnosticSettingsChanged(UserSession* userSession)
{
    // The signal fires for a change of any diagnostic setting, so the relay can be told the same
    // switch value twice in a row.
    m_udpDatagramProcessor->onUserSessionIsVoiceEchoEnabledChanged(userSession->userSessionId(),
        userSession->userSessionDiagnosticSettings().isVoiceEchoEnabled());
}

void UdpDatagramProcessorHandler::onUserSessionUdpCryptKeyChanged(UserSession* userSession)
{
    // Comes with each renewal, and the key may be empty if its generation failed.
    m_udpDatagramProcessor->onUserSessionUdpCryptKeyChanged(
        userSession->userSessionId(), userSession->udpCryptKey());
}

void UdpDatagramProcessorHandler::onEngineEvent(const EngineEvent& event)
{
    switch (event.type().value()) {
    case EngineEventType::UserToRoomRelationCreated:
    case EngineEventType::UserToRoomRelationUpdated:
    case EngineEventType::UserToRoomRelationDeleted:
        // While a feed is pending, further changes need nothing: the feed reads the set when it
        // runs, not now. Ten changes before it runs cause one feed.
        if (!m_isMembershipFeedPending) {
            m_isMembershipFeedPending = true;
            // The gate holds the callback beyond this call, and the handler may be destroyed in
            // the meantime; the guarded pointer then turns the feed into a no-op.
            QPointer<UdpDatagramProcessorHandler> self(this);
            const auto feed = [self] {
                if (self) {
                    // Cleared before the set is read, so a change arriving from here on schedules
                    // a feed of its own.
                    self->m_isMembershipFeedPending = false;
                    self->sendAllUserToRoomRelations();
                }
            };
            // The same callback serves both outcomes. If a failed write did not run it, the
            // pending flag would stay set and no later membership change would reach the relay.
            CommitGate::ofThisThread().runWhenDurable(feed, feed);
        }
        break;
    default:
        break;
    }
}

void UdpDatagramProcessorHandler::sendAllUserToRoomRelations()
{
    m_udpDatagramProcessor->onUserToRoomRelationsChanged(
        m_server->engine()->userToRoomRelationEngine()->allUserToRoomRelations());
}
