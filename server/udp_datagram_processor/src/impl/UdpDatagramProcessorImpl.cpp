#include "server/udp_datagram_processor/src/impl/UdpDatagramProcessorImpl.h"

#include "client_server_protocol/src/core/NetworkMessage.h"
#include "client_server_protocol/src/core/ResponseError.h"
#include "client_server_protocol/src/diagnostics/ping/UdpPingRequest.h"
#include "client_server_protocol/src/voip/AudioFrameEvent.h"
#include "client_server_protocol/src/voip/OpusFrameEvent.h"
#include "client_server_protocol/src/voip/TransmitAudioFrameCommand.h"
#include "client_server_protocol/src/voip/TransmitOpusFrameCommand.h"
#include "foundation/misc/src/HostPort.h"
#include "foundation/prime/src/ThreadSanitizer.h"
#include "model/media_attachments/src/UserIntercomSummary.h"
#include "model/users_rooms/src/UserToRoomRelationSet.h"
#include "serialization/src/ArgList.h"
#include "serialization/src/DataFrame.h"
#include "server/src/NetworkMessageStatistician.h"
#include "server/udp_datagram_processor/src/impl/UdpConnection.h"
#include "server/udp_datagram_processor/src/impl/UdpConnectionPool.h"
#include "server/udp_datagram_processor/src/impl/UdpDatagramDispatcher.h"

#include <QCoreApplication>
#include <QDebug>
#include <QHostAddress>
#include <QMetaObject>
#include <QNetworkDatagram>
#include <QNetworkProxy>
#include <QUdpSocket>
#include <QtEndian>

#include <memory>
#include <utility>

using namespace client_server_protocol;

