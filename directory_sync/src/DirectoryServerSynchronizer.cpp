/*
 * Brings the users of a directory server into the engine on a timer and suspends those who have
 * left the directory. A run starts in sync() and goes through an admin bind, one search, a map
 * from lower-cased user name to attributes, batches of users spread over event loop turns, and
 * last the suspension pass. Its progress lives in members, so a new run first drops the old
 * session, clears the map and raises the generation number, which turns a batch still queued by
 * the old run into a no-op.
 */
#include "directory_sync/src/DirectoryServerSynchronizer.h"

#include "directory_sync/src/DirectoryServerSession.h"
#include "directory_sync/src/DirectoryServerUserSynchronizerUtil.h"
#include "engine/src/Engine.h"
#include "engine/src/EngineEvent.h"
#include "engine/src/EngineEventType.h"
#include "engine/src/PasswordHashing.h"
#include "engine/src/ServerPropertyChangedEngineEvent.h"
#include "engine/src/ServerPropertyEngine.h"
#include "engine/src/UserEngine.h"
#include "foundation/green_timer/src/GreenTimer.h"
#include "ldap/src/LdapClient.h"
#include "ldap/src/LdapSearchConfig.h"
#include "ldap/src/LdapSearchPresentFilter.h"
#include "ldap/src/LdapSearchResults.h"
#include "model/permissions_options/src/DirectoryServerOptions.h"
#include "model/permissions_options/src/ServerPropertyType.h"
#include "model/users_rooms/src/User.h"
#include "model/users_rooms/src/UserSet.h"
#include "model/users_rooms/src/UserStatus.h"

#include <QDateTime>
#include <QDebug>
#include <QList>
#include <QMap>
#include <QSharedPointer>
#include <QTimer>

#include <algorithm>
#include <utility>

namespace {

constexpr qint32 kSearchTimeLimitSeconds = 30;
/// Nobody knows the password of a new directory user: he logs in through the directory, which
/// replaces the value with the stretch of the password he types. Until then no password verifies
/// against it, and making it costs no stretch, however many users a synchronisation creates.
QString randomPasswordHash() { return PasswordHashing::unmatchableStoredForm(); }

} // namespace

DirectoryServerSynchronizer::DirectoryServerSynchronizer(Engine* engine, QObject* parent)
    : QObject(parent)
    , m_engine(engine)
    , m_syncTimer(new GreenTimer(this))
{
    // Each run arms the timer again itself. While synchronisation is switched off nothing is
    // armed, and only a change of the options starts it again.
    m_syncTimer->setSingleShot(true);
    QObject::connect(m_syncTimer, &GreenTimer::timeout, this, &DirectoryServerSynchronizer::sync);
    QObject::connect(
        m_engine, &Engine::engineEvent, this, &DirectoryServerSynchronizer::onEngineEvent);

    // The first synchronisation runs from the event loop, once whoever made this is done.
    auto* firstSyncTimer = new GreenTimer(this);
    firstSyncTimer->setSingleShot(true);
    firstSyncTimer->setInterval(0);
    QObject::connect(firstSyncTimer, &GreenTimer::timeout, this, [this, firstSyncTimer]() {
        // Deleted later, not at once, because the timer is still emitting the signal that runs
        // this lambda.
        firstSyncTimer->deleteLater();
        sync();
    });
    firstSyncTimer->start();
}

bool DirectoryServerSynchronizer::isDirectoryUsersSynchronizeEnabled() const
{
    const DirectoryServerOptions options
        = m_engine->serverPropertyEngine()->directoryServerOptions();
    return options.isDirectoryServerEnabled() && options.isUserSyncEnabled();
}

qint64 DirectoryServerSynchronizer::effectiveSyncIntervalMillis(qint64 configuredMillis)
{
    // A configured interval outside the two limits is replaced by the nearer one, not refused.
    return qBound(kMinSyncIntervalMillis, configuredMillis, kMaxSyncIntervalMillis);
}

void DirectoryServerSynchronizer::sync()
{
    // This teardown comes before the check of the options, so switching synchronisation off also
    // stops a run that is under way. Clearing the map leaves m_nextPendingUser invalid; the raised
    // generation keeps a queued batch from using it. Users already mapped by the old run stay as
    // they were written.
    m_syncTimer->stop();
    destroyDirectoryServerClient();
    ++m_syncGeneration;
    m_pendingUsers.clear();
    if (!isDirectoryUsersSynchronizeEnabled())
        return;

    const DirectoryServerOptions options
        = m_engine->serverPropertyEngine()->directoryServerOptions();
    m_session
        = new DirectoryServerSession(m_engine, options.adminDn(), options.adminPassword(), this);
    QObject::connect(m_session->client(), &LdapClient::stateChanged, this,
        &DirectoryServerSynchronizer::onDirectoryServerAdminSessionStateChanged);

    // Due that long after this one started, whether it has finished by then or not.
    m_syncTimer->start(effectiveSyncIntervalMillis(options.userSyncIntervalInMillis()));
}

