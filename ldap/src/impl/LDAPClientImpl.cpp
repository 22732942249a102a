#include "ldap/src/impl/LDAPClientImpl.h"

#include "ldap/src/impl/LDAPFrame.h"
#include "ldap/src/impl/LDAPMessageRequests.h"
#include "ldap/src/impl/LDAPMessageResponses.h"
#include "ldap/src/impl/LDAPOperationResultImpl.h"
#include "ldap/src/impl/LDAPSearchResultsImpl.h"
#include "ldap/src/impl/LDAPSocket.h"

#include <QTimer>
#include <QtDebug>

#include <algorithm>
#include <limits>
#include <memory>

namespace ldap_impl {

LDAPClientImpl::LDAPClientImpl(QObject* parent)
    : LdapClient(parent)
    , m_socket(new LDAPSocket(this))
{
    QObject::connect(
        this, &LDAPClientImpl::newLDAPMessage, this, &LDAPClientImpl::onNewLDAPMessage);
}

LDAPClientImpl::~LDAPClientImpl()
{
    // The socket's last signals (disconnected, state changes) must not reach a half-destroyed
    // client.
    QObject::disconnect(m_socket, nullptr, this, nullptr);
}

void LDAPClientImpl::setConnectTimeout(int milliseconds) { m_connectTimeoutMs = milliseconds; }

void LDAPClientImpl::setOperationTimeout(int milliseconds) { m_operationTimeoutMs = milliseconds; }

void LDAPClientImpl::connect(const QString& host, quint16 port, bool ssl)
{
    if (m_state != Disconnected) {
        return;
    }
    if (port == 389 && ssl) {
        qWarning() << "You set LDAP port 389 AND using SSL, double check that you NEED SSL for "
                      "this port.";
    } else if (port == 636 && !ssl) {
        qWarning() << "You set LDAP port 636 AND NOT using SSL, double check that you DON'T NEED "
                      "SSL for this port.";
    }
    QObject::disconnect(m_socket, nullptr, this, nullptr);
    delete m_socket;
    m_socket = new LDAPSocket(this);
    // What an earlier connection left unfinished must not prefix the new stream.
    m_buffer.clear();
    m_socket->setServiceTimeout(m_connectTimeoutMs);
    if (ssl) {
        QObject::connect(m_socket, &QSslSocket::encrypted, this, &LDAPClientImpl::onSocketReady);
    } else {
        QObject::connect(m_socket, &QSslSocket::connected, this, &LDAPClientImpl::onSocketReady);
    }
    QObject::connect(m_socket, &QSslSocket::errorOccurred, this, &LDAPClientImpl::onSocketError);
    QObject::connect(
        m_socket, &QSslSocket::disconnected, this, &LDAPClientImpl::onSocketDisconnected);
    QObject::connect(m_socket, &QSslSocket::readyRead, this, &LDAPClientImpl::onSocketReadyRead);
    if (ssl) {
        m_socket->connectToHostEncrypted(
            host, port, QIODevice::ReadWrite, QAbstractSocket::AnyIPProtocol);
    } else {
        m_socket->connectToHost(host, port, QIODevice::ReadWrite, QAbstractSocket::AnyIPProtocol);
    }
}

void LDAPClientImpl::bind(const QString& dn, const QString& password)
{
    if (m_state != Connected) {
        return;
    }
    if (!dn.isEmpty() && password.isEmpty()) {
        // A server takes a name without a password as an unauthenticated bind and answers
        // success, which would prove nothing about the user. The answer comes on the next
        // turn, as a server's would, so that callers inside a stateChanged() slot see it once.
        qWarning().noquote() << "LDAP bind refused, DN without password, DN: " + dn;
        QTimer::singleShot(0, this, [this] {
            if (m_state == Connected) {
                setState(BindFailed);
            }
        });
        return;
    }
    m_socket->startServiceTimer();
    send(LDAPMessageBindRequest(takeMessageId(), dn, password));
}

void LDAPClientImpl::unbind()
{
    if (m_state != Bound) {
        return;
    }
    send(LDAPMessageUnbindRequest(takeMessageId()));
    setState(Connected);
}

LdapSearchResults* LDAPClientImpl::search(const LdapSearchConfig& config)
{
    if (m_state != Bound) {
        return nullptr;
    }
    const int id = takeMessageId();
    send(LDAPMessageSearchRequest(id, config));
    // The server may use its whole time limit before it answers.
    const qint64 timeoutMs = qint64(m_operationTimeoutMs) + qint64(config.timeLimit()) * 1000;
    return new LDAPSearchResultsImpl(
        this, id, config, int(std::min<qint64>(timeoutMs, std::numeric_limits<int>::max())));
}

LdapOperationResult* LDAPClientImpl::add(const QString& dn, const QList<LdapAttribute>& attributes)
{
    if (m_state != Bound) {
        return nullptr;
    }
    for (const LdapAttribute& attribute : attributes) {
        if (attribute.values().isEmpty()) {
            qCritical().noquote() << "Can't do LDAP Add operation with empty LdapAttribute values, "
                                     "LdapAttribute name: "
                    + attribute.name();
            return nullptr;
        }
    }
    const int id = takeMessageId();
    send(LDAPMessageAddRequest(id, dn, attributes));
    return new LDAPOperationResultImpl(this, id, m_operationTimeoutMs);
}

LdapOperationResult* LDAPClientImpl::remove(const QString& dn)
{
    if (m_state != Bound) {
        return nullptr;
    }
    const int id = takeMessageId();
    send(LDAPMessageDeleteRequest(id, dn));
    return new LDAPOperationResultImpl(this, id, m_operationTimeoutMs);
}

LdapOperationResult* LDAPClientImpl::compare(
    const QString& dn, const QString& attributeDescription, const LdapAttributeValue& value)
{
    if (m_state != Bound) {
        return nullptr;
    }
    const int id = takeMessageId();
    send(LDAPMessageCompareRequest(id, dn, attributeDescription, value));
    return new LDAPOperationResultImpl(this, id, m_operationTimeoutMs);
}

LdapOperationResult* LDAPClientImpl::modify(
    const QString& dn, const QList<LdapModifyOption>& changes)
{
    if (m_state != Bound) {
        return nullptr;
    }
    for (const LdapModifyOption& change : changes) {
        if (change.attribute().values().isEmpty()) {
            qCritical().noquote()
                << "Can't do LDAP MODIFY operation with empty LdapAttribute values, "
                   "LdapAttribute name: "
                    + change.attribute().name();
            return nullptr;
        }
    }
    const int id = takeMessageId();
    send(LDAPMessageModifyRequest(id, dn, changes));
    return new LDAPOperationResultImpl(this, id, m_operationTimeoutMs);
}

LdapOperationResult* LDAPClientImpl::modify(
    const QString& dn, const QString& newRdn, bool deleteOldRdn, const QString& newSuperior)
{
    if (m_state != Bound) {
        return nullptr;
    }
    const int id = takeMessageId();
    send(LDAPMessageModifyDNRequest(id, dn, newRdn, deleteOldRdn, newSuperior));
    return new LDAPOperationResultImpl(this, id, m_operationTimeoutMs);
}

void LDAPClientImpl::send(const LDAPMessage& message)
{
    // A broken connection shows up as a socket error, so the write's result is not needed.
    m_socket->write(LDAPFrame::fromMessage(&message).toByteArray());
}

void LDAPClientImpl::setState(State state)
{
    if (m_state == state) {
        return;
    }
    m_state = state;
    if (m_state == Error) {
        QObject::disconnect(m_socket, nullptr, nullptr, nullptr);
        m_socket->stopServiceTimer();
        // Closed at once: a silent or misbehaving peer must not keep the connection.
        m_socket->abort();
        m_buffer.clear();
    } else if (m_state != Connected) {
        m_socket->stopServiceTimer();
    }
    emit stateChanged();
}

void LDAPClientImpl::onNewLDAPMessage(const LDAPMessage& message)
{
    if (message.type() != LDAPMessage::BindResponse) {
        return;
    }
    const LdapResult& result = static_cast<const LDAPMessageBindResponse&>(message).result();
    m_socket->stopServiceTimer();
    if (result.code() == LdapResultCode::Success) {
        setState(Bound);
    } else {
        qDebug().noquote() << "LDAP bind error, result: " + result.toString();
        setState(BindFailed);
    }
}

void LDAPClientImpl::onSocketReady() { setState(Connected); }

void LDAPClientImpl::onSocketError(QAbstractSocket::SocketError error)
{
    // A peer that closes is reported as this error first; disconnected() follows at once and
    // makes the client Disconnected, as after any orderly close.
    if (error != QAbstractSocket::RemoteHostClosedError) {
        setState(Error);
    }
}

void LDAPClientImpl::onSocketDisconnected() { setState(Disconnected); }

void LDAPClientImpl::onSocketReadyRead()
{
    if (!m_readScheduled) {
        readOneFrame();
    }
}

void LDAPClientImpl::readOneFrame()
{
    m_readScheduled = false;
    if (m_state == Disconnected || m_state == Error) {
        return;
    }
    // Reading stops at one envelope's worth beyond what is buffered: a larger first envelope is
    // refused anyway, and the rest waits in the socket for the next turns.
    const qint64 room = LDAPFrame::MaxEnvelopeSize - m_buffer.size();
    if (room > 0) {
        m_buffer.append(m_socket->read(room));
    }
    LDAPFrame frame;
    const LDAPFrame::CutResult cut = LDAPFrame::cut(&m_buffer, &frame);
    if (cut == LDAPFrame::CutResult::TooLarge || cut == LDAPFrame::CutResult::Malformed) {
        qCritical().noquote() << QStringLiteral("LDAP envelope %1, closing the connection: ")
                                     .arg(cut == LDAPFrame::CutResult::TooLarge
                                             ? QStringLiteral("too large")
                                             : QStringLiteral("malformed"))
                + m_socket->hostPort();
        setState(Error);
        return;
    }
    if (cut != LDAPFrame::CutResult::Cut) {
        return;
    }
    const std::unique_ptr<LDAPMessage> message(LDAPMessage::createFromByteArray(frame.contents()));
    if (message) {
        emit newLDAPMessage(*message);
    }
    // Frames behind this one, buffered or still in the socket, are handled one per turn so
    // that a large search does not hold the thread.
    m_readScheduled = true;
    QTimer::singleShot(0, this, &LDAPClientImpl::readOneFrame);
}

} // namespace ldap_impl
