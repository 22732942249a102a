#pragma once

#include "ldap/src/LdapAttribute.h"

#include <QList>
#include <QObject>
#include <QString>

class Engine;
class LdapClient;

/// One connection to the directory server of the stored directory options, bound with one DN
/// and password. The connection starts in the constructor and the session binds by itself once
/// it is up; its progress is the state of client(). The session never retries: its owner deletes
/// it (with deleteLater, usually from inside a signal of the client) and makes a new one.
/// Deleting it closes the connection without an unbind. Main thread only.
///
/// The enabled flags of the options are not looked at: whether the directory is in use is the
/// caller's decision.
class DirectoryServerSession : public QObject
{
    Q_OBJECT
public:
    DirectoryServerSession(
        Engine* engine, const QString& dn, const QString& password, QObject* parent);

    /// Owned by the session; results made through it die with the session. The session's own
    /// slot is connected first, so a caller that sees Connected finds the bind already sent.
    LdapClient* client() const { return m_client; }

    /// The entry attributes a directory login found for this user, kept until its bind succeeds.
    void setAttributes(const QList<LdapAttribute>& attributes) { m_attributes = attributes; }
    const QList<LdapAttribute>& attributes() const { return m_attributes; }

public slots:
    void onClientStateChanged();

private:
    Engine* m_engine;
    QString m_dn;
    // Never logged.
    QString m_password;
    LdapClient* m_client;
    QList<LdapAttribute> m_attributes;
};
