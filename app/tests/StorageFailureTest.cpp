// The server's database made to fail behind its back, through a second connection to the file:
// a write that fails inside a request, and a COMMIT that fails at the end of a pass. The server
// logs each, closes the connection left without its answer, keeps serving, stores again once
// the cause is gone, and never keeps half a pass nor loses a message it acknowledged.

#include "app/tests/SecondConnection.h"
#include "app/tests/ServerProcess.h"
#include "client_server_protocol/src/room/CreatePublicRoomRequest.h"
#include "client_server_protocol/src/room/CreatePublicRoomResponse.h"
#include "client_server_protocol/src/text_message/create/CreateTextMessageRequest.h"
#include "client_server_protocol/src/text_message/create/CreateTextMessageResponse.h"
#include "test_support/src/Printers.h"
#include "test_support/src/TempDir.h"
#include "test_support/src/WaitUntil.h"

#include <gtest/gtest.h>

#include <QHash>

namespace {

using app_test::PinnedClient;
using app_test::SecondConnection;
using app_test::ServerProcess;
using client_server_protocol::CreatePublicRoomRequest;
using client_server_protocol::CreatePublicRoomResponse;
using client_server_protocol::CreateTextMessageRequest;
using client_server_protocol::CreateTextMessageResponse;
using client_server_protocol::NetworkMessageType;

class StorageFailureTest : public testing::Test
{
protected:
    void SetUp() override
    {
        m_server = std::make_unique<ServerProcess>(m_storage.path());
        m_port = m_server->waitForPort();
        ASSERT_NE(m_port, 0) << m_server->output().toStdString();
        m_password = app_test::readPasswordFile(m_storage.path());
        for (PinnedClient* client : { &m_writer, &m_other }) {
            ASSERT_TRUE(client->connectAndHandshake(m_port));
            ASSERT_EQ(client->login(QStringLiteral("admin"), m_password)->status(),
                LoginResponseStatus::Success);
        }
        m_writer.client().send(CreatePublicRoomRequest(2, QStringLiteral("failures")));
        const auto room = m_writer.client().waitFor<CreatePublicRoomResponse>(
            NetworkMessageType::CreatePublicRoomResponse);
        ASSERT_TRUE(room);
        m_roomId = room->createdRoomId();
        ASSERT_GT(m_roomId, 0);
        m_database = std::make_unique<SecondConnection>(
            m_storage.path(), QStringLiteral("behind the server's back"), 30000);
    }

    void TearDown() override
    {
        // Nothing the server acknowledged is missing from the file.
        if (m_database) {
            const QHash<qint64, QString> stored = m_database->storedTexts();
            for (auto it = m_acknowledged.cbegin(); it != m_acknowledged.cend(); ++it) {
                EXPECT_EQ(stored.value(it.key()), it.value()) << "message " << it.key();
            }
        }
        m_database.reset();
        if (m_server) {
            EXPECT_TRUE(m_server->terminateCleanly()) << m_server->output().toStdString();
        }
    }

    void send(PinnedClient& client, int requestId, const QString& text)
    {
        client.client().send(CreateTextMessageRequest(requestId, m_roomId, 0,
            TextMessageType::Regular, TextMarkupType::TextPlain, text, QByteArray()));
    }

    /// The id the server gave the message, once it answered; 0 for no answer in time or an
    /// error.
    qint64 answer(PinnedClient& client, int requestId, const QString& text, int timeoutMs = 10000)
    {
        QSharedPointer<CreateTextMessageResponse> found;
        test_support::waitUntil(
            [&] {
                for (const auto& message : client.client().messages()) {
                    const auto response = message.dynamicCast<CreateTextMessageResponse>();
                    if (response && response->requestId() == requestId)
                        found = response;
                }
                return bool(found) || !client.client().isConnected();
            },
            timeoutMs);
        if (!found || found->error().hasError() || found->createdTextMessageId() <= 0)
            return 0;
        m_acknowledged.insert(found->createdTextMessageId(), text);
        return found->createdTextMessageId();
    }

    qint64 store(PinnedClient& client, int requestId, const QString& text)
    {
        send(client, requestId, text);
        return answer(client, requestId, text);
    }

    bool waitForLogged(const QString& text, qsizetype occurrences)
    {
        return test_support::waitUntil(
            [&] { return m_server->output().count(text) >= occurrences; }, 30000);
    }

    qint64 textMessageCounter()
    {
        return m_database->scalar(
            QStringLiteral("SELECT NEXT_ENTITY_ID FROM ID_COUNTER WHERE ENTITY_TYPE = 3"));
    }

