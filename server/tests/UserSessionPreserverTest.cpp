/*
 * Checks that sessions survive a server restart by way of snapshots in the storage. A preserver
 * attached to the server writes a snapshot when a session is made or changed, removes it when the
 * session ends, and restores what is stored in the first event-loop turn after the start. The
 * tests make sessions or place snapshots by hand, call the restart helper, and look at the new
 * server's pool. That helper destroys the old server with its sessions, so ids are copied
 * beforehand and sessions are looked up again afterwards.
 */
#include "server/src/UserSessionPreserver.h"

#include "engine/src/UserEngine.h"
#include "engine/src/UserSessionSnapshotEngine.h"
#include "engine/tests/EngineTestStack.h"
#include "model/permissions_options/src/UserPushNotificationOptions.h"
#include "model/users_rooms/src/User.h"
#include "model/users_rooms/src/UserProperties.h"
#include "model/users_rooms/src/UserSessionSnapshot.h"
#include "model/users_rooms/src/UserSessionSnapshotProperties.h"
#include "server/src/OrlimoServerConfig.h"
#include "server/src/SslArgs.h"
#include "server/src/UserSession.h"
#include "server/src/UserSessionExpirer.h"
#include "server/src/UserSessionPool.h"
#include "server/src/UserSessionUtil.h"
#include "server/tests/SessionsServerFixture.h"
#include "test_support/src/LogCapture.h"
#include "test_support/src/TestCertificate.h"
#include "test_support/src/WaitUntil.h"

#include <QDateTime>

#include <algorithm>

namespace sessions_test {
namespace {

// The log message without its leading number; tests put the expected count in front of it.
const QString kRestoredLine = QStringLiteral("UserSession-s restored from UserSessionSnapshot-s.");

class UserSessionPreserverTest : public SessionsServerFixture
{
protected:
    void SetUp() override
    {
        SessionsServerFixture::SetUp();
        if (HasFatalFailure())
            return;
        // The preserver must exist before the event loop runs below, as that turn is when it
        // restores. Were the restore left pending, it would run over snapshots that the test had
        // stored in the meantime.
        ensurePreserver();
        alice = addUser(QStringLiteral("alice"));
        bob = addUser(QStringLiteral("bob"));
        // The first turn of the event loop: the preserver's restore finds an empty store.
        inEventLoop([] {});
    }

    void TearDown() override
    {
        // The base goes first because a server started on the second engine still uses it. For
        // tests that made no second engine, deleting null does nothing.
        SessionsServerFixture::TearDown();
        delete m_restartedEngine;
        m_restartedEngine = nullptr;
    }

    UserSessionPreserver* ensurePreserver()
    {
        // Finds the preserver already attached to the current server or makes one. Tests also call
        // this to reach the preserver, so it has to be asked anew after a restart.
        auto* preserver = server()->findChild<UserSessionPreserver*>();
        return preserver ? preserver : new UserSessionPreserver(server());
    }

    /// Stops the server as the process does and starts a new one on the same storage, or on a
    /// new engine over the same database file; returns once the first event-loop turn ran.
    void restart(bool withNewEngine = false)
    {
        // The old server must be gone before the new one starts, so that the two never work on the
        // same storage together. All session pointers held by a test are invalid from here on.
        delete m_server;
        m_server = nullptr;
        // Ends the storage's transaction, as the event loop of the stopped process did.
        engine_test::EngineTestStack::endPass();
        // The fixture's engine outlives the server, so it can be used while there is none.
        Engine* engineAfterRestart = engine();
        if (withNewEngine) {
            // A fresh storage and cache over the same file can know only what was really written
            // there. Reusing the old engine would not show whether data had merely stayed in
            // memory.
            auto* databaseStorage = new StorageImpl(m_stack.databaseFilePathName(), nullptr);
            // Created without a parent, so TearDown deletes it. The member holds one engine, so a
            // test can ask for a new engine once.
            m_restartedEngine = new engine_impl::EngineImpl(
                StorageCache::createImpl(databaseStorage, nullptr), nullptr);
            engineAfterRestart = m_restartedEngine;
        }
        const test_support::TestCertificate& certificate
            = test_support::TestCertificate::instance();
        const OrlimoServerConfig config(HostPort(QStringLiteral("127.0.0.1"), 0),
            SslArgs(certificate.certificatePath, certificate.keyPath, QString()), false,
            m_stack.databaseFilePathName() + QStringLiteral(".attachments"),
            webApiSessionTimeoutInSeconds(), mobileSessionTimeoutInSeconds());
        // Taken before the server is constructed, so that times set during the restore cannot be
        // smaller.
        m_restartedUtcMillis = QDateTime::currentMSecsSinceEpoch();
        m_server = new OrlimoServer(config, engineAfterRestart, nullptr);
        // Comes before the event-loop turn, in the same order as in SetUp, so that the restore has
        // run when this method returns.
        ensurePreserver();
        inEventLoop([] {});
    }