namespace udp_datagram_processor_impl {

namespace {

constexpr int CryptKeySize = 32;
constexpr int IvSize = 16;
// The largest message a TCP data frame carries; no datagram's message may inflate beyond it.
constexpr quint32 MaxInflatedBodySize = DataFrame::MaxDataSize;
constexpr quint16 CompressionMark = 0x7F00;

// A compressed frame ([mark][type][4-byte big-endian inflated size][zlib stream]) names its
// inflated size up front, and the decoder reserves that much before inflating anything: a
// datagram of a few bytes could otherwise make the relay thread allocate tens of megabytes.
bool announcesTooLargeBody(const QByteArray& messageFrame)
{
    return messageFrame.size() >= 8
        && qFromLittleEndian<quint16>(messageFrame.constData()) == CompressionMark
        && qFromBigEndian<quint32>(messageFrame.constData() + 4) > MaxInflatedBodySize;
}

} // namespace

UdpDatagramProcessorImpl::UdpDatagramProcessorImpl()
    : QObject(nullptr)
    , m_pool(new UdpConnectionPool(this))
    , m_dispatcher(new UdpDatagramDispatcher(m_pool, this))
    , m_socket(new QUdpSocket(this))
    , m_statistician(new NetworkMessageStatistician(this))
{
    m_statistician->setObjectName(QStringLiteral("[UDP] NetworkMessageStatistician"));
    // A listening socket of the server: a proxy configured for the host's outgoing traffic has
    // no business with it, and looking one up would run the system's proxy resolver per bind.
    m_socket->setProxy(QNetworkProxy::NoProxy);
    connect(m_socket, &QUdpSocket::readyRead, this, &UdpDatagramProcessorImpl::onReadyRead);
    connect(m_socket, &QUdpSocket::errorOccurred, this, &UdpDatagramProcessorImpl::onSocketError);
}

UdpDatagramProcessorImpl::~UdpDatagramProcessorImpl()
{
    PostedCallNode* node = m_postedCalls.exchange(nullptr, std::memory_order_acquire);
    while (node) {
        delete std::exchange(node, node->m_next);
    }
}

void UdpDatagramProcessorImpl::enqueuePostedCall(PostedCall&& call)
{
    auto* node
        = new PostedCallNode { std::move(call), m_postedCalls.load(std::memory_order_relaxed) };
    while (!m_postedCalls.compare_exchange_weak(
        node->m_next, node, std::memory_order_release, std::memory_order_relaxed)) { }
}

void UdpDatagramProcessorImpl::runPostedCalls()
{
    // The list holds the newest first: reverse it to run the calls in posting order.
    PostedCallNode* newestFirst = m_postedCalls.exchange(nullptr, std::memory_order_acquire);
    PostedCallNode* oldestFirst = nullptr;
    while (newestFirst) {
        PostedCallNode* next = newestFirst->m_next;
        newestFirst->m_next = oldestFirst;
        oldestFirst = newestFirst;
        newestFirst = next;
    }
    while (oldestFirst) {
        const std::unique_ptr<PostedCallNode> node(oldestFirst);
        oldestFirst = node->m_next;
        node->m_call(this);
    }
}

void UdpDatagramProcessorImpl::restartUdpListener(const HostPort& hostPort)
{
    m_socket->close();
    if (m_socket->bind(
            QHostAddress(hostPort.m_host), hostPort.m_port, QAbstractSocket::ShareAddress)) {
        qDebug().noquote() << "Successfully bound to " + hostPort.toHostPortString()
                + QLatin1String(". Waiting for incoming datagrams.");
        return;
    }
    qCritical().noquote() << "Failed to bind UDP socket to:" << hostPort.toHostPortString();
    // Queued by name on the application object: it runs on the main thread at its next turn.
    QMetaObject::invokeMethod(
        QCoreApplication::instance(), "exit", Qt::QueuedConnection, Q_ARG(int, 1));
}

void UdpDatagramProcessorImpl::onUserSessionCreated(
    qint64 userId, const QByteArray& userSessionId, const QByteArray& userSessionIdHash)
{
    m_pool->createUdpConnection(userId, userSessionId, userSessionIdHash);
}

void UdpDatagramProcessorImpl::onUserSessionIsAboutToBeDestroyed(const QByteArray& userSessionId)
{
    m_pool->deleteUdpConnectionByUserSessionId(userSessionId);
}

void UdpDatagramProcessorImpl::onUserSessionUserIntercomSummaryChanged(
    const QByteArray& userSessionId, const UserIntercomSummary& summary)
{
    if (UdpConnection* connection = m_pool->findUdpConnectionByUserSessionId(userSessionId)) {
        connection->setUserIntercomSummary(summary);
    }
}

void UdpDatagramProcessorImpl::onUserSessionIsVoiceEchoEnabledChanged(
    const QByteArray& userSessionId, bool isEnabled)
{
    if (UdpConnection* connection = m_pool->findUdpConnectionByUserSessionId(userSessionId)) {
        connection->setVoiceEchoEnabled(isEnabled);
    }
}

void UdpDatagramProcessorImpl::onUserSessionUdpCryptKeyChanged(
    const QByteArray& userSessionId, const QByteArray& udpCryptKey)
{
    if (UdpConnection* connection = m_pool->findUdpConnectionByUserSessionId(userSessionId)) {
        connection->setUdpCryptKey(udpCryptKey);
    }
}

void UdpDatagramProcessorImpl::onUserToRoomRelationsChanged(const UserToRoomRelationSet& relations)
{
    m_dispatcher->setUserToRoomRelations(relations);
}

void UdpDatagramProcessorImpl::onReadyRead()
{
    while (m_socket->hasPendingDatagrams()) {
        const QNetworkDatagram datagram = m_socket->receiveDatagram();
        if (!datagram.isValid()) {
            // The read failed (the socket reported why); stop rather than spin on it.
            break;
        }
        processDatagram(datagram);
    }
}

void UdpDatagramProcessorImpl::processDatagram(const QNetworkDatagram& datagram)
{
    ArgList outer;
    if (!ArgList::fromByteArray(datagram.data(), &outer)) {
        return;
    }
    QByteArray userSessionIdHash;
    if (!outer.getByteArray(0, &userSessionIdHash)) {
        return;
    }
    UdpConnection* connection = m_pool->findUdpConnectionByUserSessionIdHash(userSessionIdHash);
    if (!connection) {
        m_unknownHashLog.log(QtWarningMsg, "UdpConnection not found by userSessionIdHash");
        return;
    }
    QByteArray sealed;
    if (!outer.getByteArray(1, &sealed)) {
        return;
    }
    // The cipher would say the same, but once per datagram: anyone who saw a session's hash on
    // the network could fill the logs with such datagrams.
    if (connection->udpCryptKey().size() != CryptKeySize) {
        m_invalidKeyLog.log(QtCriticalMsg, "Invalid crypt key size.");
        return;
    }
    if (sealed.size() < IvSize) {
        m_shortPayloadLog.log(QtCriticalMsg, "Insufficient input data");
        return;
    }
    const QByteArray plaintext = connection->decryptData(sealed);
    ArgList inner;
    if (!ArgList::fromByteArray(plaintext, &inner)) {
        return;
    }
    QByteArray userSessionId;
    if (!inner.getByteArray(0, &userSessionId) || userSessionId != connection->userSessionId()) {
        return;
    }
    // Only a datagram that proved the key enters the window, so forged ones cannot push the
    // real ones out of it.
    if (!connection->replayWindow().insertIfUnseen(sealed.left(IvSize))) {
        return;
    }
    connection->setClientAddress(datagram.senderAddress(), quint16(datagram.senderPort()));
    QByteArray messageFrame;
    if (!inner.getByteArray(1, &messageFrame)) {
        return;
    }
    if (announcesTooLargeBody(messageFrame)) {
        return;
    }
    const std::unique_ptr<NetworkMessage> message(
        NetworkMessage::createFromByteArray(std::move(messageFrame)));
    if (!message) {
        return;
    }
    m_statistician->onProcessingStarted();
    switch (message->type().value()) {
    case NetworkMessageType::UdpPingRequest:
        handle(static_cast<const UdpPingRequest*>(message.get()), connection, datagram);
        break;
    case NetworkMessageType::TransmitAudioFrameCommand:
        handle(static_cast<const TransmitAudioFrameCommand*>(message.get()), connection, datagram);
        break;
    case NetworkMessageType::TransmitOpusFrameCommand:
        handle(static_cast<const TransmitOpusFrameCommand*>(message.get()), connection, datagram);
        break;
    default:
        break;
    }
    m_statistician->onProcessingFinished(message->type());
}

void UdpDatagramProcessorImpl::sendNetworkMessage(
    const NetworkMessage* message, const QNetworkDatagram& cause, UdpConnection* receiver)
{
    sendMessageFrame(message->toByteArray(false), cause, receiver);
}

void UdpDatagramProcessorImpl::sendMessageFrame(
    const QByteArray& messageFrame, const QNetworkDatagram& cause, UdpConnection* receiver)
{
    // A session that has not sent a valid datagram yet has neither an address nor, possibly, a
    // key; writing to it could only fail, with a critical line per frame.
    if (!receiver->hasClientAddress() || receiver->udpCryptKey().size() != CryptKeySize) {
        return;
    }
    ArgList plaintext;
    plaintext.appendByteArray(receiver->userSessionId());
    plaintext.appendByteArray(messageFrame);
    const QByteArray sealed = receiver->encryptData(plaintext.data());
    if (sealed.isEmpty()) {
        return;
    }
    QNetworkDatagram datagram(sealed, receiver->clientAddress(), receiver->clientPort());
    if (!cause.destinationAddress().isNull()) {
        datagram.setSender(cause.destinationAddress(), quint16(cause.destinationPort()));
    }
    m_socket->writeDatagram(datagram);
}

void UdpDatagramProcessorImpl::handle(
    const UdpPingRequest* request, UdpConnection* sender, const QNetworkDatagram& datagram)
{
    const UdpPingResponse response(request->requestId(), ResponseError());
    sendNetworkMessage(&response, datagram, sender);
}

void UdpDatagramProcessorImpl::handle(const TransmitAudioFrameCommand* command,
    UdpConnection* sender, const QNetworkDatagram& datagram)
{
    const QList<UdpConnection*> receivers = m_dispatcher->audioReceivers(
        sender, sender->userIntercomSummary().roomIdsToStreamAudioTo());
    if (receivers.isEmpty()) {
        return;
    }
    const AudioFrameEvent event(sender->userId(), sender->ssrcByRoomId(-1), command->audioFrame());
    relayAudio(event, receivers, datagram);
}

void UdpDatagramProcessorImpl::handle(const TransmitOpusFrameCommand* command,
    UdpConnection* sender, const QNetworkDatagram& datagram)
{
    const FlatSet<qint64>& talkRoomIds = sender->userIntercomSummary().roomIdsToStreamAudioTo();
    FlatSet<qint64> targetRoomIds;
    if (command->roomId() == -1) {
        targetRoomIds = talkRoomIds;
    } else if (talkRoomIds.contains(command->roomId())) {
        targetRoomIds.insert(command->roomId());
    } else {
        return;
    }
    const QList<UdpConnection*> receivers = m_dispatcher->audioReceivers(sender, targetRoomIds);
    if (receivers.isEmpty()) {
        return;
    }
    const OpusFrameEvent event(
        sender->userId(), sender->ssrcByRoomId(command->roomId()), command->audioFrame());
    relayAudio(event, receivers, datagram);
}

void UdpDatagramProcessorImpl::relayAudio(const NetworkMessage& event,
    const QList<UdpConnection*>& receivers, const QNetworkDatagram& cause)
{
    // Every receiver has its own key and its own session id inside the plaintext, so only the
    // message frame is shared.
    const QByteArray messageFrame = event.toByteArray(false);
    for (UdpConnection* receiver : receivers) {
        sendMessageFrame(messageFrame, cause, receiver);
    }
}

void UdpDatagramProcessorImpl::onSocketError(QAbstractSocket::SocketError error)
{
    qCritical() << "UdpListener socket error:" << error << m_socket->errorString();
}

} // namespace udp_datagram_processor_impl
