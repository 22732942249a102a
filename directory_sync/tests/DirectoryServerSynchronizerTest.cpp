/*
 * Drives a DirectoryServerSynchronizer against a directory server and checks which local users,
 * events, log lines and timer settings result. The tests store the directory options in the engine
 * stack, create the synchroniser and run the event loop, since its first sync starts from there;
 * later syncs are started by calling sync() or by changing the options. Progress is read from
 * outside, through the users, the log, and the session and timers found among the synchroniser's
 * children. The interval and switched-off tests use a plain TCP port in place of a directory.
 */
#include "directory_sync/src/DirectoryServerSynchronizer.h"

#include "directory_sync/src/DirectoryServerSession.h"
#include "directory_sync/tests/DirectorySyncTestStack.h"
#include "engine/src/EngineEventType.h"
#include "engine/src/PasswordHashing.h"
#include "engine/src/UserPictureEngine.h"
#include "foundation/green_timer/src/GreenTimer.h"
#include "ldap/src/LdapClient.h"
#include "model/users_rooms/src/UserPicture.h"
#include "test_support/src/LogCapture.h"
#include "test_support/src/Printers.h"
#include "test_support/src/WaitUntil.h"

#include <QMap>
#include <QPointer>
#include <QTcpServer>
#include <QTimer>

#include <gtest/gtest.h>

namespace directory_sync_test {
namespace {

using engine_test::EngineEventRecorder;
using test_support::LogCapture;
using test_support::SlapdFixture;
using test_support::waitUntil;

const QByteArray kPhoto = QByteArray::fromHex("ffd8ffe000104a46494600010100");

QString suspendLine(const QString& userName)
{
    return QStringLiteral("Suspending User due to not being in Directory Server, userName: ")
        + userName;
}

const QString kIncompleteSearch
    = QStringLiteral("Directory Users search did not complete, no User suspended");

// Unlike the session tests, each test here has its own server, because the tests delete, change
// and add entries. A test calls startServer() first if it needs one, then stores the options, then
// calls makeSynchronizer().
class DirectoryServerSynchronizerTest : public ::testing::Test
{
protected:
    void startServer(const SlapdFixture::Options& options = {})
    {
        // TLS is switched off on a copy, so a caller's other settings, such as the size limit, are
        // kept.
        SlapdFixture::Options plain = options;
        plain.tls = false;
        ASSERT_TRUE(m_server.start(plain)) << m_server.error().toStdString();
        QList<SlapdFixture::User> people;
        people.append({ QStringLiteral("alice"), QStringLiteral("alice-pw"),
            { { QStringLiteral("givenName"), { "Alice" } },
                { QStringLiteral("mail"), { "alice@example.org" } },
                { QStringLiteral("thumbnailPhoto"), { kPhoto } } } });
        // Upper case in the directory; the local name is lower case.
        people.append({ QStringLiteral("Bob"), QStringLiteral("bob-pw"),
            { { QStringLiteral("telephoneNumber"), { "100", "200" } } } });
        // An entry without profile attributes. Users are mapped in the order of their lower-cased
        // names, so carol comes after alice and bob, and waitForFirstSync() can take her arrival
        // as the sign that all three are there.
        people.append({ QStringLiteral("carol"), QStringLiteral("carol-pw"), {} });
        ASSERT_TRUE(m_server.addUsers(people)) << m_server.error().toStdString();
    }

    DirectoryServerSynchronizer* makeSynchronizer()
    {
        // Without a parent the synchroniser belongs to the fixture. TearDown deletes it while
        // m_stack, and with it the engine it points to, still exists.
        m_synchronizer = new DirectoryServerSynchronizer(m_stack.engine(), nullptr);
        return m_synchronizer;
    }

    DirectoryServerSession* session() const
    {
        // Null means that no sync is running: the session is a child of the synchroniser for as
        // long as the sync needs its connection.
        return m_synchronizer->findChild<DirectoryServerSession*>();
    }

    /// The sync timer: the first-sync timer goes away after firing, this one stays.
    GreenTimer* syncTimer() const
    {
        // While the first-sync timer is still there two timers are found and the answer is null.
        // Tests therefore wait for a non-null result to know that the first sync has had its turn,
        // even when it opened no connection.
        const QList<GreenTimer*> timers = m_synchronizer->findChildren<GreenTimer*>();
        return timers.size() == 1 ? timers.first() : nullptr;
    }

