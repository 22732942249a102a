#include "ldap/src/impl/LDAPSocket.h"

#include "ldap/src/LdapClient.h"

#include <QStringList>
#include <QTimer>
#include <QtDebug>

namespace ldap_impl {

LDAPSocket::LDAPSocket(QObject* parent)
    : QSslSocket(parent)
    , m_serviceTimer(new QTimer(this))
{
    m_serviceTimer->setSingleShot(true);
    m_serviceTimer->setInterval(LdapClient::DefaultConnectTimeoutMs);
    QObject::connect(m_serviceTimer, &QTimer::timeout, this, &LDAPSocket::onServiceTimerTimeout);
    QObject::connect(this, &QSslSocket::connected, this, &LDAPSocket::onConnected);
    QObject::connect(this, &QSslSocket::encrypted, this, &LDAPSocket::onEncrypted);
    QObject::connect(this, &QSslSocket::errorOccurred, this, &LDAPSocket::onError);
    QObject::connect(this, &QSslSocket::sslErrors, this, &LDAPSocket::onSSLErrors);
    QObject::connect(this, &QSslSocket::stateChanged, this, &LDAPSocket::onStateChanged);
}

LDAPSocket::~LDAPSocket()
{
    // The base class still closes the connection and emits its state changes; they must not
    // reach this object's slots once its own part is gone.
    QObject::disconnect(this, nullptr, this, nullptr);
}

void LDAPSocket::setServiceTimeout(int milliseconds) { m_serviceTimer->setInterval(milliseconds); }

void LDAPSocket::startServiceTimer()
{
    if (!m_serviceTimer->isActive()) {
        m_serviceTimer->start();
    }
}

void LDAPSocket::stopServiceTimer() { m_serviceTimer->stop(); }

bool LDAPSocket::isServiceTimerActive() const { return m_serviceTimer->isActive(); }

QString LDAPSocket::hostPort() const
{
    return peerName() + QLatin1Char(':') + QString::number(peerPort());
}

void LDAPSocket::onServiceTimerTimeout()
{
    setErrorString(QStringLiteral("The socket operation timed out."));
    emit errorOccurred(QAbstractSocket::SocketTimeoutError);
}

void LDAPSocket::onConnected() { qInfo().noquote() << "Connected to: " + hostPort(); }

void LDAPSocket::onEncrypted() { qInfo().noquote() << "Encrypted connection: " + hostPort(); }

void LDAPSocket::onError(QAbstractSocket::SocketError)
{
    qCritical().noquote() << "Error " + errorString() + ", connection: " + hostPort();
}

void LDAPSocket::onSSLErrors(const QList<QSslError>& errors)
{
    // Not ignored: the handshake fails and errorOccurred() follows. The reasons help the
    // administrator who has to mend the certificate or the host name.
    QStringList texts;
    for (const QSslError& error : errors) {
        texts.append(error.errorString());
    }
    qWarning().noquote() << "TLS certificate errors: " + texts.join(QStringLiteral("; "))
            + ", connection: " + hostPort();
}

void LDAPSocket::onStateChanged(QAbstractSocket::SocketState state)
{
    switch (state) {
    case QAbstractSocket::HostLookupState:
    case QAbstractSocket::ConnectingState:
        startServiceTimer();
        break;
    case QAbstractSocket::ConnectedState:
        // Kept running: the TLS handshake and the bind still have to finish in time.
        break;
    default:
        stopServiceTimer();
        break;
    }
}

} // namespace ldap_impl
