#pragma once

#include "ldap/src/LdapAttribute.h"
#include "ldap/src/LdapAttributeValue.h"
#include "ldap/src/LdapModifyOption.h"
#include "ldap/src/LdapOperationResult.h"
#include "ldap/src/LdapSearchConfig.h"
#include "ldap/src/LdapSearchResults.h"

#include <QList>
#include <QObject>
#include <QString>

/// An asynchronous LDAPv3 client over one TCP or TLS connection. Lives on the thread that made
/// it and never blocks: calls return at once and progress arrives through stateChanged() here
/// and on the result objects. An operation called in a state where it is not allowed does
/// nothing, sends nothing and returns a null pointer. Result objects are children of the client.
///
/// No exchange can hang: the connect time-out runs from the start of the connection until the
/// bind is answered (TLS handshake and bind included), and every operation has its own time-out
/// after which its result object reports Failed. A server that closes the connection leaves the
/// client Disconnected; one that announces an envelope larger than 16 MiB, or one this client
/// cannot read, ends it with Error.
class LdapClient : public QObject
{
    Q_OBJECT
public:
    enum State : qint32 {
        Disconnected = 0,
        Connected = 1,
        Bound = 2,
        BindFailed = 3,
        /// Final: the client must be discarded.
        Error = 4,
    };
    Q_ENUM(State)

    static constexpr int DefaultConnectTimeoutMs = 15000;
    static constexpr int DefaultOperationTimeoutMs = 30000;

    /// The implementation, owned by the caller or the parent.
    static LdapClient* createInstance(QObject* parent);

    explicit LdapClient(QObject* parent);

public slots:
    /// Only in Disconnected; Connected follows once TCP (and with ssl the TLS handshake) is up.
    virtual void connect(const QString& host, quint16 port, bool ssl) = 0;
    /// Only in Connected; the answer moves the client to Bound or BindFailed. A non-empty DN
    /// with an empty password is refused without sending anything (BindFailed on the next turn
    /// of the event loop): servers take it as an unauthenticated bind. Both empty is the
    /// anonymous bind.
    virtual void bind(const QString& dn, const QString& password) = 0;
    /// Only in Bound; the client is Connected again.
    virtual void unbind() = 0;
    virtual LdapSearchResults* search(const LdapSearchConfig& config) = 0;
    /// Refused (null) when an attribute has no values.
    virtual LdapOperationResult* add(const QString& dn, const QList<LdapAttribute>& attributes) = 0;
    virtual LdapOperationResult* remove(const QString& dn) = 0;
    /// The answer's code is CompareTrue (6) or CompareFalse (5).
    virtual LdapOperationResult* compare(
        const QString& dn, const QString& attributeDescription, const LdapAttributeValue& value)
        = 0;
    /// Refused (null) when a change's attribute has no values.
    virtual LdapOperationResult* modify(const QString& dn, const QList<LdapModifyOption>& changes)
        = 0;
    /// A modify-DN request; an empty new superior sends none.
    virtual LdapOperationResult* modify(
        const QString& dn, const QString& newRdn, bool deleteOldRdn, const QString& newSuperior)
        = 0;
    virtual State state() const = 0;

    /// The connect time-out used by later connect() calls (default 15,000 ms).
    virtual void setConnectTimeout(int milliseconds) = 0;
    /// The time-out of operations started later (default 30,000 ms); a search waits its
    /// configured server time limit on top of it.
    virtual void setOperationTimeout(int milliseconds) = 0;

signals:
    void stateChanged();
};