    /// Runs the event loop until the first sync has taken the fixture's people over.
    bool waitForFirstSync() const
    {
        return waitUntil([&] { return !m_stack.user(QStringLiteral("carol")).isNull(); }, 15000);
    }

    /// Runs one sync to its end (its session gone) once the one before has ended.
    bool runSync() const
    {
        // Calling sync() during a running sync would abandon that one, so its session has to be
        // gone first.
        if (!waitUntil([&] { return session() == nullptr; }, 15000))
            return false;
        m_synchronizer->sync();
        // The session is looked up right after sync() without running the event loop, so a sync
        // that opened none makes this return false. The QPointer turns null when the session is
        // destroyed, which marks the end even if another session were to follow.
        const QPointer<DirectoryServerSession> running = session();
        return running && waitUntil([&] { return running.isNull(); }, 15000);
    }

    /// Runs the event loop until the log holds the line `count` times.
    static bool waitForLine(const LogCapture& log, QtMsgType type, const QString& line, int count)
    {
        return waitUntil([&] { return log.count(type, line) >= count; }, 15000);
    }

    void TearDown() override { delete m_synchronizer; }

    SlapdFixture m_server;
    DirectorySyncTestStack m_stack;
    DirectoryServerSynchronizer* m_synchronizer = nullptr;
};

TEST_F(DirectoryServerSynchronizerTest, FirstSyncFromTheEventLoopCreatesTheDirectoryUsers)
{
    startServer();
    m_stack.setOptions(DirectoryOptions::forServer(m_server));
    // This user is missing from the directory as well, but lacks the directory flag, so the sync
    // must leave him active.
    m_stack.createUser(QStringLiteral("localonly"), false);

    LogCapture log;
    // The counter is kept per thread and read before the synchroniser exists, so a digest computed
    // on the main thread at any point of the first sync would show as a difference.
    const int mainThreadDigests = PasswordHashing::digestCountOnThisThread();
    makeSynchronizer();
    // Nothing happens inside the constructor.
    EXPECT_EQ(session(), nullptr);
    ASSERT_TRUE(waitForFirstSync());
    // New users get a value no password verifies, made without a stretch on this thread.
    EXPECT_EQ(PasswordHashing::digestCountOnThisThread(), mainThreadDigests);

    const User alice = m_stack.user(QStringLiteral("alice"));
    EXPECT_TRUE(alice.properties().isUserFromDirectoryServer());
    EXPECT_EQ(alice.status(), UserStatus::Active);
    EXPECT_EQ(alice.properties().firstName(), QStringLiteral("Alice"));
    EXPECT_EQ(alice.properties().emailAddresses(), QStringList({ "alice@example.org" }));
    EXPECT_EQ(
        m_stack.engine()->userPictureEngine()->findUserPictureByUserId(alice.userId()).imageData(),
        kPhoto);
    EXPECT_EQ(m_stack.user(QStringLiteral("bob")).properties().phoneNumbers(),
        QStringList({ "100", "200" }));
    // The look-up by the directory's spelling finds nothing, which shows that the user was stored
    // as bob and that no second one was created as Bob.
    EXPECT_TRUE(m_stack.user(QStringLiteral("Bob")).isNull());
    // Nobody knows a new directory user's password, the one of his directory entry included.
    EXPECT_FALSE(PasswordHashing::matches(
        alice.passwordHash(), User::passwordHash(QStringLiteral("alice-pw"))));
    EXPECT_EQ(m_stack.user(QStringLiteral("localonly")).status(), UserStatus::Active);
    EXPECT_FALSE(log.contains(QStringLiteral("Suspending")));
    EXPECT_FALSE(log.contains(m_server.adminPassword()));
    // The finished sync leaves no connection behind.
    EXPECT_TRUE(waitUntil([&] { return session() == nullptr; }));
}

TEST_F(DirectoryServerSynchronizerTest, UserDeletedFromTheDirectoryIsSuspendedOnce)
{
    startServer();
    m_stack.setOptions(DirectoryOptions::forServer(m_server));
    m_stack.createUser(QStringLiteral("localonly"), false);
    makeSynchronizer();
    ASSERT_TRUE(waitForFirstSync());
    ASSERT_TRUE(m_server.deleteEntry(m_server.userDn(QStringLiteral("Bob"))))
        << m_server.error().toStdString();
    // Makes sure the entry is really gone from the server's answers; otherwise a missing
    // suspension below could be blamed on the synchroniser.
    ASSERT_TRUE(m_server.search(QStringLiteral("(uid=Bob)")).indexOf(QLatin1String("dn:")) < 0);
    LogCapture log;
    // The recorder starts after the first sync, so the creation of the three users is not in its
    // list and the two syncs below account for everything it holds.
    EngineEventRecorder events(m_stack.engine());

    ASSERT_TRUE(runSync());
    EXPECT_EQ(m_stack.user(QStringLiteral("bob")).status(), UserStatus::Suspended);
    EXPECT_EQ(m_stack.user(QStringLiteral("alice")).status(), UserStatus::Active);
    EXPECT_EQ(m_stack.user(QStringLiteral("carol")).status(), UserStatus::Active);
    EXPECT_EQ(m_stack.user(QStringLiteral("localonly")).status(), UserStatus::Active);
    const User suspended = m_stack.user(QStringLiteral("bob"));

    // Still gone: nothing left to change, so nothing is written, announced or said again; and
    // never brought back by a sync.
    ASSERT_TRUE(runSync());
    EXPECT_EQ(m_stack.user(QStringLiteral("bob")), suspended);
    // One update for both syncs together: the first suspends bob, the second finds him suspended
    // already and writes nothing.
    EXPECT_EQ(events.types(), QList<EngineEventType::Value>({ EngineEventType::UserUpdated }))
        << events.texts().join(QLatin1Char('\n')).toStdString();
    // The short text counts a suspension of any user, the full line below that of bob; both being
    // 1 means nobody else was suspended.
    EXPECT_EQ(log.count(QtInfoMsg, QStringLiteral("Suspending")), 1);
    EXPECT_EQ(log.count(QtInfoMsg, suspendLine(QStringLiteral("bob"))), 1);
}

TEST_F(DirectoryServerSynchronizerTest, ALargeDirectoryIsMappedAFewUsersPerTurnOfTheEventLoop)
{
    startServer();
    const int perTurn = DirectoryServerSynchronizer::kUsersPerTurn;
    QList<SlapdFixture::User> people;
    // With 100 users per turn this adds 250 entries. Together with the fixture's three that makes
    // 253, which need at least three turns, for example 100, 100 and 53.
    for (int i = 0; i < 2 * perTurn + 50; ++i)
        people.append({ QStringLiteral("many%1").arg(i), QStringLiteral("many-pw"), {} });
    ASSERT_TRUE(m_server.addUsers(people)) << m_server.error().toStdString();
    m_stack.setOptions(DirectoryOptions::forServer(m_server));
    // Gone from the directory: suspended once every entry is mapped.
    m_stack.createUser(QStringLiteral("ghost"), true);

    // A zero-time timer ticks once a turn of the loop; the users created are counted per turn.
    int turn = 0;
    QTimer ticker;
    ticker.setInterval(0);
    QObject::connect(&ticker, &QTimer::timeout, [&] { ++turn; });
    ticker.start();
    QMap<int, int> createdInTurn;
    int suspendedInTurn = -1;
    EngineEventRecorder events(m_stack.engine());
    // The only update expected is the suspension of ghost, as every directory entry is new and
    // raises a creation instead. The turn stays -1 until that update arrives.
    events.onEvent = [&](const EngineEvent& event) {
        if (event.type().value() == EngineEventType::UserCreated)
            ++createdInTurn[turn];
        else if (event.type().value() == EngineEventType::UserUpdated)
            suspendedInTurn = turn;
    };
    makeSynchronizer();
    ASSERT_TRUE(waitUntil(
        [&] { return m_stack.user(QStringLiteral("ghost")).status() == UserStatus::Suspended; },
        30000));

    int created = 0;
    for (const int count : createdInTurn) {
        EXPECT_LE(count, perTurn);
        created += count;
    }
    // The sum over the turns must be 250 + 3 = 253; an entry skipped or mapped twice at the border
    // between two batches would change it or leave a user missing.
    EXPECT_EQ(created, int(people.size()) + 3);
    EXPECT_GE(createdInTurn.size(), 3);
    // The same turn is allowed, since the suspension may directly follow the last batch. An
    // earlier turn would mean that users were suspended before the whole answer had been mapped.
    EXPECT_GE(suspendedInTurn, createdInTurn.lastKey());
    EXPECT_FALSE(m_stack.user(QStringLiteral("many%1").arg(people.size() - 1)).isNull());
}

TEST_F(DirectoryServerSynchronizerTest, UnchangedUsersAreNotRewritten)
{
    startServer();
    m_stack.setOptions(DirectoryOptions::forServer(m_server));
    // Flagged but not in the directory: suspended by the first sync only.
    m_stack.createUser(QStringLiteral("ghost"), true);
    LogCapture log;
    makeSynchronizer();
    // Suspending comes after the last entry is mapped, so once this line is logged alice and bob
    // have their final state and can serve as the reference for the next syncs.
    ASSERT_TRUE(waitForLine(log, QtInfoMsg, suspendLine(QStringLiteral("ghost")), 1));
    const User alice = m_stack.user(QStringLiteral("alice"));
    const User bob = m_stack.user(QStringLiteral("bob"));

    EngineEventRecorder events(m_stack.engine());
    ASSERT_TRUE(runSync());
    // No event may come from ghost either: he is still missing from the directory, but is
    // suspended already.
    EXPECT_TRUE(events.types().isEmpty()) << events.texts().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(m_stack.user(QStringLiteral("alice")), alice);
    EXPECT_EQ(m_stack.user(QStringLiteral("bob")), bob);

    // A changed entry is written, and only that one, with the stored password value as it is.
    ASSERT_TRUE(m_server.modifyLdif(QStringLiteral("dn: %1\nchangetype: modify\nreplace: "
                                                   "givenName\ngivenName: Alicia\n")
                                        .arg(m_server.userDn(QStringLiteral("alice")))))
        << m_server.error().toStdString();
    ASSERT_TRUE(runSync());
    // The recorder was empty after the sync before, so this single update belongs to alice.
    EXPECT_EQ(events.types(), QList<EngineEventType::Value>({ EngineEventType::UserUpdated }));
    EXPECT_EQ(
        m_stack.user(QStringLiteral("alice")).properties().firstName(), QStringLiteral("Alicia"));
    EXPECT_EQ(m_stack.user(QStringLiteral("alice")).passwordHash(), alice.passwordHash());
    // Counted over all three syncs, so ghost was suspended by the first and not again by the later
    // ones.
    EXPECT_EQ(log.count(QtInfoMsg, QStringLiteral("Suspending")), 1);
}

TEST_F(DirectoryServerSynchronizerTest, NamesThatDifferInCaseOnlyAreOneUser)
{
    startServer();
    // The same name in two branches; the server lists the older entry first.
    ASSERT_TRUE(m_server.addUsers({ { QStringLiteral("JSmith"), QString(),
        { { QStringLiteral("givenName"), { "First" } } } } }));
    ASSERT_TRUE(m_server.addLdif(QStringLiteral("dn: ou=others,%1\nobjectClass: "
                                                "organizationalUnit\nou: others\n\n"
                                                "dn: uid=jsmith,ou=others,%1\nobjectClass: "
                                                "inetOrgPerson\nuid: jsmith\ncn: j\nsn: j\n"
                                                "givenName: Second\n")
                                     .arg(m_server.baseDn())))
        << m_server.error().toStdString();
    DirectoryOptions options = DirectoryOptions::forServer(m_server);
    // The base has to lie above both branches, otherwise the search would return only one of the
    // two entries and there would be no duplicate to detect.
    options.baseDn = m_server.baseDn();
    m_stack.setOptions(options);

    LogCapture log;
    makeSynchronizer();
    ASSERT_TRUE(waitForFirstSync());
    EXPECT_EQ(log.count(QtWarningMsg,
                  QStringLiteral("Found duplicate userName records when synchronizing Directory "
                                 "Users,  probably you have two or more Directory Users with "
                                 "different letters case,  Orlimo lower-cases all User names, "
                                 "duplicate userName : jsmith")),
        1);
    // The entry listed first wins; the later one is reported but does not overwrite its fields.
    EXPECT_EQ(
        m_stack.user(QStringLiteral("jsmith")).properties().firstName(), QStringLiteral("First"));
}

// One way to get an answer that does not list everyone, with the number of users that still have
// to be created from it.
struct IncompleteCase
{
    const char* name;
    int sizeLimit;
    bool missingBase;
    int expectedUsersCreated;
};

class DirectorySyncIncompleteSearchTest : public DirectoryServerSynchronizerTest,
                                          public ::testing::WithParamInterface<IncompleteCase>
{
};

TEST_P(DirectorySyncIncompleteSearchTest, SuspendsNobody)
{
    SlapdFixture::Options serverOptions;
    serverOptions.sizeLimit = GetParam().sizeLimit;
    startServer(serverOptions);
    DirectoryOptions options = DirectoryOptions::forServer(m_server);
    if (GetParam().missingBase)
        options.baseDn = QStringLiteral("ou=nowhere,") + m_server.baseDn();
    m_stack.setOptions(options);
    m_stack.createUser(QStringLiteral("ghost"), true);

    LogCapture log;
    EngineEventRecorder events(m_stack.engine());
    makeSynchronizer();
    // The counts below are read as soon as this line appears, so the test relies on it being
    // logged after the entries that did arrive have been mapped. The user ghost is flagged and
    // unlisted, so a complete search would have suspended him.
    ASSERT_TRUE(waitForLine(log, QtWarningMsg, kIncompleteSearch, 1));
    // What arrived is taken over; nobody leaves on an answer that lists not everyone.
    EXPECT_EQ(events.types().count(EngineEventType::UserCreated), GetParam().expectedUsersCreated);
    EXPECT_EQ(events.types().count(EngineEventType::UserUpdated), 0);
    EXPECT_EQ(m_stack.user(QStringLiteral("ghost")).status(), UserStatus::Active);
    EXPECT_FALSE(log.contains(QStringLiteral("Suspending")));
}

// The server holds three people: a size limit of 2 lets two of them through, and a base that does
// not exist yields none. The name of each case becomes part of the test name, so it may hold only
// letters, digits and underscores and must be unique.
INSTANTIATE_TEST_SUITE_P(Answers, DirectorySyncIncompleteSearchTest,
    ::testing::Values(IncompleteCase { "SizeLimitBelowUserCount", 2, false, 2 },
        IncompleteCase { "NoSuchBase", 0, true, 0 }),
    [](const ::testing::TestParamInfo<IncompleteCase>& info) { return info.param.name; });

TEST_F(DirectoryServerSynchronizerTest, OptionsChangeAbandonsTheRunningSearch)
{
    startServer();
    ASSERT_TRUE(m_server.addLdif(QStringLiteral("dn: ou=others,%1\nobjectClass: "
                                                "organizationalUnit\nou: others\n\n"
                                                "dn: uid=dave,ou=others,%1\nobjectClass: "
                                                "inetOrgPerson\nuid: dave\ncn: dave\nsn: dave\n")
                                     .arg(m_server.baseDn())))
        << m_server.error().toStdString();
    DirectoryOptions first = DirectoryOptions::forServer(m_server);
    // With synchronisation off the first sync passes without a connection, so the test itself
    // decides when the search to be abandoned starts.
    first.syncEnabled = false;
    m_stack.setOptions(first);
    makeSynchronizer();
    ASSERT_TRUE(waitUntil([&] { return syncTimer() != nullptr; }, 15000));
    // Switching it on starts the sync inside the engine call, before its connection is up.
    first.syncEnabled = true;
    m_stack.setOptions(first);
    ASSERT_NE(session(), nullptr);

    // Right after the synchroniser asked for the users, before any answer can come.
    QPointer<DirectoryServerSession> abandoned = session();
    DirectoryOptions second = first;
    second.baseDn = QStringLiteral("ou=others,") + m_server.baseDn();
    bool changed = false;
    // Qt calls slots in the order they were connected, so this one runs after those connected
    // while the session was set up. The session as context object ends the connection together
    // with the session.
    QObject::connect(abandoned->client(), &LdapClient::stateChanged, abandoned, [&] {
        if (abandoned->client()->state() != LdapClient::Bound || changed)
            return;
        // Set before the options are stored, because that call abandons the sync from inside this
        // slot and a further state change of the old client must not store them again.
        changed = true;
        m_stack.setOptions(second);
        // The fresh sync has its own session at once.
        EXPECT_NE(session(), nullptr);
    });

    // Only the second base covers dave's branch in this test, so his arrival proves that the new
    // sync ran to its mapping with the new options.
    ASSERT_TRUE(waitUntil([&] { return !m_stack.user(QStringLiteral("dave")).isNull(); }, 15000));
    EXPECT_TRUE(changed);
    ASSERT_TRUE(waitUntil([&] { return abandoned.isNull(); }));
    // The first search would have brought these.
    EXPECT_TRUE(m_stack.user(QStringLiteral("alice")).isNull());
    EXPECT_TRUE(m_stack.user(QStringLiteral("carol")).isNull());
}

struct IntervalCase
{
    const char* name;
    qint64 configured;
    qint64 expected;
};

class DirectorySyncIntervalTest : public DirectoryServerSynchronizerTest,
                                  public ::testing::WithParamInterface<IntervalCase>
{
};

TEST_P(DirectorySyncIntervalTest, NextSyncIsDueOneIntervalAfterTheStartAtLeast30Seconds)
{
    // No server is needed: the timer runs whatever the attempt's outcome.
    QTcpServer probe;
    ASSERT_TRUE(probe.listen(QHostAddress::LocalHost));
    DirectoryOptions options;
    // The port is read while the probe still listens and then freed, so the attempt to connect
    // finds no listener.
    options.port = probe.serverPort();
    probe.close();
    options.intervalMillis = GetParam().configured;
    m_stack.setOptions(options);

    makeSynchronizer();
    ASSERT_TRUE(waitUntil([&] { return syncTimer() != nullptr; }, 15000));
    EXPECT_TRUE(syncTimer()->isActive());
    EXPECT_TRUE(syncTimer()->isSingleShot());
    EXPECT_EQ(syncTimer()->interval(), GetParam().expected);
    // Allows 5,000 ms between the start of the timer and this check: for an interval of 30,000 ms
    // more than 25,000 must be left. This ties the start to the sync just made, which the interval
    // alone would not show.
    EXPECT_GT(syncTimer()->remainingTime(), GetParam().expected - 5000);
}

// Values below 30,000, zero and negative ones included, are raised to it, 3,600,000 passes
// unchanged, and 4,000,000,000,000 is cut to 2,147,483,647, the largest signed 32-bit number.
INSTANTIATE_TEST_SUITE_P(Intervals, DirectorySyncIntervalTest,
    ::testing::Values(IntervalCase { "Hourly", 3600000, 3600000 },
        IntervalCase { "Floor", 30000, 30000 }, IntervalCase { "Short", 10000, 30000 },
        IntervalCase { "Zero", 0, 30000 }, IntervalCase { "Negative", -1, 30000 },
        IntervalCase { "BeyondTheTimer", 4000000000000LL,
            DirectoryServerSynchronizer::kMaxSyncIntervalMillis }),
    [](const ::testing::TestParamInfo<IntervalCase>& info) { return info.param.name; });

TEST_F(DirectoryServerSynchronizerTest, NoConnectionUntilSynchronisationIsSwitchedOn)
{
    // Listens but never answers, which is enough to notice a connection attempt.
    QTcpServer directory;
    ASSERT_TRUE(directory.listen(QHostAddress::LocalHost));
    DirectoryOptions options;
    options.port = directory.serverPort();
    // Each round switches on just one of the two options, as both are needed for a sync: first
    // synchronisation without the server, then the server without synchronisation.
    for (const bool serverEnabled : { false, true }) {
        SCOPED_TRACE(serverEnabled ? "sync off" : "server off");
        options.enabled = serverEnabled;
        options.syncEnabled = !serverEnabled;
        m_stack.setOptions(options);
        makeSynchronizer();
        // Waiting until the first-sync timer is gone gives the synchroniser its chance to connect;
        // without it the checks below would pass simply because nothing had run yet.
        ASSERT_TRUE(waitUntil([&] { return syncTimer() != nullptr; }, 15000));
        EXPECT_FALSE(syncTimer()->isActive());
        EXPECT_EQ(session(), nullptr);
        EXPECT_FALSE(directory.hasPendingConnections());
        delete m_synchronizer;
        // Cleared so that TearDown does not delete the same object again if the test ends before
        // the next one is made.
        m_synchronizer = nullptr;
    }

    makeSynchronizer();
    ASSERT_TRUE(waitUntil([&] { return syncTimer() != nullptr; }, 15000));
    options.enabled = true;
    options.syncEnabled = true;
    m_stack.setOptions(options);
    // The change starts a sync inside the engine call.
    DirectoryServerSession* started = session();
    ASSERT_NE(started, nullptr);
    EXPECT_TRUE(syncTimer()->isActive());
    // QTcpServer notices a connection only while the event loop runs, hence the wait. The
    // connection is never taken from the queue, so it stays pending.
    EXPECT_TRUE(waitUntil([&] { return directory.hasPendingConnections(); }));
    // The same options again are no change.
    m_stack.setOptions(options);
    // A restarted sync would have replaced the session, so the same pointer shows that the running
    // one was left alone.
    EXPECT_EQ(session(), started);
}

} // namespace
} // namespace directory_sync_test