void DirectoryServerSynchronizer::onEngineEvent(const EngineEvent& event)
{
    if (event.type().value() != EngineEventType::ServerPropertyChanged)
        return;
    // The cast relies on the type check above. A change of the directory options restarts the
    // whole synchronisation at once, which also puts a new interval into effect.
    const auto& changed = static_cast<const ServerPropertyChangedEngineEvent&>(event);
    if (changed.m_serverProperty.type().value() == ServerPropertyType::DirectoryServerOptions)
        sync();
}

void DirectoryServerSynchronizer::destroyDirectoryServerClient()
{
    if (!m_session)
        return;
    // Nothing of the abandoned synchronisation may run once this returns, not even a result
    // that is already on its way.
    QObject::disconnect(m_session->client(), nullptr, nullptr, nullptr);
    // The search results emit signals of their own, which disconnecting the client does not cover,
    // so each of them is cut off from this object as well.
    const QList<LdapSearchResults*> searches
        = m_session->client()->findChildren<LdapSearchResults*>();
    for (LdapSearchResults* results : searches)
        QObject::disconnect(results, nullptr, this, nullptr);
    // This can run inside a signal of the client or of its results, so the session must outlive
    // the call.
    m_session->deleteLater();
    // Cleared now although the object lives on for a moment: a second call returns early, and the
    // slots see that no run is active.
    m_session.clear();
}

void DirectoryServerSynchronizer::onDirectoryServerAdminSessionStateChanged()
{
    if (!m_session)
        return;
    LdapClient* client = m_session->client();
    switch (client->state()) {
    // The session's own slot has already sent the bind, so there is nothing to do until its
    // outcome arrives.
    case LdapClient::Connected:
        break;
    case LdapClient::Disconnected:
    case LdapClient::BindFailed:
    case LdapClient::Error:
        // The session has logged why; the next attempt is the timer's.
        destroyDirectoryServerClient();
        break;
    case LdapClient::Bound: {
        const DirectoryServerOptions options
            = m_engine->serverPropertyEngine()->directoryServerOptions();
        // The filter asks for entries under the base DN that have the user name attribute at all,
        // whatever its value, since an entry without it could not be matched to a user.
        const LdapSearchConfig config(options.baseDnForUserAuth(), LdapSearchConfig::WholeSubtree,
            LdapSearchConfig::DerefAlways, 0, kSearchTimeLimitSeconds, false,
            QSharedPointer<LdapSearchFilter>(
                new LdapSearchPresentFilter(options.attrNameForUserAuth())),
            DirectoryServerUserSynchronizerUtil::directoryAttributeNamesToSynchronize(m_engine));
        LdapSearchResults* results = client->search(config);
        // Without a results object no signal would ever end this run, so the session is dropped
        // here and the next attempt is left to the timer.
        if (!results) {
            destroyDirectoryServerClient();
            break;
        }
        QObject::connect(results, &LdapSearchResults::stateChanged, this,
            &DirectoryServerSynchronizer::onDirectoryServerUsersSearchResultsStateChanged);
        break;
    }
    }
}

