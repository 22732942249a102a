// The server killed without warning in the middle of a stream of messages, many times over, while
// the load program keeps rooms of its own busy: what a client was told is stored must be in the
// file after every kill, and served after restart.

#include "app/tests/ServerProcess.h"
#include "client_server_protocol/src/room/CreatePublicRoomRequest.h"
#include "client_server_protocol/src/room/CreatePublicRoomResponse.h"
#include "client_server_protocol/src/text_message/create/CreateTextMessageRequest.h"
#include "client_server_protocol/src/text_message/create/CreateTextMessageResponse.h"
#include "client_server_protocol/src/text_message/sync/TextMessagesRequest.h"
#include "client_server_protocol/src/text_message/sync/TextMessagesResponse.h"
#include "test_support/src/Printers.h"
#include "test_support/src/TempDir.h"
#include "test_support/src/WaitUntil.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QHash>
#include <QProcess>
#include <QRandomGenerator>
#include <QSqlDatabase>
#include <QSqlQuery>

#include <memory>
#include <vector>

namespace {

using app_test::PinnedClient;
using app_test::ServerProcess;
using client_server_protocol::CreatePublicRoomRequest;
using client_server_protocol::CreatePublicRoomResponse;
using client_server_protocol::CreateTextMessageRequest;
using client_server_protocol::CreateTextMessageResponse;
using client_server_protocol::NetworkMessageType;
using client_server_protocol::TextMessagesRequest;
using client_server_protocol::TextMessagesResponse;

// One round per kill, each on the data left by the rounds before it.
constexpr int kKills = 20;
constexpr int kClients = 4;
// With 4 clients, up to 32 of their requests can be waiting for an answer when the server is
// killed.
constexpr int kInFlightPerClient = 8;
// Appended to the storage directory, hence the leading slash. It must be the file the server
// writes, since the test opens it directly.
const char* const kDatabaseFile = "/orlimo_server_database_v9.db";

/// One client streaming messages, a window of requests in flight; it remembers the text of
/// every message the server acknowledged with an id.
class StreamingClient
{
public:
    // Round and client go into the prefix and the request id follows, so no text occurs twice in
    // the test, for example \"round 3 client 1 message 101\". A text stored under the wrong id is
    // therefore noticed.
    StreamingClient(QSslCertificate* pinned, int clientIndex, int round)
        : m_client(pinned)
        , m_prefix(QStringLiteral("round %1 client %2 message ").arg(round).arg(clientIndex))
    { }

    // False if the handshake fails, no login answer comes, or the answer is not a success.
    bool start(quint16 port, const QString& password)
    {
        if (!m_client.connectAndHandshake(port))
            return false;
        const auto login = m_client.login(QStringLiteral("admin"), password);
        return login && login->status() == LoginResponseStatus::Success;
    }

    /// Tops the window up and takes the answers that have come.
    void pump(qint64 roomId)
    {
        // The list of received messages keeps growing, and m_seen marks the first one not yet
        // looked at, so each answer is handled once over many calls.
        auto& messages = m_client.client().messages();
        for (; m_seen < messages.size(); ++m_seen) {
            // Messages of other types come in the same list; the cast gives null for them and they
            // are passed over.
            const auto answer = messages.at(m_seen).dynamicCast<CreateTextMessageResponse>();
            if (!answer)
                continue;
            // Taking the text out frees a place in the window even when the answer is an error,
            // but only an answer without an error and with an id above 0 counts as a promise to
            // store.
            const QString text = m_pending.take(answer->requestId());
            if (!answer->error().hasError() && answer->createdTextMessageId() > 0)
                m_acknowledged.insert(answer->createdTextMessageId(), text);
        }
        // With 3 of 8 requests answered, 5 are pending and 3 new ones go out. Once the connection
        // is seen closed nothing more is sent, so a call after the kill can still collect answers.
        while (m_pending.size() < kInFlightPerClient && m_client.client().isConnected()) {
            const int requestId = ++m_lastRequestId;
            const QString text = m_prefix + QString::number(requestId);
            m_pending.insert(requestId, text);
            m_client.client().send(CreateTextMessageRequest(requestId, roomId, 0,
                TextMessageType::Regular, TextMarkupType::TextPlain, text, QByteArray()));
        }
    }

