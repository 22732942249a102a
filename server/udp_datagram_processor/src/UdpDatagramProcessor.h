#pragma once

#include <QByteArray>
#include <QObject>

class HostPort;
class UserIntercomSummary;
class UserToRoomRelationSet;

namespace udp_datagram_processor_impl {
class UdpDatagramProcessorThread;
}

/// The UDP relay of intercom audio and UDP pings, run on a thread of its own. The server feeds
/// it where to listen and what sessions, keys, intercom summaries, echo switches and memberships
/// exist, always as plain values; none of the operations waits or reports back. A failed bind
/// ends the application's event loop with exit code 1. Main thread only.
class UdpDatagramProcessor : public QObject
{
public:
    explicit UdpDatagramProcessor(QObject* parent);
    ~UdpDatagramProcessor() override;

    /// Closes the socket and binds it again, sharing the address, to the host and port.
    void restartUdpListener(const HostPort& hostPort);
    void onUserSessionCreated(
        qint64 userId, const QByteArray& userSessionId, const QByteArray& userSessionIdHash);
    void onUserSessionIsAboutToBeDestroyed(const QByteArray& userSessionId);
    void onUserSessionUserIntercomSummaryChanged(
        const QByteArray& userSessionId, const UserIntercomSummary& summary);
    void onUserSessionIsVoiceEchoEnabledChanged(const QByteArray& userSessionId, bool isEnabled);
    void onUserSessionUdpCryptKeyChanged(
        const QByteArray& userSessionId, const QByteArray& udpCryptKey);
    /// Every membership of the system; replaces the relay's whole membership map.
    void onUserToRoomRelationsChanged(const UserToRoomRelationSet& relations);

private:
    udp_datagram_processor_impl::UdpDatagramProcessorThread* m_thread;
};
