#pragma once

#include "ldap/src/LdapClient.h"

#include <QAbstractSocket>
#include <QByteArray>
#include <QtGlobal>

namespace ldap_impl {

class LDAPMessage;
class LDAPSocket;

/// The client's state machine: sends requests with increasing message ids, cuts the incoming
/// stream into envelopes one per event-loop turn and hands each decoded message first to itself
/// (bind answers) and then to the result objects in the order they were made.
class LDAPClientImpl : public LdapClient
{
    Q_OBJECT
public:
    explicit LDAPClientImpl(QObject* parent);
    ~LDAPClientImpl() override;

    void connect(const QString& host, quint16 port, bool ssl) override;
    void bind(const QString& dn, const QString& password) override;
    void unbind() override;
    LdapSearchResults* search(const LdapSearchConfig& config) override;
    LdapOperationResult* add(const QString& dn, const QList<LdapAttribute>& attributes) override;
    LdapOperationResult* remove(const QString& dn) override;
    LdapOperationResult* compare(const QString& dn, const QString& attributeDescription,
        const LdapAttributeValue& value) override;
    LdapOperationResult* modify(const QString& dn, const QList<LdapModifyOption>& changes) override;
    LdapOperationResult* modify(const QString& dn, const QString& newRdn, bool deleteOldRdn,
        const QString& newSuperior) override;
    State state() const override { return m_state; }
    void setConnectTimeout(int milliseconds) override;
    void setOperationTimeout(int milliseconds) override;

signals:
    void newLDAPMessage(const ldap_impl::LDAPMessage& message);

private:
    void setState(State state);
    void send(const LDAPMessage& message);
    int takeMessageId() { return m_nextMessageId++; }
    void onNewLDAPMessage(const ldap_impl::LDAPMessage& message);
    void onSocketReady();
    void onSocketError(QAbstractSocket::SocketError error);
    void onSocketDisconnected();
    void onSocketReadyRead();
    /// Cuts and dispatches at most one frame, then schedules itself for the next turn while
    /// frames may be left.
    void readOneFrame();

    State m_state = Disconnected;
    LDAPSocket* m_socket;
    QByteArray m_buffer;
    /// A readOneFrame() call is queued; readyRead then leaves the bytes to it.
    bool m_readScheduled = false;
    int m_nextMessageId = 1;
    int m_connectTimeoutMs = DefaultConnectTimeoutMs;
    int m_operationTimeoutMs = DefaultOperationTimeoutMs;
};

} // namespace ldap_impl