    const QHash<qint64, QString>& acknowledged() const { return m_acknowledged; }

private:
    PinnedClient m_client;
    QString m_prefix;
    int m_lastRequestId = 100;
    qsizetype m_seen = 0;
    // Texts by request id, sent but not yet answered; its size is what the window limits.
    QHash<int, QString> m_pending;
    // Keyed by the id the server assigned, which is also the key in the stored table.
    QHash<qint64, QString> m_acknowledged;
};

/// The load program beside the test's own clients: its users in two rooms of ten, sending at a
/// steady rate until it is stopped.
class LoadProgram
{
public:
    LoadProgram(quint16 port, const QString& storageDir, qint64 serverPid)
    {
        // Errors go into the same output, so a failed start can be explained from output().
        m_process.setProcessChannelMode(QProcess::MergedChannels);
        // Returns before the program is ready, which is why waitUntilSending() exists. The
        // binary's path is a macro that the build must define, and the password file is the one
        // the server left in its storage directory.
        m_process.start(QStringLiteral(ORLIMO_LOAD_BINARY),
            { QStringLiteral("--port"), QString::number(port),
                QStringLiteral("--accept-self-signed"), QStringLiteral("--admin-password-file"),
                storageDir + QStringLiteral("/admin_password.txt"), QStringLiteral("--prefix"),
                QStringLiteral("durable"), QStringLiteral("--users"), QStringLiteral("20"),
                QStringLiteral("--room-size"), QStringLiteral("10"), QStringLiteral("--rate"),
                QStringLiteral("200"), QStringLiteral("--duration"), QStringLiteral("600"),
                QStringLiteral("--settle"), QStringLiteral("0"), QStringLiteral("--threads"),
                QStringLiteral("1"), QStringLiteral("--server-pid"), QString::number(serverPid) });
    }

    // Waits for the end after the kill, so the QProcess is not destroyed while its program still
    // runs.
    ~LoadProgram()
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished();
        }
    }

    /// Whether it got as far as sending; its output tells why not.
    bool waitUntilSending()
    {
        // The wait also stops when the program has ended, so the text is looked for once more to
        // tell the two outcomes apart.
        return test_support::waitUntil(
                   [&] {
                       // Reading removes the output from the process, so it is gathered here; a
                       // text split over two reads is then still found.
                       m_output += m_process.readAll();
                       return m_output.contains("Sending ")
                           || m_process.state() == QProcess::NotRunning;
                   },
                   60000)
            && m_output.contains("Sending ");
    }

    QString output() { return QString::fromUtf8(m_output + m_process.readAll()); }

private:
    QProcess m_process;
    QByteArray m_output;
};

/// The stored text of each message id, read straight from the file the killed server left.
QHash<qint64, QString> storedTexts(const QString& databasePath, QString* integrity)
{
    QHash<qint64, QString> texts;
    {
        // The connection and its queries live in this inner block because Qt requires them to be
        // gone before removeDatabase() is called.
        QSqlDatabase database
            = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("durability"));
        database.setDatabaseName(databasePath);
        if (database.open()) {
            // SQLite answers with the single row \"ok\" for a sound file. If the file cannot be
            // opened or checked, the caller's string stays empty and its comparison fails.
            QSqlQuery check(database);
            if (check.exec(QStringLiteral("PRAGMA integrity_check")) && check.next())
                *integrity = check.value(0).toString();
            QSqlQuery rows(database);
            rows.exec(
                QStringLiteral("SELECT TEXT_MESSAGE_ID, TEXT_MESSAGE_TEXT FROM TEXT_MESSAGE"));
            while (rows.next())
                texts.insert(rows.value(0).toLongLong(), rows.value(1).toString());
        }
    }
    // Connection names are global to the process, and the next round adds the same one again.
    QSqlDatabase::removeDatabase(QStringLiteral("durability"));
    return texts;
}

