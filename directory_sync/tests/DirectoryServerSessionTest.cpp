/*
 * Runs a DirectoryServerSession against the server of SlapdFixture and checks the state its client
 * settles in together with the log lines it leaves. One server is started for the whole suite,
 * while each test gets its own engine stack. A test stores the directory options first, because
 * the session is handed only the engine, a DN and a password, then builds the session and runs the
 * event loop until the client has settled. The outcomes covered are a bind, a refused bind and a
 * server that can't be reached.
 */
#include "directory_sync/src/DirectoryServerSession.h"

#include "directory_sync/tests/DirectorySyncTestStack.h"
#include "ldap/src/LdapClient.h"
#include "test_support/src/LogCapture.h"
#include "test_support/src/Printers.h"
#include "test_support/src/WaitUntil.h"

#include <QTcpServer>

#include <gtest/gtest.h>

namespace directory_sync_test {
namespace {

using test_support::LogCapture;
using test_support::SlapdFixture;
using test_support::waitUntil;

class DirectoryServerSessionTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        s_server = new SlapdFixture();
        // The error text is kept for SetUp, which reports it in every test of the suite. The
        // fixture object stays allocated after a failed start, because SetUp still calls
        // isRunning() on it.
        if (!s_server->start()) {
            s_error = s_server->error();
            return;
        }
        s_server->trustCaCertificate();
    }
    static void TearDownTestSuite()
    {
        delete s_server;
        s_server = nullptr;
    }
    void SetUp() override { ASSERT_TRUE(s_server->isRunning()) << s_error.toStdString(); }

    static bool isSettled(LdapClient* client)
    {
        // Disconnected and Connected count as stages on the way to a bind; every other state ends
        // the wait, failures included. A refused bind therefore shows up at once in the state
        // check instead of using up the 15,000 ms.
        return client->state() != LdapClient::Disconnected
            && client->state() != LdapClient::Connected;
    }

    /// The log lines of the session itself, in order.
    static QStringList sessionLines(const LogCapture& log)
    {
        QStringList lines;
        for (const QString& text : log.texts()) {
            if (text.startsWith(QLatin1String("Directory Server ")))
                lines.append(text);
        }
        return lines;
    }

    static inline SlapdFixture* s_server = nullptr;
    static inline QString s_error;
    DirectorySyncTestStack m_stack;
};

TEST_F(DirectoryServerSessionTest, BindsWithTheAcceptedNameOverPlainAndTls)
{
    for (const bool tls : { false, true }) {
        SCOPED_TRACE(tls ? "ldaps" : "ldap");
        DirectoryOptions options = DirectoryOptions::forServer(*s_server);
        options.tls = tls;
        options.port = tls ? s_server->tlsPort() : s_server->port();
        // The session does not ask whether the directory is in use; its callers do.
        options.enabled = false;
        options.syncEnabled = false;
        m_stack.setOptions(options);

        // Capturing starts before the session exists, so lines logged from its constructor are
        // compared too.
        LogCapture log;
        DirectoryServerSession session(
            m_stack.engine(), s_server->adminDn(), s_server->adminPassword(), nullptr);
        ASSERT_TRUE(waitUntil([&] { return isSettled(session.client()); }, 15000));
        EXPECT_EQ(session.client()->state(), LdapClient::Bound);
        EXPECT_EQ(sessionLines(log),
            QStringList({ "Directory Server binding, DN: " + s_server->adminDn(),
                "Directory Server binding success, DN: " + s_server->adminDn() }));
        EXPECT_FALSE(log.contains(s_server->adminPassword()));
    }
}

TEST_F(DirectoryServerSessionTest, RefusedPasswordEndsInBindFailure)
{
    m_stack.setOptions(DirectoryOptions::forServer(*s_server));
    // A wrong password, and a name without one, which servers would take as anonymous.
    for (const QString& password : { QStringLiteral("wrong-password"), QString() }) {
        SCOPED_TRACE(password.toStdString());
        LogCapture log;
        DirectoryServerSession session(m_stack.engine(), s_server->adminDn(), password, nullptr);
        ASSERT_TRUE(waitUntil([&] { return isSettled(session.client()); }, 15000));
        EXPECT_EQ(session.client()->state(), LdapClient::BindFailed);
        EXPECT_EQ(
            log.count(QtWarningMsg, "Directory Server binding failure, DN: " + s_server->adminDn()),
            1);
        EXPECT_FALSE(log.contains(QStringLiteral("binding success")));
    }
}

TEST_F(DirectoryServerSessionTest, UnreachableServerIsACommunicationFailure)
{
    // A port that was just free and has no listener now.
    QTcpServer probe;
    ASSERT_TRUE(probe.listen(QHostAddress::LocalHost));
    DirectoryOptions options = DirectoryOptions::forServer(*s_server);
    // The port has to be read before close(), as a QTcpServer that no longer listens reports port
    // 0.
    options.port = probe.serverPort();
    probe.close();
    m_stack.setOptions(options);

    LogCapture log;
    DirectoryServerSession session(
        m_stack.engine(), s_server->adminDn(), s_server->adminPassword(), nullptr);
    ASSERT_TRUE(waitUntil([&] { return isSettled(session.client()); }, 15000));
    EXPECT_EQ(session.client()->state(), LdapClient::Error);
    // The whole list is compared, so an additional binding line from the session would fail the
    // test.
    EXPECT_EQ(sessionLines(log),
        QStringList({ "Directory Server communication failure, DN: " + s_server->adminDn() }));
}

} // namespace
} // namespace directory_sync_test