void DirectoryServerSynchronizer::onDirectoryServerUsersSearchResultsStateChanged()
{
    // Results that belong to a session other than the current one are ignored, so an abandoned
    // search cannot feed its entries into a newer run.
    auto* results = qobject_cast<LdapSearchResults*>(sender());
    if (!results || !m_session || results->client() != m_session->client())
        return;
    if (results->state() == LdapSearchResults::Pending)
        return;
    // The entries stay readable until the event loop deletes the session.
    destroyDirectoryServerClient();
    // A search that ended in another state changes no user: nobody is mapped and nobody is
    // suspended.
    if (results->state() != LdapSearchResults::Finished)
        return;

    const DirectoryServerOptions options
        = m_engine->serverPropertyEngine()->directoryServerOptions();
    const QString userNameAttribute = options.attrNameForUserAuth();

    QMap<QString, QList<LdapAttribute>> directoryUsers;
    for (const LdapSearchResultEntry& entry : results->results()) {
        const QList<LdapAttribute>& attributes = entry.attributes();
        const auto nameAttribute = std::find_if(attributes.cbegin(), attributes.cend(),
            [&](const LdapAttribute& attribute) { return attribute.name() == userNameAttribute; });
        // An entry without a name value is skipped. Where the attribute has several values, the
        // first one is the user name.
        if (nameAttribute == attributes.cend() || nameAttribute->values().isEmpty())
            continue;
        const QString userName = nameAttribute->values().first().toString().toLower();
        if (userName.isEmpty())
            continue;
        // Entries named "Anna" and "anna" both become "anna": the first one met keeps its
        // attributes, the second is logged and dropped.
        if (directoryUsers.contains(userName)) {
            qWarning().noquote()
                << QStringLiteral("Found duplicate userName records when synchronizing Directory "
                                  "Users, ")
                    + QStringLiteral(" probably you have two or more Directory Users with "
                                     "different letters case, ")
                    + QStringLiteral(" Orlimo lower-cases all User names, duplicate userName : ")
                    + userName;
            continue;
        }
        directoryUsers.insert(userName, attributes);
    }

    // The map moves into a member because the batches outlast this call. The iterator has to be
    // taken from the member after the move.
    m_pendingUsers = std::move(directoryUsers);
    m_nextPendingUser = m_pendingUsers.cbegin();
    // Only a complete answer tells who has left; a partial one would suspend everyone whose
    // entry did not make it.
    const LdapResult& result = results->result();
    m_incompleteSearchResult = result.isSuccess() ? QString() : result.toString();
    // Runs for a partial answer too: the users it does hold are still mapped, and only the
    // suspension is left out.
    mapPendingUsers();
}

// Handles at most kUsersPerTurn users, then gives the event loop a turn before going on from
// m_nextPendingUser. With three times that many pending it takes three turns, and the suspension
// pass follows in the third. With none pending it goes straight to that pass.
void DirectoryServerSynchronizer::mapPendingUsers()
{
    UserEngine* users = m_engine->userEngine();
    for (int mapped = 0; mapped < kUsersPerTurn && m_nextPendingUser != m_pendingUsers.cend();
         ++mapped, ++m_nextPendingUser) {
        const QString& userName = m_nextPendingUser.key();
        const User user = users->findUserByUserName(userName);
        // A known user is passed on with his stored hash, so that a synchronisation does not
        // replace his password; only a name not found yet gets the unmatchable one.
        const QString passwordHash = user.isNull() ? randomPasswordHash() : user.passwordHash();
        DirectoryServerUserSynchronizerUtil(
            m_engine, userName, passwordHash, m_nextPendingUser.value())
            .sync();
    }
    if (m_nextPendingUser != m_pendingUsers.cend()) {
        // The generation is captured by value. If sync() runs before this fires, the numbers
        // differ and the call ends before it touches the invalid iterator.
        QTimer::singleShot(0, this, [this, generation = m_syncGeneration] {
            if (generation == m_syncGeneration)
                mapPendingUsers();
        });
        return;
    }
    // Must come before the map is cleared, as it is the list of who is still present; against an
    // empty map every directory user would count as departed.
    suspendDepartedUsers();
    m_pendingUsers.clear();
}

void DirectoryServerSynchronizer::suspendDepartedUsers()
{
    if (!m_incompleteSearchResult.isEmpty()) {
        qWarning().noquote()
            << "Directory Users search did not complete, no User suspended, result: "
                + m_incompleteSearchResult;
        return;
    }

    UserEngine* users = m_engine->userEngine();
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    const UserSet allUsers = users->allUsers();
    // Only users marked as coming from the directory are considered, so local accounts keep their
    // status. The look-up needs stored user names in lower case, like the keys of the map.
    for (const User& user : allUsers.users()) {
        // One who is suspended already has nothing to change: writing him again would announce
        // him to everyone who sees him, and log him, at every synchronisation.
        if (!user.properties().isUserFromDirectoryServer()
            || m_pendingUsers.contains(user.userName())
            || user.status() == UserStatus(UserStatus::Suspended))
            continue;
        qInfo().noquote() << "Suspending User due to not being in Directory Server, userName: "
                + user.userName();
        // Everything but the status and the last timestamp is carried over unchanged, including
        // the password hash and the admin flag: the user is kept, not deleted.
        users->updateUser(
            User(user.userId(), user.userName(), user.passwordHash(), UserStatus::Suspended,
                user.isAdmin(), user.properties(), user.createdUtcMillis(), now));
    }
}
