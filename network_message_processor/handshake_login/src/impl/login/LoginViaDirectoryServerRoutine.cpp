/*
 * Logs a user in through an LDAP directory and then through the local database. The chain runs on
 * signals: the administrator session binds, the search yields exactly one entry, the user session
 * binds with the sent password, the password pool prepares the value to store, and the
 * synchronised user goes to the local routine. Two flags steer it: m_isAnswered closes the routine
 * to further LDAP, option and pool results, and m_isDone records that the caller has its signal.
 * They differ only while the local routine is at work, when the directory part is settled but
 * nothing has been emitted yet.
 */
#include "network_message_processor/handshake_login/src/impl/login/LoginViaDirectoryServerRoutine.h"

#include "directory_sync/src/DirectoryServerSession.h"
#include "directory_sync/src/DirectoryServerUserSynchronizerUtil.h"
#include "engine/src/Engine.h"
#include "engine/src/EngineEvent.h"
#include "engine/src/PasswordHashing.h"
#include "engine/src/PasswordWorkPool.h"
#include "engine/src/ServerPropertyChangedEngineEvent.h"
#include "engine/src/ServerPropertyEngine.h"
#include "engine/src/UserEngine.h"
#include "ldap/src/LdapAttributeValue.h"
#include "ldap/src/LdapClient.h"
#include "ldap/src/LdapSearchConfig.h"
#include "ldap/src/LdapSearchEqualityMatchFilter.h"
#include "ldap/src/LdapSearchResults.h"
#include "model/permissions_options/src/DirectoryServerOptions.h"
#include "model/permissions_options/src/ServerPropertyType.h"
#include "model/users_rooms/src/User.h"
#include "model/users_rooms/src/UserProperties.h"
#include "network_message_processor/handshake_login/src/impl/login/LoginViaLocalDatabaseRoutine.h"
#include "serialization/src/BoundedText.h"
#include "server/src/OrlimoServer.h"
#include "server/src/UserSession.h"

#include <QDebug>
#include <QSharedPointer>