TEST(DurabilityTest, EveryAcknowledgedMessageSurvivesRepeatedKillsAndIsServedAfterRestart)
{
    // Outlives all the server runs below, so each restart finds the data of the run before.
    test_support::TempDir storage;
    QSslCertificate pinned;
    QString password;
    qint64 roomId = 0;
    {
        // A first, quiet run creates the room and ends normally. Its block closes the server
        // before another one starts on the same directory.
        ServerProcess server(storage.path());
        const quint16 port = server.waitForPort();
        ASSERT_NE(port, 0) << server.output().toStdString();
        password = app_test::readPasswordFile(storage.path());
        PinnedClient admin(&pinned);
        ASSERT_TRUE(admin.connectAndHandshake(port));
        ASSERT_EQ(
            admin.login(QStringLiteral("admin"), password)->status(), LoginResponseStatus::Success);
        admin.client().send(CreatePublicRoomRequest(3, QStringLiteral("durability")));
        const auto room = admin.client().waitFor<CreatePublicRoomResponse>(
            NetworkMessageType::CreatePublicRoomResponse);
        ASSERT_TRUE(room);
        roomId = room->createdRoomId();
        ASSERT_GT(roomId, 0);
        EXPECT_TRUE(server.terminateCleanly());
    }

    QHash<qint64, QString> acknowledged;
    // The fixed seed repeats the stream lengths from run to run, though where exactly a kill lands
    // still depends on timing.
    QRandomGenerator random(20261217);
    for (int round = 0; round < kKills; ++round) {
        ServerProcess server(storage.path());
        const quint16 port = server.waitForPort();
        ASSERT_NE(port, 0) << "round " << round << ": " << server.output().toStdString();
        // Declared after the server and so destroyed before it at the end of the round.
        LoadProgram load(port, storage.path(), server.process().processId());
        // The clients start only once the load is flowing, so the kill meets a busy server.
        ASSERT_TRUE(load.waitUntilSending())
            << "round " << round << ": " << load.output().toStdString();
        std::vector<std::unique_ptr<StreamingClient>> clients;
        for (int i = 0; i < kClients; ++i) {
            clients.push_back(std::make_unique<StreamingClient>(&pinned, i, round));
            ASSERT_TRUE(clients.back()->start(port, password)) << "round " << round;
        }
        // A random moment: somewhere inside the stream, never at a quiet point.
        const int streamMs = 150 + int(random.bounded(600));
        // bounded(600) gives 0 to 599, so the stream lasts from 150 to 749 milliseconds.
        QElapsedTimer clock;
        clock.start();
        // The condition does the work: each poll pumps all clients, until the time is up. The
        // extra 5000 ms are just a margin.
        test_support::waitUntil(
            [&] {
                for (auto& client : clients)
                    client->pump(roomId);
                return clock.elapsed() >= streamMs;
            },
            streamMs + 5000);
        server.kill();
        for (auto& client : clients) {
            client->pump(roomId); // answers already read off the socket still count
            // Gathered over all rounds, so each check below also covers messages from earlier
            // rounds, which have to survive the later kills too.
            acknowledged.insert(client->acknowledged());
        }

        QString integrity;
        // Read between the kill and the next start, before another server can touch the file.
        const QHash<qint64, QString> stored
            = storedTexts(storage.path() + QLatin1String(kDatabaseFile), &integrity);
        ASSERT_EQ(integrity, QStringLiteral("ok")) << "round " << round;
        // Goes from acknowledged to stored and not the other way: the table may hold more, such as
        // the load program's messages or some whose answer was lost in the kill.
        for (auto it = acknowledged.cbegin(); it != acknowledged.cend(); ++it) {
            // A missing id gives a null string, which equals no sent text, so lost and altered
            // messages both fail here.
            ASSERT_EQ(stored.value(it.key()), it.value())
                << "round " << round << ": acknowledged message " << it.key() << " is not stored";
        }
    }
    // More than 20 * 4 = 80 messages are required, because a run with hardly any acknowledgement
    // would prove little.
    ASSERT_GT(acknowledged.size(), kKills * kClients);

    // And served: the restarted server hands every acknowledged message out again.
    ServerProcess server(storage.path());
    const quint16 port = server.waitForPort();
    ASSERT_NE(port, 0) << server.output().toStdString();
    PinnedClient reader(&pinned);
    ASSERT_TRUE(reader.connectAndHandshake(port));
    ASSERT_EQ(
        reader.login(QStringLiteral("admin"), password)->status(), LoginResponseStatus::Success);
    // In batches, as a client asks: one answer holds what fits into one frame.
    QList<qint64> ids;
    for (auto it = acknowledged.cbegin(); it != acknowledged.cend(); ++it)
        ids.append(it.key());
    QHash<qint64, QString> servedTexts;
    constexpr qsizetype kBatch = 1000;
    for (qsizetype from = 0; from < ids.size(); from += kBatch) {
        FlatSet<qint64> batch;
        // The last batch may be short: with 2300 ids the third one covers 2000 to 2299.
        for (qsizetype i = from; i < qMin(ids.size(), from + kBatch); ++i)
            batch.insert(ids.at(i));
        // Gives 4, 5, 6 and so on, one per batch, so that the answers can be told apart.
        const int requestId = int(4 + from / kBatch);
        reader.client().send(TextMessagesRequest(requestId, batch));
        QSharedPointer<TextMessagesResponse> served;
        test_support::waitUntil(
            [&] {
                // The list still holds the answers to earlier batches, so the type alone is not
                // enough and the request id must match.
                for (const auto& message : reader.client().messages()) {
                    const auto answer = message.dynamicCast<TextMessagesResponse>();
                    if (answer && answer->requestId() == requestId)
                        served = answer;
                }
                return !served.isNull();
            },
            20000);
        ASSERT_TRUE(served) << "batch from " << from;
        for (const TextMessage& message : served->textMessages())
            servedTexts.insert(message.textMessageId(), message.text());
    }
    // Equal sizes show that none is missing and none came unasked; the loop below then compares
    // the texts.
    EXPECT_EQ(servedTexts.size(), acknowledged.size());
    for (auto it = acknowledged.cbegin(); it != acknowledged.cend(); ++it)
        EXPECT_EQ(servedTexts.value(it.key()), it.value()) << "message " << it.key();
    // After all the kills the server must still be able to end in the normal way.
    EXPECT_TRUE(server.terminateCleanly());
}

} // namespace