    UserSessionSnapshotEngine* snapshots() const
    {
        // Goes through the server because after a restart with a new engine the fixture's own
        // engine is no longer the one in use.
        return server()->engine()->userSessionSnapshotEngine();
    }

    /// The ids in the store, which is left as it was.
    QList<QByteArray> storedIds() const
    {
        // Reading is done by taking, which empties the store, so the same list is written back at
        // once. Nothing may come between the two calls, or the snapshots would be lost.
        const QList<UserSessionSnapshot> taken = snapshots()->takeAllUserSessionSnapshots();
        snapshots()->syncUserSessionSnapshots(taken);
        QList<QByteArray> ids;
        for (const UserSessionSnapshot& snapshot : taken)
            ids.append(snapshot.userSessionId());
        // Sorted so that tests can compare with sorted() whatever the order in the store.
        std::sort(ids.begin(), ids.end());
        return ids;
    }

    static QList<QByteArray> sorted(QList<QByteArray> ids)
    {
        std::sort(ids.begin(), ids.end());
        return ids;
    }

    UserSessionSnapshot snapshotOf(qint64 userId, ClientType clientType, qint64 lastUsedAgoMillis,
        const QString& deviceToken = QStringLiteral("device-token")) const
    {
        // Gives each snapshot a new id and dates its last use back from now: an age of 30,000
        // means it was used 30 s ago.
        return UserSessionSnapshot(UserSessionUtil::generateUserSessionId(), userId,
            UserSessionSnapshotProperties(clientType, deviceToken, QString(), QByteArray(), false,
                UserPushNotificationOptions()),
            QDateTime::currentMSecsSinceEpoch() - lastUsedAgoMillis);
    }

