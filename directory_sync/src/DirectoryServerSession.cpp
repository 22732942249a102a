/*
 * Opens a connection with the host, port and SSL flag of the stored options and carries it from
 * connected to bound, driven by the client's state changes alone. Outcomes are only logged here;
 * whoever holds the session reacts to them through the client's own signal.
 */
#include "directory_sync/src/DirectoryServerSession.h"

#include "engine/src/Engine.h"
#include "engine/src/ServerPropertyEngine.h"
#include "ldap/src/LdapClient.h"
#include "model/permissions_options/src/DirectoryServerOptions.h"

#include <QDebug>

DirectoryServerSession::DirectoryServerSession(
    Engine* engine, const QString& dn, const QString& password, QObject* parent)
    : QObject(parent)
    , m_engine(engine)
    , m_dn(dn)
    , m_password(password)
    , m_client(LdapClient::createInstance(this))
{
    // Hooked up before connect() is called, so that even a state change reported straight away
    // reaches the slot that sends the bind.
    QObject::connect(
        m_client, &LdapClient::stateChanged, this, &DirectoryServerSession::onClientStateChanged);
    const DirectoryServerOptions options
        = m_engine->serverPropertyEngine()->directoryServerOptions();
    m_client->connect(options.hostPort().m_host, options.hostPort().m_port, options.isSslEnabled());
}

void DirectoryServerSession::onClientStateChanged()
{
    switch (m_client->state()) {
    case LdapClient::Connected:
        qDebug().noquote() << "Directory Server binding, DN: " + m_dn;
        m_client->bind(m_dn, m_password);
        break;
    case LdapClient::Bound:
        qDebug().noquote() << "Directory Server binding success, DN: " + m_dn;
        break;
    case LdapClient::BindFailed:
        qWarning().noquote() << "Directory Server binding failure, DN: " + m_dn;
        break;
    case LdapClient::Disconnected:
    case LdapClient::Error:
        qDebug().noquote() << "Directory Server communication failure, DN: " + m_dn;
        break;
    }
}
