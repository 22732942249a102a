#pragma once

#include <QObject>

class EngineEvent;
class OrlimoServer;
class UdpDatagramProcessor;
class UserSession;

/// Feeds the UDP relay, which runs on its own thread and sees neither the session pool nor the
/// engine, with what it routes audio by: the sessions with their ids, id hashes and UDP keys,
/// their intercom summaries and voice-echo switches, and the complete set of memberships. Every
/// call hands the relay copies and returns at once. A child of the server; main thread only.
class UdpDatagramProcessorHandler : public QObject
{
    Q_OBJECT

public:
    /// Hands the processor every membership at once, then follows the pool and the engine.
    UdpDatagramProcessorHandler(UdpDatagramProcessor* processor, OrlimoServer* server);

public slots:
    void onUserSessionCreated(UserSession* userSession);
    void onUserSessionIsAboutToBeDestroyed(UserSession* userSession);
    void onUserSessionUserIntercomSummaryChanged(UserSession* userSession);
    /// Only the voice-echo switch reaches the relay.
    void onUserSessionDiagnosticSettingsChanged(UserSession* userSession);
    void onUserSessionUdpCryptKeyChanged(UserSession* userSession);
    /// Any membership change sends the whole current set again, never a difference: once per
    /// pass however many changed, and only after the pass's writes are in the file (a lost pass
    /// sends the set the file still holds).
    void onEngineEvent(const EngineEvent& event);

private:
    void sendAllUserToRoomRelations();

    UdpDatagramProcessor* m_udpDatagramProcessor;
    OrlimoServer* m_server;
    bool m_isMembershipFeedPending = false;
};
