/*
 * Passes each call unchanged to a thread object that lives as long as this one. Callers announce a
 * session first, then report its changes by session id, and finally its end.
 */
#include "server/udp_datagram_processor/src/UdpDatagramProcessor.h"

#include "server/udp_datagram_processor/src/impl/UdpDatagramProcessorThread.h"

using udp_datagram_processor_impl::UdpDatagramProcessorThread;

// The thread object receives the caller's parent rather than this object, so the destructor
// deletes it explicitly.
UdpDatagramProcessor::UdpDatagramProcessor(QObject* parent)
    : QObject(parent)
    , m_thread(new UdpDatagramProcessorThread(parent))
{ }

UdpDatagramProcessor::~UdpDatagramProcessor() { delete m_thread; }

// Like the other forwarders, this uses the pointer unchecked: it is set in the constructor and
// stays valid until destruction.
void UdpDatagramProcessor::restartUdpListener(const HostPort& hostPort)
{
    m_thread->restartUdpListener(hostPort);
}

// The user id and the hash are handed over only here; later session calls carry just the session
// id.
void UdpDatagramProcessor::onUserSessionCreated(
    qint64 userId, const QByteArray& userSessionId, const QByteArray& userSessionIdHash)
{
    m_thread->onUserSessionCreated(userId, userSessionId, userSessionIdHash);
}

void UdpDatagramProcessor::onUserSessionIsAboutToBeDestroyed(const QByteArray& userSessionId)
{
    m_thread->onUserSessionIsAboutToBeDestroyed(userSessionId);
}

void UdpDatagramProcessor::onUserSessionUserIntercomSummaryChanged(
    const QByteArray& userSessionId, const UserIntercomSummary& summary)
{
    m_thread->onUserSessionUserIntercomSummaryChanged(userSessionId, summary);
}

void UdpDatagramProcessor::onUserSessionIsVoiceEchoEnabledChanged(
    const QByteArray& userSessionId, bool isEnabled)
{
    m_thread->onUserSessionIsVoiceEchoEnabledChanged(userSessionId, isEnabled);
}

void UdpDatagramProcessor::onUserSessionUdpCryptKeyChanged(
    const QByteArray& userSessionId, const QByteArray& udpCryptKey)
{
    m_thread->onUserSessionUdpCryptKeyChanged(userSessionId, udpCryptKey);
}

void UdpDatagramProcessor::onUserToRoomRelationsChanged(const UserToRoomRelationSet& relations)
{
    m_thread->onUserToRoomRelationsChanged(relations);
}