    test_support::TempDir m_storage;
    std::unique_ptr<ServerProcess> m_server;
    quint16 m_port = 0;
    QString m_password;
    QSslCertificate m_pinned;
    PinnedClient m_writer { &m_pinned };
    PinnedClient m_other { &m_pinned };
    qint64 m_roomId = 0;
    std::unique_ptr<SecondConnection> m_database;
    QHash<qint64, QString> m_acknowledged;
};

TEST_F(StorageFailureTest, AWriteThatFailsInARequestDropsItsPassAndTheServerGoesOn)
{
    ASSERT_GT(store(m_writer, 10, QStringLiteral("before")), 0);
    m_database->exec(
        QStringLiteral("CREATE TRIGGER REFUSE_POISON BEFORE INSERT ON TEXT_MESSAGE WHEN "
                       "CAST(NEW.TEXT_MESSAGE_TEXT AS TEXT) = 'poison' BEGIN SELECT RAISE(ABORT, "
                       "'refused'); END"));

    const qint64 counterBefore = textMessageCounter();

    send(m_writer, 11, QStringLiteral("poison"));
    ASSERT_TRUE(waitForLogged(QStringLiteral("constraint failed"), 1))
        << m_server->output().toStdString();
    // The message's id was counted in the pass before its row failed: that half of the pass is
    // not in the file.
    EXPECT_EQ(textMessageCounter(), counterBefore);

    // The refused request gets no answer: its connection is closed, for the client to
    // resynchronise.
    EXPECT_TRUE(m_writer.client().waitForDisconnected(10000));
    EXPECT_EQ(answer(m_writer, 11, QStringLiteral("poison"), 0), 0);

    // Still serving, the other client and the refused one once it has reconnected; and storing
    // again once the cause is gone.
    EXPECT_GT(store(m_other, 20, QStringLiteral("while refusing")), 0);
    PinnedClient again(&m_pinned);
    ASSERT_TRUE(again.connectAndHandshake(m_port));
    ASSERT_EQ(
        again.login(QStringLiteral("admin"), m_password)->status(), LoginResponseStatus::Success);
    EXPECT_GT(store(again, 12, QStringLiteral("next")), 0);
    m_database->exec(QStringLiteral("DROP TRIGGER REFUSE_POISON"));
    EXPECT_GT(store(again, 13, QStringLiteral("poison, now stored")), 0);
    EXPECT_EQ(m_server->process().state(), QProcess::Running);
    EXPECT_FALSE(m_database->storedTexts().values().contains(QStringLiteral("poison")));
}

TEST_F(StorageFailureTest, ACommitThatFailsLosesItsPassClosesTheWaitingClientAndWritesResume)
{
    ASSERT_GT(store(m_writer, 10, QStringLiteral("before")), 0);
    // Every write of the pass succeeds; only its COMMIT fails, on a deferred reference.
    m_database->exec(QStringLiteral(
        "CREATE TABLE DANGLING (ROOM_ID INTEGER REFERENCES ROOM (ROOM_ID) DEFERRABLE INITIALLY "
        "DEFERRED)"));
    m_database->exec(QStringLiteral(
        "CREATE TRIGGER DANGLE AFTER INSERT ON TEXT_MESSAGE WHEN CAST(NEW.TEXT_MESSAGE_TEXT AS "
        "TEXT) = 'dangle' BEGIN INSERT INTO DANGLING VALUES (-1); END"));

    send(m_writer, 11, QStringLiteral("dangle"));
    ASSERT_TRUE(waitForLogged(QStringLiteral("constraint failed"), 1))
        << m_server->output().toStdString();
    // Its answer and the room's event waited for the COMMIT: the clients they were for are
    // closed without them, to resynchronise.
    EXPECT_TRUE(m_writer.client().waitForDisconnected(10000));
    EXPECT_TRUE(m_other.client().waitForDisconnected(10000));
    EXPECT_EQ(answer(m_writer, 11, QStringLiteral("dangle"), 0), 0);

    PinnedClient next(&m_pinned);
    ASSERT_TRUE(next.connectAndHandshake(m_port));
    ASSERT_EQ(
        next.login(QStringLiteral("admin"), m_password)->status(), LoginResponseStatus::Success);
    EXPECT_GT(store(next, 20, QStringLiteral("while dangling")), 0);
    m_database->exec(QStringLiteral("DROP TRIGGER DANGLE"));
    EXPECT_GT(store(next, 21, QStringLiteral("dangle, now stored")), 0);
    EXPECT_EQ(m_database->scalar(QStringLiteral("SELECT COUNT(*) FROM DANGLING")), 0);
    EXPECT_EQ(m_server->process().state(), QProcess::Running);
}

} // namespace
