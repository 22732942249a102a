/*
 * Runs one TLS connection of the load run as a chain of callbacks on the socket's signals.
 * connectAndHandshake() opens it, onEncrypted() sends the protocol handshake, and
 * connectAndLogin() puts the login on top. A request is filed under its request id before it is
 * written, and onMessage() uses the id in the response to find the waiting handler or tracked
 * send. Texts that arrive from other users are reported to the tracker by the send id inside the
 * text. A lost connection ends in onLost(), which drops tracked sends and answers waiting handlers
 * with null.
 */
#include "tools/load/src/LoadClient.h"

#include "client_server_protocol/src/core/NetworkMessageFrame.h"
#include "client_server_protocol/src/core/NetworkMessageType.h"
#include "client_server_protocol/src/core/Response.h"
#include "client_server_protocol/src/diagnostics/ping/TcpPingRequest.h"
#include "client_server_protocol/src/handshake_login_logout/HandshakeRequest.h"
#include "client_server_protocol/src/handshake_login_logout/HandshakeResponse.h"
#include "client_server_protocol/src/handshake_login_logout/LoginRequest.h"
#include "client_server_protocol/src/handshake_login_logout/LoginResponse.h"
#include "client_server_protocol/src/text_message/create/CreateTextMessageRequest.h"
#include "client_server_protocol/src/text_message/create/CreateTextMessageResponse.h"
#include "client_server_protocol/src/text_message/create/TextMessageCreatedEvent.h"
#include "foundation/misc/src/HostPort.h"
#include "model/text_messages/src/TextMarkupType.h"
#include "model/text_messages/src/TextMessageType.h"
#include "model/users_rooms/src/ClientType.h"
#include "serialization/src/DataFrame.h"
#include "serialization/src/FlatSet.h"
#include "tools/load/src/LatencyTracker.h"

#include <QDateTime>
#include <QSslConfiguration>
#include <QSslSocket>
#include <QTcpSocket>
#include <QTimer>

#include <unistd.h>