namespace network_message_processor_impl {

using namespace client_server_protocol;

namespace {

// The server-side limit of the user search, in seconds.
constexpr qint32 kSearchTimeLimitSeconds = 8;

} // namespace

// Without a parent the object belongs to itself until deleteLater() runs. Option changes are
// watched from here on, so one that arrives during any directory step ends the login.
LoginViaDirectoryServerRoutine::LoginViaDirectoryServerRoutine(
    const LoginRequest& request, OrlimoServer* server)
    : QObject(nullptr)
    , m_request(request)
    , m_server(server)
{
    connect(m_server->engine(), &Engine::engineEvent, this,
        &LoginViaDirectoryServerRoutine::onEngineEvent);
}

LoginViaDirectoryServerRoutine::~LoginViaDirectoryServerRoutine() = default;

// Connect to done() before calling this: an empty password is answered within the call.
void LoginViaDirectoryServerRoutine::startAndDeleteLater()
{
    // A directory takes a DN with an empty password as an unauthenticated bind, which it grants:
    // no bind is tried at all.
    if (m_request.password().isEmpty()) {
        replyWithError(LoginResponseStatus::DirectoryServerInvalidCredentialsError);
        return;
    }
    const DirectoryServerOptions options
        = m_server->engine()->serverPropertyEngine()->directoryServerOptions();
    // Kept as a member so that the search filter and the logged query name the same attribute.
    m_attrNameForUserAuth = options.attrNameForUserAuth();
    createDirectoryServerSession(&m_adminSession, options.adminDn(), options.adminPassword());
    connect(m_adminSession->client(), &LdapClient::stateChanged, this,
        &LoginViaDirectoryServerRoutine::onDirectoryServerAdminSessionStateChanged);
}

// The session is a child of this routine, so its connection lives as long as the routine does.
void LoginViaDirectoryServerRoutine::createDirectoryServerSession(
    DirectoryServerSession** session, const QString& dn, const QString& password)
{
    *session = new DirectoryServerSession(m_server->engine(), dn, password, this);
}

void LoginViaDirectoryServerRoutine::onEngineEvent(const EngineEvent& event)
{
    if (event.type() != EngineEventType::ServerPropertyChanged) {
        return;
    }
    // The cast is valid only because the event type was checked above.
    const auto& changed = static_cast<const ServerPropertyChangedEngineEvent&>(event);
    // Bindings and search results obtained under the old options no longer count. Once the local
    // routine has taken over, m_isAnswered is set and the change has no effect on this login.
    if (changed.m_serverProperty.type() == ServerPropertyType::DirectoryServerOptions) {
        replyWithError(LoginResponseStatus::DirectoryServerUnavailableError);
    }
}

void LoginViaDirectoryServerRoutine::onDirectoryServerAdminSessionStateChanged()
{
    // deleteLater() leaves the object alive until the event loop deletes it, so state changes can
    // still arrive after the answer.
    if (m_isAnswered) {
        return;
    }
    LdapClient* client = m_adminSession->client();
    // The bind is tested before the search pointer on purpose: if the administrator connection is
    // lost while the search runs, the login still ends as unavailable. The second test keeps a
    // repeated change to the bound state from starting another search.
    if (!isBound(client, LoginResponseStatus::DirectoryServerMisconfigurationError)
        || m_searchResults) {
        return;
    }
    const DirectoryServerOptions options
        = m_server->engine()->serverPropertyEngine()->directoryServerOptions();
    // The name goes into an equality filter as a value of its own and in the spelling the client
    // sent; lower-casing applies only to the local account.
    const LdapSearchConfig config(options.baseDnForUserAuth(), LdapSearchConfig::WholeSubtree,
        LdapSearchConfig::DerefAlways, 0, kSearchTimeLimitSeconds, false,
        QSharedPointer<LdapSearchEqualityMatchFilter>::create(
            m_attrNameForUserAuth, LdapAttributeValue(m_request.userName())),
        DirectoryServerUserSynchronizerUtil::directoryAttributeNamesToSynchronize(
            m_server->engine()));
    m_searchResults = client->search(config);
    // No result object means that no state change would ever follow, so the failure has to be
    // answered here.
    if (!m_searchResults) {
        qDebug().noquote() << "Directory Server search failure, search query: "
                + BoundedText::cut(searchQueryText());
        replyWithError(LoginResponseStatus::DirectoryServerUserSearchError);
        return;
    }
    connect(m_searchResults, &LdapSearchResults::stateChanged, this,
        &LoginViaDirectoryServerRoutine::onDirectoryServerUserSearchResultsStateChanged);
}

void LoginViaDirectoryServerRoutine::onDirectoryServerUserSearchResultsStateChanged()
{
    // The QPointer turns null when the result object is destroyed, which makes the accesses below
    // valid.
    if (m_isAnswered || !m_searchResults) {
        return;
    }
    const QString query = searchQueryText();
    switch (m_searchResults->state()) {
    case LdapSearchResults::Pending:
        return;
    case LdapSearchResults::Finished:
        break;
    case LdapSearchResults::Failed:
        qDebug().noquote() << "Directory Server search failure, search query: "
                + BoundedText::cut(query);
        replyWithError(LoginResponseStatus::DirectoryServerUserSearchError);
        return;
    }
    // A final answer other than success (a wrong base DN, a limit exceeded) leaves the entries
    // incomplete: neither "no such user" nor a single entry can be trusted then.
    if (!m_searchResults->result().isSuccess()) {
        qDebug().noquote() << "Directory Server search failure, search query: "
                + BoundedText::cut(query);
        replyWithError(LoginResponseStatus::DirectoryServerUserSearchError);
        return;
    }
    const auto& entries = m_searchResults->results();
    // This is a real "no such user", since only a successful, complete search gets here.
    if (entries.isEmpty()) {
        qDebug().noquote() << "Directory Server search empty, search query: "
                + BoundedText::cut(query);
        replyWithError(LoginResponseStatus::NoSuchUserError);
        return;
    }
    // With two entries there is no telling whose password was sent, so no bind is tried with
    // either.
    if (entries.size() > 1) {
        qDebug().noquote() << "Directory Server search found duplicates, search query: "
                + BoundedText::cut(query);
        replyWithError(LoginResponseStatus::DirectoryServerDuplicateUsersError);
        return;
    }
    // This bind is the password check: the directory accepts or refuses the sent password for the
    // DN it returned itself.
    createDirectoryServerSession(&m_userSession, entries.first().dn(), m_request.password());
    connect(m_userSession->client(), &LdapClient::stateChanged, this,
        &LoginViaDirectoryServerRoutine::onDirectoryServerUserSessionStateChanged);
    // The attributes wait in the session until onPasswordPrepared() passes them to the
    // synchronizer.
    m_userSession->setAttributes(entries.first().attributes());
}

// A refused bind here means a wrong password, whereas for the administrator session it means wrong
// options. A connection lost while the password work runs also comes through here and ends the
// login as unavailable.
void LoginViaDirectoryServerRoutine::onDirectoryServerUserSessionStateChanged()
{
    if (m_isAnswered) {
        return;
    }
    if (!isBound(
            m_userSession->client(), LoginResponseStatus::DirectoryServerInvalidCredentialsError)) {
        return;
    }
    replyOnFault([this] { preparePasswordValue(); });
}

template <typename Step> void LoginViaDirectoryServerRoutine::replyOnFault(Step step)
{
    try {
        step();
    } catch (...) {
        // The step may have set m_isAnswered for the handover and then thrown, which would make
        // replyWithError() drop the answer, so the flag is taken back first. If done() was already
        // emitted, nothing more is sent.
        if (!m_isDone) {
            m_isAnswered = false;
            replyWithError(LoginResponseStatus::UnknownError);
        }
        throw;
    }
}

// Returns a null user when the name is new. It may also have answered with an error, so callers
// must test m_isAnswered before they use the result.
User LoginViaDirectoryServerRoutine::findLocalAccount()
{
    // "Anna" and "anna" lead to the same local account, the one the synchronizer writes to.
    const QString userName = m_request.userName().toLower();
    const User existing = m_server->engine()->userEngine()->findUserByUserName(userName);
    // The directory must not take over a local account whose name only differs in case.
    if (!existing.isNull() && !existing.properties().isUserFromDirectoryServer()) {
        qWarning().noquote() << "A local user not from the directory server has the name"
                             << userName;
        replyWithError(LoginResponseStatus::DirectoryServerUnsupportedUserNameError);
    }
    return existing;
}

void LoginViaDirectoryServerRoutine::preparePasswordValue()
{
    const User existing = findLocalAccount();
    if (m_isAnswered)
        return;
    // Whether the directory's password is the stored one, and otherwise its stretch: tens of
    // milliseconds each, on the password pool, so that the event loop serves everyone meanwhile.
    m_checkedPasswordHash = existing.passwordHash();
    // The work runs on a pool thread and therefore captures copies only, not this routine. The two
    // callbacks do use the routine, and both go through replyOnFault() so that an exception still
    // yields an answer.
    m_server->engine()->passwordWorkPool()->submit(
        this,
        [stored = m_checkedPasswordHash, sent = User::passwordHash(m_request.password())] {
            PreparedPassword prepared;
            // On a match the stored value is kept as it is. A fresh stretch would differ from it
            // and look like a changed password, which later rules out session reuse.
            prepared.isStored = !stored.isEmpty() && PasswordHashing::matches(stored, sent);
            // Should the stretch fail, the engine is given the hash to stretch itself.
            prepared.value = prepared.isStored ? stored : PasswordHashing::storedForm(sent);
            if (prepared.value.isEmpty())
                prepared.value = sent;
            return prepared;
        },
        [this](const PreparedPassword& prepared) {
            replyOnFault([&] { onPasswordPrepared(prepared); });
        },
        m_passwordWorkLane,
        [this, sent = User::passwordHash(m_request.password())] {
            // As for a failed stretch: the engine is given the hash to stretch itself.
            replyOnFault([&] { onPasswordPrepared(PreparedPassword { false, sent }); });
        });
}

void LoginViaDirectoryServerRoutine::onPasswordPrepared(const PreparedPassword& prepared)
{
    // The login may have been answered while the work was running, by an option change or a lost
    // connection.
    if (m_isAnswered)
        return;
    // Looked up again, because during the work the name may have gained a local account or a new
    // password.
    const User existing = findLocalAccount();
    if (m_isAnswered)
        return;
    // Changed while the work ran: the check holds for the value as it is now.
    if (existing.passwordHash() != m_checkedPasswordHash) {
        // The prepared value was made against an outdated hash, so the work starts over with the
        // present one.
        preparePasswordValue();
        return;
    }
    const QString userName = m_request.userName().toLower();
    DirectoryServerUserSynchronizerUtil synchronizer(
        m_server->engine(), userName, prepared.value, m_userSession->attributes());
    if (!synchronizer.sync()) {
        replyWithError(LoginResponseStatus::DirectoryServerUnsupportedUserNameError);
        return;
    }
    // Set before the handover, so that late LDAP or option signals cannot answer alongside the
    // local routine.
    m_isAnswered = true;
    auto* localRoutine = new LoginViaLocalDatabaseRoutine(m_request, m_server, userName);
    // The local routine starts out as a child of the server; from here on it is destroyed with
    // this one.
    localRoutine->setParent(this);
    localRoutine->setPasswordWorkLane(m_passwordWorkLane);
    // The value is the stored one that the password verified against, or the password's own
    // stretch: the local login needs no second check while the user keeps it.
    localRoutine->setProvenPasswordHash(prepared.value);
    // A new password in the directory replaced the stored value, and the sessions of the old
    // one are ending: a mobile device's session among them would die right after this answer.
    const User synchronized = m_server->engine()->userEngine()->findUserByUserName(userName);
    // "existing" was read before sync() and "synchronized" after it, so a difference means that
    // this login replaced the password. A user just created has no earlier sessions to avoid.
    if (!existing.isNull() && synchronized.passwordHash() != existing.passwordHash()) {
        localRoutine->refuseSessionReuse();
    }
    // Connected before the start, because with a proven hash the local routine can emit done()
    // within that call.
    connect(localRoutine, &LoginViaLocalDatabaseRoutine::done, this,
        &LoginViaDirectoryServerRoutine::onLocalLoginDone);
    localRoutine->startAndDeleteLater();
}

void LoginViaDirectoryServerRoutine::onLocalLoginDone(
    const LoginResponse& response, UserSession* userSession)
{
    // Set before the signal, so that a listener that throws does not cause a second answer through
    // replyOnFault().
    m_isDone = true;
    deleteLater();
    emit done(response, userSession);
}

// Not a plain query: on a failed state it answers the login itself. Callers just return on false,
// whether the login is over or the next state change is awaited.
bool LoginViaDirectoryServerRoutine::isBound(LdapClient* client, LoginResponseStatus bindRefused)
{
    switch (client->state()) {
    case LdapClient::Disconnected:
    case LdapClient::Error:
        replyWithError(LoginResponseStatus::DirectoryServerUnavailableError);
        return false;
    case LdapClient::BindFailed:
        replyWithError(bindRefused);
        return false;
    case LdapClient::Connected:
        // The bind is under way.
        return false;
    case LdapClient::Bound:
        break;
    }
    return true;
}

// The flags are set before the signal, so a nested call from a listener is dropped. Deletion is
// deferred because this often runs inside a signal of an LDAP object that the routine owns.
void LoginViaDirectoryServerRoutine::replyWithError(LoginResponseStatus status)
{
    if (m_isAnswered) {
        return;
    }
    m_isAnswered = true;
    m_isDone = true;
    emit done(LoginViaLocalDatabaseRoutine::errorResponse(m_request, status, m_server), nullptr);
    deleteLater();
}

// Text such as "uid=anna" for log lines only; the search itself uses the filter object. Callers
// shorten it because the name comes from the client.
QString LoginViaDirectoryServerRoutine::searchQueryText() const
{
    return m_attrNameForUserAuth + QLatin1Char('=') + m_request.userName();
}

} // namespace network_message_processor_impl
