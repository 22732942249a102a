#pragma once

#include "ldap/src/impl/LDAPClientImpl.h"
#include "ldap/src/impl/LDAPMessage.h"

#include <QObject>
#include <QString>
#include <QTimer>
#include <QtDebug>

namespace ldap_impl {

/// What both result objects do while they wait for the answer to their request: they hear every
/// decoded message, fail when the client leaves the states in which an answer can still come,
/// and fail on their own time-out so that a server that never answers cannot hold a login or a
/// synchronisation. Interface is LdapOperationResult or LdapSearchResults; the derived class
/// picks its messages out of onNewLDAPMessage() and calls finish().
///
/// A child of the client; main thread only.
template <typename Interface> class LDAPPendingResult : public Interface
{
public:
    using State = typename Interface::State;

    LdapClient* client() const override { return m_client; }
    const State& state() const override { return m_state; }
    int messageId() const { return m_messageId; }

protected:
    /// interfaceArgs are the interface's constructor arguments before its parent, the client.
    template <typename... InterfaceArgs>
    LDAPPendingResult(LDAPClientImpl* client, int messageId, int timeoutMs, const char* what,
        const InterfaceArgs&... interfaceArgs)
        : Interface(interfaceArgs..., client)
        , m_client(client)
        , m_messageId(messageId)
        , m_what(what)
        , m_timer(new QTimer(this))
    {
        QObject::connect(
            client, &LdapClient::stateChanged, this, [this] { onClientStateChanged(); });
        QObject::connect(
            client, &LDAPClientImpl::newLDAPMessage, this, [this](const LDAPMessage& message) {
                if (m_state == Interface::Pending && message.messageId() == m_messageId) {
                    onNewLDAPMessage(message);
                }
            });
        m_timer->setSingleShot(true);
        QObject::connect(m_timer, &QTimer::timeout, this, [this] { onTimeout(); });
        m_timer->start(timeoutMs);
    }

    /// A message of the client's stream with this request's message id, while still pending.
    virtual void onNewLDAPMessage(const LDAPMessage& message) = 0;
    void finish() { setState(Interface::Finished); }

private:
    void onClientStateChanged()
    {
        const LdapClient::State clientState = m_client->state();
        if (m_state == Interface::Pending
            && (clientState == LdapClient::Disconnected || clientState == LdapClient::BindFailed
                || clientState == LdapClient::Error)) {
            setState(Interface::Failed);
        }
    }

    void onTimeout()
    {
        if (m_state != Interface::Pending) {
            return;
        }
        qWarning().noquote() << QStringLiteral("LDAP %1 timed out, message id: %2")
                                    .arg(QLatin1String(m_what))
                                    .arg(m_messageId);
        setState(Interface::Failed);
    }

    void setState(State state)
    {
        if (m_state == state) {
            return;
        }
        m_state = state;
        m_timer->stop();
        emit Interface::stateChanged();
    }

    LDAPClientImpl* m_client;
    State m_state = Interface::Pending;
    int m_messageId;
    const char* m_what;
    QTimer* m_timer;
};

} // namespace ldap_impl