namespace load_tool {

using namespace client_server_protocol;

namespace {

constexpr int kProtocolVersion = 21;
constexpr int kMaxDataFrameSize = DataFrame::MaxDataSize;
const QString kTrackedTextPrefix = QStringLiteral("load ");

// The errors a self-signed certificate causes by its nature, plus a host name that does not match.
// Others, such as an expired certificate, are not forgiven.
bool isAcceptableSelfSignedError(const QSslError& error)
{
    switch (error.error()) {
    case QSslError::SelfSignedCertificate:
    case QSslError::SelfSignedCertificateInChain:
    case QSslError::CertificateUntrusted:
    case QSslError::UnableToGetLocalIssuerCertificate:
    case QSslError::UnableToVerifyFirstCertificate:
    case QSslError::HostNameMismatch:
        return true;
    default:
        return false;
    }
}

TcpPingRequest pingRequest()
{
    return TcpPingRequest(Request::nextRequestId(), QDateTime::currentMSecsSinceEpoch(), 0);
}

} // namespace

// The socket is a child of context but is also deleted by the destructor, so the client must be
// destroyed before context is. The signal handlers have the socket as their context object and so
// end with it.
LoadClient::LoadClient(
    const ConnectionSettings& settings, LatencyTracker* tracker, QObject* context)
    : m_settings(settings)
    , m_tracker(tracker)
    , m_socket(new QSslSocket(context))
{
    QSslConfiguration configuration = m_socket->sslConfiguration();
    if (!settings.caCertificates.isEmpty()) {
        configuration.addCaCertificates(settings.caCertificates);
    }
    configuration.setPeerVerifyMode(QSslSocket::VerifyPeer);
    m_socket->setSslConfiguration(configuration);
    QObject::connect(m_socket, &QSslSocket::encrypted, m_socket, [this] { onEncrypted(); });
    QObject::connect(m_socket, &QIODevice::readyRead, m_socket, [this] { onReadyRead(); });
    QObject::connect(m_socket, &QAbstractSocket::disconnected, m_socket,
        [this] { onLost(QStringLiteral("disconnected by the server")); });
    QObject::connect(m_socket, &QAbstractSocket::errorOccurred, m_socket,
        [this](QAbstractSocket::SocketError) { onLost(m_socket->errorString()); });
    // An early return leaves the errors standing: the TLS handshake then fails and the loss
    // reaches onLost().
    QObject::connect(
        m_socket, &QSslSocket::sslErrors, m_socket, [this](const QList<QSslError>& errors) {
            if (!m_settings.acceptSelfSigned) {
                return;
            }
            const QSslCertificate certificate = m_socket->peerCertificate();
            if (!certificate.isSelfSigned()) {
                return;
            }
            if (!m_settings.pinnedCertificate.isNull()
                && certificate != m_settings.pinnedCertificate) {
                return;
            }
            // One error outside the list is enough to refuse, since ignoreSslErrors() waives all
            // errors of this handshake at once.
            for (const QSslError& error : errors) {
                if (!isAcceptableSelfSignedError(error)) {
                    return;
                }
            }
            m_socket->ignoreSslErrors();
        });
}

LoadClient::~LoadClient()
{
    // The signals are cut first, because abort() could otherwise emit disconnected and run
    // onLost() on a client being destroyed. Handlers still waiting are therefore not called.
    m_socket->disconnect();
    m_socket->abort();
    delete m_socket;
}

void LoadClient::connectAndLogin(
    const QString& userName, const QString& password, LoginHandler done)
{
    m_userName = userName;
    m_password = password;
    m_loginHandler = std::move(done);
    connectAndHandshake([this](const QString& errorText) {
        if (!errorText.isEmpty()) {
            finishLogin(-1, errorText);
            return;
        }
        sendLoginRequest(
            m_userName, m_password, [this](const QSharedPointer<NetworkMessage>& message) {
                const auto response = message.dynamicCast<LoginResponse>();
                if (!response) {
                    finishLogin(-1, QStringLiteral("no login answer"));
                } else if (response->status() != LoginResponseStatus::Success) {
                    finishLogin(-1, QStringLiteral("login refused: ") + response->status().name());
                } else {
                    finishLogin(response->userId(), QString());
                }
            });
    });
}

void LoadClient::connectAndHandshake(HandshakeHandler done)
{
    m_handshakeHandler = std::move(done);
    // Cleared so that a client whose connection was lost can connect again; while it is set,
    // requests are not written.
    m_isLost = false;
    if (m_settings.sourceAddress.isNull()) {
        m_socket->connectToHostEncrypted(m_settings.host, m_settings.port);
        return;
    }
    // A TLS socket bound before its connect gets no data, so a plain socket makes the
    // connection from the source address and the TLS socket takes over a duplicate of its
    // descriptor.
    auto* plain = new QTcpSocket(m_socket);
    // The signals of the plain socket are cut before its abort(), so that closing it is not taken
    // for a loss. The abort closes only its own descriptor; the duplicate keeps the connection
    // open.
    QObject::connect(plain, &QAbstractSocket::connected, m_socket, [this, plain] {
        const int descriptor = ::dup(int(plain->socketDescriptor()));
        plain->disconnect();
        plain->abort();
        plain->deleteLater();
        if (descriptor < 0 || !m_socket->setSocketDescriptor(descriptor)) {
            onLost(QStringLiteral("the connected descriptor was not taken"));
            return;
        }
        // A socket that takes over a descriptor was never told the host name, which the
        // certificate check needs, so it is set before encryption starts.
        m_socket->setPeerVerifyName(m_settings.host);
        m_socket->startClientEncryption();
    });
    QObject::connect(plain, &QAbstractSocket::errorOccurred, m_socket, [this, plain] {
        plain->disconnect();
        plain->deleteLater();
        onLost(plain->errorString());
    });
    // A failed bind is reported at once, so the handshake handler can run before this method
    // returns.
    if (!plain->bind(m_settings.sourceAddress)) {
        onLost(plain->errorString());
        return;
    }
    plain->connectToHost(m_settings.host, m_settings.port);
}

QSslCertificate LoadClient::peerCertificate() const { return m_socket->peerCertificate(); }

void LoadClient::write(const NetworkMessage& message)
{
    m_socket->write(DataFrame(message.toByteArray(false)).toByteArray());
}

void LoadClient::onEncrypted()
{
    // Compression is not offered: the frames of a load run are small, and the server would
    // only spend time on the larger ones.
    FlatSet<short> types;
    types.insert(short(NetworkMessageType::HandshakeResponse));
    types.insert(short(NetworkMessageType::LoginResponse));
    const HandshakeRequest handshake(Request::nextRequestId(), kProtocolVersion,
        HostPort(m_settings.host, m_settings.port), types);
    sendRequest(handshake, [this](const QSharedPointer<NetworkMessage>& message) {
        const auto response = message.dynamicCast<HandshakeResponse>();
        if (!response) {
            finishHandshake(QStringLiteral("no handshake answer"));
        } else if (response->error().hasError()) {
            finishHandshake(QStringLiteral("handshake refused: ") + response->error().errorText());
        } else {
            finishHandshake(QString());
        }
    });
}

void LoadClient::sendLoginRequest(
    const QString& userName, const QString& password, ResponseHandler handler)
{
    sendRequest(LoginRequest(Request::nextRequestId(), userName, password, ClientType::LinuxDesktop,
                    QString(), true),
        std::move(handler));
}

// The handler is moved out and the member reset before the call. It thus runs at most once, and
// may itself call connectAndHandshake() without its new handler being wiped afterwards.
void LoadClient::finishHandshake(const QString& errorText)
{
    if (m_handshakeHandler) {
        HandshakeHandler handler = std::move(m_handshakeHandler);
        m_handshakeHandler = nullptr;
        handler(errorText);
    }
}

void LoadClient::finishLogin(qint64 userId, const QString& errorText)
{
    // Set before the handler runs, so that isLoggedIn() already answers correctly inside it.
    m_userId = userId;
    // The password is needed no longer.
    m_password.clear();
    if (m_loginHandler) {
        LoginHandler handler = std::move(m_loginHandler);
        m_loginHandler = nullptr;
        handler(userId, errorText);
    }
}

void LoadClient::sendRequest(const Request& request, ResponseHandler handler)
{
    if (m_isLost) {
        // Answered on the next turn, so that a caller that sends again from the handler does
        // not recurse.
        QTimer::singleShot(0, m_socket, [handler = std::move(handler)] { handler({}); });
        return;
    }
    // Request ids are the keys, so a second request under an id still waiting would replace the
    // first one's handler.
    m_handlers.insert(request.requestId(), std::move(handler));
    write(request);
}

QString LoadClient::trackedText(quint64 sendId)
{
    return kTrackedTextPrefix + QString::number(sendId);
}

// Reads back what trackedText() wrote: "load 42" gives 42, while "hello" and "load x" give 0. Zero
// can stand for none because the tracker numbers its sends from 1.
quint64 LoadClient::sendIdOfText(const QString& text)
{
    if (!text.startsWith(kTrackedTextPrefix)) {
        return 0;
    }
    bool ok = false;
    const quint64 sendId = QStringView(text).mid(kTrackedTextPrefix.size()).toULongLong(&ok);
    return ok ? sendId : 0;
}

void LoadClient::sendTrackedTextMessage(qint64 roomId, quint64 sendId)
{
    if (m_isLost) {
        m_tracker->dropped(sendId);
        return;
    }
    const CreateTextMessageRequest request(Request::nextRequestId(), roomId, -1,
        TextMessageType::Regular, TextMarkupType::TextPlain, trackedText(sendId), QByteArray());
    m_trackedSends.insert(request.requestId(), sendId);
    write(request);
}

// No handler is filed, so the answer matches nothing in onMessage() and is ignored, and
// pendingRequestCount() does not change.
void LoadClient::sendKeepAlive()
{
    if (m_socket->isEncrypted() && !m_isLost) {
        write(pingRequest());
    }
}

void LoadClient::sendPing(ResponseHandler handler)
{
    sendRequest(pingRequest(), std::move(handler));
}

void LoadClient::disconnectFromServer()
{
    // Set first, so that requests made from now on get null instead of being written. Data already
    // buffered is still sent, and the disconnected signal then lets onLost() answer the handlers
    // that wait.
    m_isLost = true;
    m_socket->disconnectFromHost();
}

// TCP keeps no frame borders, so one read may bring half a frame or several. Whole frames are
// taken in turn and an incomplete rest waits in m_inBuffer for the next read. A handler called
// from here must not delete the client, as the loop goes on using the buffer.
void LoadClient::onReadyRead()
{
    m_inBuffer.append(m_socket->readAll());
    for (;;) {
        const DataFrame frame = DataFrame::readFrom(&m_inBuffer, kMaxDataFrameSize);
        if (frame.isNull()) {
            break;
        }
        onMessage(frame.data());
    }
}

void LoadClient::onMessage(const QByteArray& frameData)
{
    const NetworkMessageType type = NetworkMessageFrame::peekType(frameData);
    const bool isTextEvent = type == NetworkMessageType::TextMessageCreatedEvent;
    // The many other events of a run (data sync, presence) are not decoded at all.
    if (!isTextEvent && m_handlers.isEmpty() && m_trackedSends.isEmpty()) {
        return;
    }
    const QSharedPointer<NetworkMessage> message(NetworkMessage::createFromByteArray(frameData));
    if (!message) {
        return;
    }
    if (isTextEvent) {
        const TextMessage& textMessage
            = static_cast<const TextMessageCreatedEvent&>(*message).textMessage();
        const quint64 sendId = sendIdOfText(textMessage.text());
        // The sender's own copy is left out, since registerSend() was given the number of other
        // members only.
        if (sendId != 0 && textMessage.userId() != m_userId) {
            m_tracker->received(sendId);
        }
        return;
    }
    if (!message->isResponse()) {
        return;
    }
    const auto* response = static_cast<const Response*>(message.data());
    const auto tracked = m_trackedSends.find(response->requestId());
    if (tracked != m_trackedSends.end()) {
        m_tracker->acknowledged(
            tracked.value(), response->error().hasError(), response->error().errorText());
        m_trackedSends.erase(tracked);
        return;
    }
    const auto it = m_handlers.find(response->requestId());
    if (it == m_handlers.end()) {
        return;
    }
    // Taken out of the hash before the call, since the handler may send its next request and so
    // insert into m_handlers.
    const ResponseHandler handler = std::move(it.value());
    m_handlers.erase(it);
    handler(message);
}

void LoadClient::onLost(const QString& reason)
{
    // One loss can be signalled twice, as an error and as a disconnect; the second finds nothing
    // waiting and stops here. After disconnectFromServer() the flag is already set while handlers
    // may still wait, hence the further tests.
    if (m_isLost && !m_handshakeHandler && !m_loginHandler && m_handlers.isEmpty()) {
        return;
    }
    m_isLost = true;
    for (auto it = m_trackedSends.cbegin(); it != m_trackedSends.cend(); ++it) {
        m_tracker->dropped(it.value());
    }
    m_trackedSends.clear();
    // Swapped out first, because a handler may reconnect or send again, which must not change the
    // hash being walked.
    const QHash<int, ResponseHandler> handlers = std::exchange(m_handlers, {});
    finishHandshake(reason);
    // Needed when the loss comes between handshake and login answer; earlier, the handshake
    // handler has already finished the login. It stands ahead of the loop so that the caller gets
    // the real reason, not the "no login answer" a null response would give.
    if (m_loginHandler) {
        finishLogin(-1, reason);
    }
    for (const ResponseHandler& handler : handlers) {
        handler({});
    }
}

} // namespace load_tool
