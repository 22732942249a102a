#pragma once

#include "client_server_protocol/src/handshake_login_logout/LoginRequest.h"
#include "client_server_protocol/src/handshake_login_logout/LoginResponse.h"
#include "client_server_protocol/src/handshake_login_logout/LoginResponseStatus.h"
#include "engine/src/PasswordWorkPool.h"
#include "model/users_rooms/src/User.h"

#include <QObject>
#include <QPointer>
#include <QString>

class DirectoryServerSession;
class EngineEvent;
class LdapClient;
class LdapSearchResults;
class OrlimoServer;
class UserSession;

namespace network_message_processor_impl {

/// Checks a login against the directory server of the stored options: an administrator bind, a
/// search for the entry of the user name, a bind as that entry with the sent password; then the
/// entry is synchronised into the local database (under the lower-cased name) and the local
/// routine finishes the login. Every step is entered on a state change of the LDAP objects; the
/// first outcome is the answer and later ones are dropped. A change of the directory options
/// while it runs ends it as unavailable. Deletes itself (and with it both LDAP sessions) once it
/// has answered. Main thread only.
class LoginViaDirectoryServerRoutine : public QObject
{
    Q_OBJECT

public:
    LoginViaDirectoryServerRoutine(
        const client_server_protocol::LoginRequest& request, OrlimoServer* server);
    ~LoginViaDirectoryServerRoutine() override;

    void startAndDeleteLater();
    /// The password pool's lane of this login's work (its peer's address); call before starting.
    void setPasswordWorkLane(const PasswordWorkPool::Lane& lane) { m_passwordWorkLane = lane; }

signals:
    /// Emitted once; the session is null on failure.
    void done(const client_server_protocol::LoginResponse& response, UserSession* userSession);

private slots:
    void onEngineEvent(const EngineEvent& event);
    void onDirectoryServerAdminSessionStateChanged();
    void onDirectoryServerUserSearchResultsStateChanged();
    void onDirectoryServerUserSessionStateChanged();
    void onLocalLoginDone(
        const client_server_protocol::LoginResponse& response, UserSession* userSession);

private:
    struct PreparedPassword
    {
        bool isStored = false;
        QString value; // what the user's password value is to be
    };

    /// The local user of the name; answers (and m_isAnswered) when he is a local account.
    User findLocalAccount();
    void preparePasswordValue();
    void onPasswordPrepared(const PreparedPassword& prepared);
    void createDirectoryServerSession(
        DirectoryServerSession** session, const QString& dn, const QString& password);
    /// True once the client is bound; otherwise answers its failure (a refused bind with the
    /// given status) or, while the bind is under way, waits.
    bool isBound(LdapClient* client, LoginResponseStatus bindRefused);
    void replyWithError(LoginResponseStatus status);
    /// Runs a step entered on a later turn; should it throw before the routine answered, the
    /// answer is an unknown error, and the exception goes on.
    template <typename Step> void replyOnFault(Step step);
    QString searchQueryText() const;

    client_server_protocol::LoginRequest m_request;
    OrlimoServer* m_server;
    DirectoryServerSession* m_adminSession = nullptr;
    DirectoryServerSession* m_userSession = nullptr;
    QPointer<LdapSearchResults> m_searchResults;
    QString m_attrNameForUserAuth;
    QString m_checkedPasswordHash;
    PasswordWorkPool::Lane m_passwordWorkLane;
    bool m_isAnswered = false;
    /// Whether done() was emitted, by this routine or the local one it handed over to.
    bool m_isDone = false;
};

} // namespace network_message_processor_impl