    qint64 alice = 0, bob = 0;
    qint64 m_restartedUtcMillis = 0;
    // Null unless a test restarted with a new engine; owned by this fixture.
    Engine* m_restartedEngine = nullptr;
};

TEST_F(UserSessionPreserverTest, MobileAndWebSessionsComeBackWholeAfterARestart)
{
    const QByteArray key(32, '\x5a');
    const UserPushNotificationOptions options(true, FlatSet<qint8> { 1, 3 });
    // Fills every field a snapshot can carry with a value of its own, so that a field lost or
    // swapped on the way through the store shows up below.
    UserSession* phone = pool()->createUserSession(alice, UserSessionUtil::generateUserSessionId(),
        ClientType::iOS, QStringLiteral("apns-token"), QStringLiteral("voip-token"), key, true);
    phone->setUserPushNotificationOptions(options);
    UserSession* android = pool()->createUserSession(bob, UserSessionUtil::generateUserSessionId(),
        ClientType::Android, QStringLiteral("fcm-token"), QString(), QByteArray(), false);
    // Made just before the stop, before any periodic run.
    UserSession* web = createSession(bob, ClientType::Web);
    // These two must not come back: a desktop session is not preserved, and neither is this mobile
    // session, which is made without a device token. Of five sessions, three remain.
    createSession(alice, ClientType::Windows);
    createSession(alice, ClientType::iOS);
    // The ids are copied because the restart destroys the sessions themselves.
    const QByteArray phoneId = phone->userSessionId();
    const QByteArray androidId = android->userSessionId();
    const QByteArray webId = web->userSessionId();

    test_support::LogCapture log;
    restart(true);

    ASSERT_EQ(pool()->userSessionCount(), 3);
    EXPECT_EQ(log.count(QtDebugMsg, QStringLiteral("3 ") + kRestoredLine), 1);
    const UserSession* restoredPhone = pool()->findUserSessionByUserSessionId(phoneId);
    ASSERT_NE(restoredPhone, nullptr);
    EXPECT_EQ(restoredPhone->userId(), alice);
    EXPECT_EQ(restoredPhone->clientType(), ClientType(ClientType::iOS));
    EXPECT_EQ(restoredPhone->clientDeviceToken(), QStringLiteral("apns-token"));
    EXPECT_EQ(restoredPhone->voIpDeviceToken(), QStringLiteral("voip-token"));
    EXPECT_EQ(restoredPhone->pushNotificationEncryptionKey(), key);
    EXPECT_TRUE(restoredPhone->isUseProductionAPNs());
    EXPECT_EQ(restoredPhone->userPushNotificationOptions(), options);
    // Everything else starts afresh, the expiry counted from the restart.
    EXPECT_GE(restoredPhone->createdUtcMillis(), m_restartedUtcMillis);
    // The time of last use is not carried over. A restored session gets its full time-out again,
    // counted from the restart.
    EXPECT_GE(
        restoredPhone->userSessionExpirer()->lastAccessedByClientUtcMillis(), m_restartedUtcMillis);
    EXPECT_EQ(restoredPhone->userIntercomSummary(), UserIntercomSummary(alice, {}, {}, {}, {}));
    const UserSession* restoredAndroid = pool()->findUserSessionByUserSessionId(androidId);
    ASSERT_NE(restoredAndroid, nullptr);
    // The session was created with an empty VoIP token, and its device token is returned in that
    // place.
    EXPECT_EQ(restoredAndroid->voIpDeviceToken(), QStringLiteral("fcm-token"));
    const UserSession* restoredWeb = pool()->findUserSessionByUserSessionId(webId);
    ASSERT_NE(restoredWeb, nullptr);
    EXPECT_EQ(restoredWeb->userId(), bob);
    EXPECT_EQ(restoredWeb->clientType(), ClientType(ClientType::Web));

    // Restored sessions are stored again at once, ready for the next restart.
    EXPECT_EQ(storedIds(), sorted({ phoneId, androidId, webId }));
}

TEST_F(UserSessionPreserverTest, OnlyLiveSnapshotsOfActiveUsersAreRestored)
{
    const qint64 suspended = addUser(QStringLiteral("suspended"));
    const User user = engine()->userEngine()->findUserByUserId(suspended);
    // Writes the user back unchanged except for the status and a modification time one millisecond
    // later.
    engine()->userEngine()->updateUser(User(user.userId(), user.userName(), user.passwordHash(),
        UserStatus::Suspended, user.isAdmin(), user.properties(), user.createdUtcMillis(),
        user.lastModifiedUtcMillis() + 1));

    // The ages lie on both sides of the time-outs: 29 and 31 minutes for web, 6 and 8 days for
    // mobile. The Windows and suspended rows were used just now, so it is not their age that rules
    // them out.
    const struct
    {
        const char* name;
        UserSessionSnapshot snapshot;
        bool isRestored;
    } cases[] = {
        { "iOS used 30 s ago", snapshotOf(alice, ClientType::iOS, 30000), true },
        { "Android used 6 days ago", snapshotOf(bob, ClientType::Android, 6 * 86400000LL), true },
        { "Web used 29 minutes ago", snapshotOf(bob, ClientType::Web, 29 * 60000), true },
        { "Web used 31 minutes ago", snapshotOf(bob, ClientType::Web, 31 * 60000), false },
        { "Android used 8 days ago", snapshotOf(alice, ClientType::Android, 8 * 86400000LL),
            false },
        { "Windows, which has no time-out", snapshotOf(alice, ClientType::Windows, 0), false },
        { "iOS of a suspended user", snapshotOf(suspended, ClientType::iOS, 0), false },
    };
    QList<QByteArray> restoredIds;
    for (const auto& c : cases) {
        // Placed in the store directly, without a session, which allows ages and client types that
        // a running session would not produce here.
        snapshots()->setUserSessionSnapshot(c.snapshot);
        if (c.isRestored)
            restoredIds.append(c.snapshot.userSessionId());
    }

    test_support::LogCapture log;
    restart();

    for (const auto& c : cases) {
        EXPECT_EQ(pool()->findUserSessionByUserSessionId(c.snapshot.userSessionId()) != nullptr,
            c.isRestored)
            << c.name;
    }
    EXPECT_EQ(pool()->userSessionCount(), restoredIds.size());
    // Exactly one row, the Windows one, has no time-out to compare with; the expired ones and the
    // suspended user do not log this.
    EXPECT_EQ(log.criticalCount(QStringLiteral(
                  "Timeout is not defined, consider the UserSessionSnapshot expired")),
        1);
    EXPECT_EQ(log.count(QtDebugMsg, QStringLiteral("3 ") + kRestoredLine), 1);
    // What was not restored is no longer stored.
    EXPECT_EQ(storedIds(), sorted(restoredIds));

    log.clear();
    // Sessions deleted one by one count as ended, unlike those destroyed with the server, so their
    // snapshots go too and the next restart finds nothing to restore.
    for (UserSession* session : pool()->allUserSessions())
        delete session;
    restart();
    EXPECT_EQ(pool()->userSessionCount(), 0);
    EXPECT_FALSE(log.contains(kRestoredLine));
}

TEST_F(UserSessionPreserverTest, AnEndedSessionIsForgottenAtOnce)
{
    UserSession* web = createSession(alice, ClientType::Web);
    UserSession* phone = createSession(bob, ClientType::Android, QStringLiteral("fcm-token"));
    const QByteArray webId = web->userSessionId();
    const QByteArray phoneId = phone->userSessionId();
    // A logout ends the session through deferred deletion.
    inEventLoop([web] { web->deleteLater(); });
    // Deferred deletion happens in a later turn of the event loop, so the store is read after the
    // session has left the pool.
    EXPECT_TRUE(test_support::waitUntil([&] { return pool()->userSessionCount() == 1; }));
    EXPECT_EQ(storedIds(), QList<QByteArray> { phoneId });

    restart();
    EXPECT_EQ(pool()->findUserSessionByUserSessionId(webId), nullptr);
    EXPECT_NE(pool()->findUserSessionByUserSessionId(phoneId), nullptr);
}

TEST_F(UserSessionPreserverTest, AClearedDeviceTokenLeavesTheSnapshotUntilThePeriodicRun)
{
    UserSession* phone = createSession(bob, ClientType::Android, QStringLiteral("fcm-token"));
    UserSession* web = createSession(alice, ClientType::Web);
    const QByteArray phoneId = phone->userSessionId();
    phone->setClientDeviceToken(QString());
    // Clearing the token does not touch the snapshot, so both ids are still stored.
    EXPECT_EQ(storedIds(), sorted({ phoneId, web->userSessionId() }));

    // Called directly instead of waiting for the timer. The run replaces the stored set with the
    // sessions that qualify now, and a phone without a token no longer does.
    ensurePreserver()->preserveAllPreservableSessions();
    EXPECT_EQ(storedIds(), QList<QByteArray> { web->userSessionId() });
    restart();
    EXPECT_EQ(pool()->findUserSessionByUserSessionId(phoneId), nullptr);
    EXPECT_EQ(pool()->userSessionCount(), 1);
}

TEST_F(UserSessionPreserverTest, ASessionOfADeletedUserIsNotStored)
{
    UserSession* web = createSession(bob, ClientType::Web);
    const QByteArray webId = web->userSessionId();
    engine()->userEngine()->deleteUserByUserId(bob);
    // Deleting the user leaves the session in the pool, which is why the preserver has to cope
    // with a session whose user is gone.
    ASSERT_NE(pool()->findUserSessionByUserSessionId(webId), nullptr);

    // Neither a change of the session nor the periodic run stores it again.
    web->setUserPushNotificationOptions(UserPushNotificationOptions());
    EXPECT_TRUE(storedIds().isEmpty());
    ensurePreserver()->preserveAllPreservableSessions();
    EXPECT_TRUE(storedIds().isEmpty());
    restart();
    EXPECT_EQ(pool()->userSessionCount(), 0);
}

TEST_F(UserSessionPreserverTest, ChangesOfPushDataAreStoredAsTheyHappen)
{
    UserSession* phone = createSession(alice, ClientType::iOS, QStringLiteral("old-token"));
    const QByteArray phoneId = phone->userSessionId();
    // Several fields change one after the other with no periodic run in between, so each setter
    // has to reach the store by itself. A later change must also keep the earlier ones, which the
    // checks after the restart confirm.
    phone->setClientDeviceToken(QStringLiteral("new-token"));
    phone->setPushNotificationEncryptionKey(QByteArray(32, '\x11'));
    phone->setVoIpDeviceToken(QStringLiteral("voip"));
    const UserPushNotificationOptions options(false, FlatSet<qint8> {});
    phone->setUserPushNotificationOptions(options);
    // A desktop session is never stored, however it changes.
    createSession(alice, ClientType::Windows)->setClientDeviceToken(QStringLiteral("ignored"));
    EXPECT_EQ(storedIds(), QList<QByteArray> { phoneId });

    restart();
    const UserSession* restored = pool()->findUserSessionByUserSessionId(phoneId);
    ASSERT_NE(restored, nullptr);
    EXPECT_EQ(restored->clientDeviceToken(), QStringLiteral("new-token"));
    EXPECT_EQ(restored->pushNotificationEncryptionKey(), QByteArray(32, '\x11'));
    EXPECT_EQ(restored->voIpDeviceToken(), QStringLiteral("voip"));
    EXPECT_EQ(restored->userPushNotificationOptions(), options);
}

} // namespace
} // namespace sessions_test
