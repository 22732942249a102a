/*
 * Checks when idle sessions end, using real timers shortened to two seconds. Web and mobile
 * sessions carry an expiry timer that each recorded use pushes back, while desktop sessions have
 * no timer but still record their last use. The tests watch a session through a guarded pointer
 * that turns null when the session is destroyed, then compare the time passed with the last
 * recorded use.
 */
#include "server/src/UserSessionExpirer.h"

#include "foundation/green_timer/src/GreenTimer.h"
#include "server/src/UserSession.h"
#include "server/src/UserSessionPool.h"
#include "server/tests/SessionsServerFixture.h"
#include "test_support/src/LogCapture.h"
#include "test_support/src/WaitUntil.h"

#include <QDateTime>
#include <QPointer>

namespace sessions_test {
namespace {

// Short time-outs, so that expiry happens within the test.
class UserSessionExpirerTest : public SessionsServerFixture
{
protected:
    static constexpr int kWebTimeoutSeconds = 2;
    static constexpr int kMobileTimeoutSeconds = 2;
    // The master timer fires a due timer up to this much early.
    static constexpr qint64 kTimerAdvanceMillis = 25;

    int webApiSessionTimeoutInSeconds() const override { return kWebTimeoutSeconds; }
    int mobileSessionTimeoutInSeconds() const override { return kMobileTimeoutSeconds; }
};

TEST_F(UserSessionExpirerTest, DesktopSessionsHaveNoTimerButRecordUse)
{
    const qint64 userId = addUser(QStringLiteral("alice"));
    for (const ClientType::Value type :
        { ClientType::Unknown, ClientType::Windows, ClientType::MacOS, ClientType::LinuxDesktop }) {
        UserSession* session = createSession(userId, type);
        UserSessionExpirer* expirer = session->userSessionExpirer();
        ASSERT_NE(expirer, nullptr);
        EXPECT_EQ(expirer->expireTimer(), nullptr) << ClientType(type).name().toStdString();
        const qint64 before = expirer->lastAccessedByClientUtcMillis();
        // The recorded time has millisecond resolution, so the clock must move on before the
        // strict comparison below can hold.
        spin(5);
        expirer->onUserSessionAccessedByClient();
        EXPECT_GT(expirer->lastAccessedByClientUtcMillis(), before);
    }
    for (const ClientType::Value type : { ClientType::Web, ClientType::Android, ClientType::iOS }) {
        const GreenTimer* timer = createSession(userId, type)->userSessionExpirer()->expireTimer();
        ASSERT_NE(timer, nullptr) << ClientType(type).name().toStdString();
        EXPECT_TRUE(timer->isActive());
    }
    // Well past every time-out: only the desktop sessions are left.
    spin(kWebTimeoutSeconds * 1000 + 300);
    // Four desktop types were created in the first loop and three timed ones in the second; after
    // 2,300 ms the timed ones are gone.
    EXPECT_EQ(pool()->userSessionCount(), 4);
}

TEST_F(UserSessionExpirerTest, UseKeepsAWebSessionAndIdlenessEndsIt)
{
    const qint64 userId = addUser(QStringLiteral("alice"));
    test_support::LogCapture log;
    // The expirer destroys the session on its own, so a plain pointer would dangle. QPointer
    // becomes null at that moment, which is what the test waits for.
    QPointer<UserSession> session = createSession(userId, ClientType::Web);
    // Used every 200 ms for twice its time-out.
    for (int i = 0; i < 2 * kWebTimeoutSeconds * 5; ++i) {
        spin(200);
        ASSERT_FALSE(session.isNull()) << "expired although used, pass " << i;
        session->userSessionExpirer()->onUserSessionAccessedByClient();
    }
    // Read while the session still exists, because its expirer cannot be asked afterwards.
    const qint64 lastUse = session->userSessionExpirer()->lastAccessedByClientUtcMillis();
    ASSERT_TRUE(test_support::waitUntil([&] { return session.isNull(); }, 10000));
    // At least 2,000 - 25 = 1,975 ms must have passed since the last use. There is no tight upper
    // limit, as a busy machine may delay the timer; the wait above allows 10 s.
    EXPECT_GE(QDateTime::currentMSecsSinceEpoch() - lastUse,
        kWebTimeoutSeconds * 1000 - kTimerAdvanceMillis);
    EXPECT_EQ(log.count(QtDebugMsg,
                  QStringLiteral("The Web client UserSession will be deleted because it has "
                                 "expired by timeout.")),
        1);
}

TEST_F(UserSessionExpirerTest, MobileSessionExpiresFromItsLastUseNotItsLastConnection)
{
    const qint64 userId = addUser(QStringLiteral("alice"));
    QPointer<UserSession> session = createSession(userId, ClientType::iOS, QStringLiteral("ab"));
    Client client = connectClientFor(session);
    session->userSessionExpirer()->onUserSessionAccessedByClient();
    const qint64 lastUse = session->userSessionExpirer()->lastAccessedByClientUtcMillis();

    client.client->disconnectFromServer();
    // The connection has to be gone first; otherwise the checks below would pass before the
    // disconnect had any effect.
    ASSERT_TRUE(test_support::waitUntil([&] { return client.connection.isNull(); }));
    ASSERT_FALSE(session.isNull()) << "a mobile session with a device token outlives it";
    EXPECT_EQ(session->userSessionExpirer()->lastAccessedByClientUtcMillis(), lastUse)
        << "losing a connection is no use";

    ASSERT_TRUE(test_support::waitUntil([&] { return session.isNull(); }, 10000));
    // Measured from the use recorded before the disconnect, so the disconnect itself neither
    // extends nor shortens the session's life.
    EXPECT_GE(QDateTime::currentMSecsSinceEpoch() - lastUse,
        kMobileTimeoutSeconds * 1000 - kTimerAdvanceMillis);
}

TEST_F(UserSessionExpirerTest, ASessionEndedEarlierTakesItsTimerAlong)
{
    const qint64 userId = addUser(QStringLiteral("alice"));
    test_support::LogCapture log;
    // Deleted directly, with no time-out involved. The wait that follows runs past the 2 s at
    // which a leftover timer would have fired and logged its message.
    delete createSession(userId, ClientType::Web);
    spin(kWebTimeoutSeconds * 1000 + 300);
    EXPECT_FALSE(log.contains(QStringLiteral("expired by timeout")));
    EXPECT_EQ(pool()->userSessionCount(), 0);
}

} // namespace
} // namespace sessions_test
