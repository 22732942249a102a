/*
 * Runs SmtpClient against servers started by the tests and checks what it reports, what reaches
 * the server and what is kept when delivery is impossible. ClientUnderTest owns a client and
 * collects its finish signals; a test sends, waits for the expected number of reports, and then
 * reads the lists and the server's record. SmtpServerFixture plays the ordinary server, while two
 * scripted servers in this process give fixed replies for unusual dialogues. The refusal tests
 * need no server, since send() turns such messages down before queueing them.
 */
#include "email_kit/src/SmtpClient.h"

#include "email_kit/src/impl/MailMessageQueueBackupper.h"
#include "test_support/src/LogCapture.h"
#include "test_support/src/SmtpServerFixture.h"
#include "test_support/src/TempDir.h"
#include "test_support/src/WaitUntil.h"

#include <QFile>
#include <QJsonArray>
#include <QSignalSpy>
#include <QSslSocket>
#include <QTcpServer>

#include <gtest/gtest.h>

#include <memory>

using test_support::SmtpServerFixture;

namespace {

const QString user = QStringLiteral("alice");
// The fixture server accepts this password for the user above. The session table spells it out
// again, so both places have to change together.
const QString password = QStringLiteral("s3cret=ok");

// The recipient can be varied to tell two queued messages apart or to put a malformed address into
// an otherwise valid message.
EmailMessage simpleMessage(const QString& to = QStringLiteral("bob@example.org"))
{
    return EmailMessage(
        EmailAddress(QStringLiteral("noreply@example.org"), QStringLiteral("Server")),
        { EmailAddress(to, QStringLiteral("Bob")) }, QStringLiteral("Hello"),
        QStringLiteral("Body"), EmailMessage::PlainText);
}

/// A client and the reports it gave, in order.
struct ClientUnderTest
{
    ClientUnderTest(const SmtpClientConfig& config, const QString& sessionName = QString())
        : parent(new QObject)
        , client(SmtpClient::createInstance(config, sessionName, parent.get()))
    {
        // The parent is the context object, so the connection ends with it. Both lists grow
        // together: ids.at(i) and errors.at(i) belong to the same report.
        QObject::connect(client, &SmtpClient::mailMessageSendingFinished, parent.get(),
            [this](const QString& id, const SmtpClientError& error) {
                ids << id;
                errors << error.value();
            });
    }

    // Returns as soon as at least count reports are in, so tests compare the complete lists
    // afterwards, which also exposes a surplus report that has arrived by then.
    bool waitForReports(int count, int timeoutMs = 20000)
    {
        return test_support::waitUntil([&] { return errors.size() >= count; }, timeoutMs);
    }

    // Declared before client because members are initialized in declaration order and
    // createInstance() receives this pointer. The client is held only as a raw pointer, and its
    // lifetime is left to this parent.
    std::unique_ptr<QObject> parent;
    SmtpClient* client;
    QStringList ids;
    QList<int> errors;
};

// The final false forbids unencrypted SMTP, so a server that offers no STARTTLS must end in an
// error. The test of an unencrypted session builds its own config instead.
SmtpClientConfig configFor(SmtpClientConfig::Protocol protocol, quint16 port,
    const QString& pass = password, const QString& host = QStringLiteral("localhost"))
{
    return SmtpClientConfig(protocol, host, port, user, pass, false);
}

// Matches by prefix, so it finds PLAIN and LOGIN attempts alike, whether they succeeded or failed.
bool sawAuth(const QStringList& events)
{
    for (const QString& event : events) {
        if (event.startsWith(QLatin1String("AUTH"))) {
            return true;
        }
    }
    return false;
}

} // namespace

TEST(SmtpClientTest, DeliversMimeMailOverStartTlsThatPythonsParserReadsBack)
{
    SmtpServerFixture server;
    ASSERT_TRUE(server.start(QStringLiteral("starttls")));
    ClientUnderTest tested(configFor(SmtpClientConfig::SMTP, server.port()));

    QByteArray binary;
    // 7 and 256 have no common factor, so 1000 steps pass through all 256 byte values, zero, CR
    // and LF included; i = 37 gives 259 % 256 = 3. The attachment must come back identical despite
    // them.
    for (int i = 0; i < 1000; ++i) {
        binary += char(i * 7 % 256);
    }
    const QString subject = QStringLiteral("Код подтверждения 🙂");
    // A line with a single dot would end the mail early in SMTP, and a leading dot is removed by
    // the receiver. The text therefore arrives intact only if the client doubles leading dots.
    EmailMessage message(
        EmailAddress(QStringLiteral("noreply@example.org"), QStringLiteral("Сервер")),
        { EmailAddress(QStringLiteral("first@example.org"), QStringLiteral("Первый")),
            EmailAddress(QStringLiteral("second@example.org"), QStringLiteral("Second")),
            EmailAddress(QStringLiteral("third@example.org"), QStringLiteral("Третий")) },
        subject, QStringLiteral("line one\r\n.\r\nline after the dot\r\n..two dots"),
        EmailMessage::PlainText);
    // The MIME type is left empty, and the parsed part is expected to carry
    // application/octet-stream in its place.
    message.addAttachment(EmailAttachment(binary, QStringLiteral("данные.bin"), QString()));
    // A null attachment must add no part: the parsed mail has two, the text and the binary file.
    message.addAttachment(EmailAttachment());

    ASSERT_TRUE(tested.client->send(message, QStringLiteral("m1")));
    ASSERT_TRUE(tested.waitForReports(1));
    EXPECT_EQ(tested.ids, QStringList { QStringLiteral("m1") });
    EXPECT_EQ(tested.errors, QList<int> { SmtpClientError::NoError });
    EXPECT_TRUE(server.events().contains(QStringLiteral("AUTH PLAIN alice ok")))
        << server.events().join(QLatin1Char('\n')).toStdString();

    // The file is awaited separately instead of being assumed present as soon as the client has
    // its report.
    ASSERT_TRUE(test_support::waitUntil([&] { return server.mailFiles().size() == 1; }));
    const QString file = server.mailFiles().at(0);
    const QJsonObject envelope = SmtpServerFixture::envelopeOf(file);
    EXPECT_EQ(envelope.value("to").toArray(),
        QJsonArray({ "first@example.org", "second@example.org", "third@example.org" }));

    const QJsonObject parsed = SmtpServerFixture::parseMail(file);
    EXPECT_EQ(parsed.value("subject").toString(), subject);
    EXPECT_EQ(parsed.value("from").toArray(),
        QJsonArray({ QJsonArray({ "Сервер", "noreply@example.org" }) }));
    EXPECT_EQ(parsed.value("to").toArray(),
        QJsonArray({ QJsonArray({ "Первый", "first@example.org" }),
            QJsonArray({ "Second", "second@example.org" }),
            QJsonArray({ "Третий", "third@example.org" }) }));
    EXPECT_TRUE(parsed.value("defects").toArray().isEmpty());
    const QJsonArray parts = parsed.value("parts").toArray();
    // Must stop the test on failure, because the checks below index both parts.
    ASSERT_EQ(parts.size(), 2);
    EXPECT_EQ(parts.at(0).toObject().value("type").toString(), QStringLiteral("text/plain"));
    // The parser hands the text back with plain line feeds, so CRLF is not expected here, and the
    // dots that were doubled for transport are single again.
    EXPECT_EQ(QString::fromUtf8(QByteArray::fromBase64(
                  parts.at(0).toObject().value("base64").toString().toLatin1())),
        QStringLiteral("line one\n.\nline after the dot\n..two dots"));
    const QJsonObject attachment = parts.at(1).toObject();
    EXPECT_EQ(attachment.value("filename").toString(), QStringLiteral("данные.bin"));
    EXPECT_EQ(attachment.value("type").toString(), QStringLiteral("application/octet-stream"));
    EXPECT_EQ(QByteArray::fromBase64(attachment.value("base64").toString().toLatin1()), binary);
    EXPECT_TRUE(attachment.value("defects").toArray().isEmpty());
}

TEST(SmtpClientTest, RefusedRecipientFailsOnlyItsMessageAndTheNextOneFollows)
{
    SmtpServerFixture server;
    ASSERT_TRUE(server.start(
        QStringLiteral("starttls"), QStringLiteral("good"), QStringLiteral("nobody@example.org")));
    ClientUnderTest tested(configFor(SmtpClientConfig::SMTP, server.port()));

    EmailMessage refused = simpleMessage();
    // The first recipient is acceptable and the second is the one the server was told to refuse.
    // One refusal must fail the whole message.
    EmailMessage withRefused(refused.sender(),
        { EmailAddress(QStringLiteral("bob@example.org"), QString()),
            EmailAddress(QStringLiteral("nobody@example.org"), QString()) },
        refused.subject(), refused.text(), EmailMessage::PlainText);
    ASSERT_TRUE(tested.client->send(simpleMessage(), QStringLiteral("a")));
    ASSERT_TRUE(tested.client->send(withRefused, QStringLiteral("b")));
    // Sent after the refused message to show that the session is still usable and that the queue
    // moves on.
    ASSERT_TRUE(tested.client->send(simpleMessage(), QStringLiteral("c")));
    ASSERT_TRUE(tested.waitForReports(3));
    EXPECT_EQ(tested.ids, (QStringList { "a", "b", "c" }));
    EXPECT_EQ(tested.errors,
        (QList<int> { SmtpClientError::NoError, SmtpClientError::SmtpServerError,
            SmtpClientError::NoError }));
    // Only "a" and "c" were stored; the accepted recipient of "b" got nothing.
    EXPECT_EQ(server.mailFiles().size(), 2);
    // All three went over one authenticated connection.
    EXPECT_EQ(server.events().filter(QStringLiteral("AUTH")).size(), 1);
}

struct SessionCase
{
    const char* name;
    const char* mode;
    // Selects the certificate the server presents. With "good" the sessions to localhost get as
    // far as AUTH, while "wrong" ends in ConnectionError before it.
    const char* cert;
    SmtpClientConfig::Protocol protocol;
    const char* password;
    const char* host;
    SmtpClientError::Value expected;
    const char* authEvent; // null: no AUTH may reach the server
};

class SmtpSessionTest : public testing::TestWithParam<SessionCase>
{
};

// Runs one message through a session set up from the row, then compares three views of it: the
// error the client reports, the AUTH event the server saw, and whether a mail was stored.
TEST_P(SmtpSessionTest, ReportsTheSessionOutcome)
{
    const SessionCase& c = GetParam();
    SmtpServerFixture server;
    ASSERT_TRUE(server.start(QString::fromLatin1(c.mode), QString::fromLatin1(c.cert)));
    ClientUnderTest tested(configFor(
        c.protocol, server.port(), QString::fromUtf8(c.password), QString::fromLatin1(c.host)));
    ASSERT_TRUE(tested.client->send(simpleMessage(), QStringLiteral("id")));
    ASSERT_TRUE(tested.waitForReports(1));
    EXPECT_EQ(tested.errors, QList<int> { c.expected });
    const QStringList events = server.events();
    // A given event must appear exactly, including its ok or fail. Without one the check is
    // stricter: no AUTH event of any kind may be there, so a failed TLS setup must not be followed
    // by credentials.
    if (c.authEvent) {
        EXPECT_TRUE(events.contains(QString::fromLatin1(c.authEvent)))
            << events.join(QLatin1Char('\n')).toStdString();
    } else {
        EXPECT_FALSE(sawAuth(events)) << events.join(QLatin1Char('\n')).toStdString();
    }
    // A reported error must also mean that nothing was stored, so a failure cannot hide a
    // delivered mail.
    EXPECT_EQ(server.mailFiles().size(), c.expected == SmtpClientError::NoError ? 1 : 0);
}

// The two certificate rows cover both ways into TLS, at once with SMTPS and after STARTTLS with
// SMTP. The last row uses the reserved .invalid domain, which does not resolve, and expects a
// different error than a failed TLS setup. The row names become test names, so they must be unique
// and free of spaces.
INSTANTIATE_TEST_SUITE_P(Sessions, SmtpSessionTest,
    testing::Values(SessionCase { "SmtpsAuthPlain", "smtps", "good", SmtpClientConfig::SMTPS,
                        "s3cret=ok", "localhost", SmtpClientError::NoError, "AUTH PLAIN alice ok" },
        SessionCase { "StartTlsAuthLogin", "login", "good", SmtpClientConfig::SMTP, "s3cret=ok",
            "localhost", SmtpClientError::NoError, "AUTH LOGIN alice ok" },
        SessionCase { "BadPassword", "starttls", "good", SmtpClientConfig::SMTP, "wrong",
            "localhost", SmtpClientError::AuthError, "AUTH PLAIN alice fail" },
        SessionCase { "BadPasswordOverLogin", "login", "good", SmtpClientConfig::SMTP, "wrong",
            "localhost", SmtpClientError::AuthError, "AUTH LOGIN alice fail" },
        SessionCase { "StartTlsWrongNameCertificate", "starttls", "wrong", SmtpClientConfig::SMTP,
            "s3cret=ok", "localhost", SmtpClientError::ConnectionError, nullptr },
        SessionCase { "SmtpsWrongNameCertificate", "smtps", "wrong", SmtpClientConfig::SMTPS,
            "s3cret=ok", "localhost", SmtpClientError::ConnectionError, nullptr },
        SessionCase { "NoStartTlsOffered", "plain", "good", SmtpClientConfig::SMTP, "s3cret=ok",
            "localhost", SmtpClientError::ConnectionError, nullptr },
        SessionCase { "UnresolvableHost", "starttls", "good", SmtpClientConfig::SMTP, "s3cret=ok",
            "no-such-host.invalid", SmtpClientError::InconsistentStateError, nullptr }),
    [](const testing::TestParamInfo<SessionCase>& info) { return std::string(info.param.name); });

TEST(SmtpClientTest, RetriesAServerThatIsDownEveryFiveSeconds)
{
    // Listening and closing again yields a port number on which nothing listens any more, so
    // connecting to it is refused.
    QTcpServer probe;
    ASSERT_TRUE(probe.listen(QHostAddress::LocalHost));
    const quint16 port = probe.serverPort();
    probe.close();

    // Must exist before the client, or the first connection message could be missed and the count
    // would fall short.
    test_support::LogCapture log;
    ClientUnderTest tested(
        configFor(SmtpClientConfig::SMTP, port, password, QStringLiteral("127.0.0.1")));
    ASSERT_TRUE(tested.client->send(simpleMessage(), QStringLiteral("waits")));
    // The first attempt comes at once and the second about five seconds later, so 7000 ms leaves
    // roughly two seconds of slack.
    ASSERT_TRUE(test_support::waitUntil(
        [&] { return log.count(QtInfoMsg, QStringLiteral("Connecting to: ")) >= 2; }, 7000));
    // A server that is down is not a final outcome: the message stays queued and no report is
    // given.
    EXPECT_TRUE(tested.errors.isEmpty());
}

TEST(SmtpClientTest, QueuedMailSurvivesTheClientInItsBackupFile)
{
    // Lives in the outer scope so that the directory outlasts the first client and is still there
    // for the second.
    test_support::TempDir dir;
    const QString session = dir.filePath(QStringLiteral("session"));
    QTcpServer probe;
    ASSERT_TRUE(probe.listen(QHostAddress::LocalHost));
    const quint16 downPort = probe.serverPort();
    probe.close();
    {
        // The end of this block destroys the client while both messages are undelivered. The
        // backup file is looked for only after that.
        ClientUnderTest offline(configFor(SmtpClientConfig::SMTP, downPort), session);
        ASSERT_TRUE(offline.client->send(simpleMessage(QStringLiteral("one@example.org")), "1"));
        ASSERT_TRUE(offline.client->send(simpleMessage(QStringLiteral("two@example.org")), "2"));
    }
    ASSERT_TRUE(QFile::exists(session + QStringLiteral(".mail.backup")));

    SmtpServerFixture server;
    ASSERT_TRUE(server.start(QStringLiteral("starttls")));
    ClientUnderTest restored(configFor(SmtpClientConfig::SMTP, server.port()), session);
    // Restoring consumes the file. This is checked right after construction, before the restored
    // messages are delivered.
    EXPECT_FALSE(QFile::exists(session + QStringLiteral(".mail.backup")));
    ASSERT_TRUE(restored.waitForReports(2));
    // The ids "1" and "2" do not survive the backup, so the restored messages are reported with
    // empty ones.
    EXPECT_EQ(restored.ids, (QStringList { QString(), QString() }));
    EXPECT_EQ(restored.errors, (QList<int> { 0, 0 }));
    const QStringList files = server.mailFiles();
    ASSERT_EQ(files.size(), 2);
    // Delivery keeps the order of the original send() calls: the first file belongs to the first
    // message.
    EXPECT_EQ(SmtpServerFixture::envelopeOf(files.at(0)).value("to").toArray(),
        QJsonArray({ "one@example.org" }));
    EXPECT_EQ(SmtpServerFixture::envelopeOf(files.at(1)).value("to").toArray(),
        QJsonArray({ "two@example.org" }));
}

struct UnsafeCase
{
    const char* name;
    EmailMessage message;
};

class SmtpClientSendRefusalTest : public testing::TestWithParam<UnsafeCase>
{
};

// Nothing has to answer on port 1, because the refusal is the return value of send() itself and
// not a later report. The log must hold at least one message about it.
TEST_P(SmtpClientSendRefusalTest, RefusesWithoutQueueing)
{
    test_support::LogCapture log;
    ClientUnderTest tested(configFor(SmtpClientConfig::SMTP, 1));
    EXPECT_FALSE(tested.client->send(GetParam().message, QStringLiteral("x")));
    EXPECT_FALSE(log.texts().isEmpty());
}

TEST_P(SmtpClientSendRefusalTest, RestoreFromABackupLeavesItOut)
{
    // A backup written by a build that checked less: what send() refuses never comes back either.
    test_support::TempDir dir;
    const QString session = dir.filePath(QStringLiteral("s"));
    email_kit_impl::MailMessageQueue queue;
    // Appending to the queue directly bypasses the check in send(), which is how a message that
    // send() would refuse gets into a backup file.
    queue.append(email_kit_impl::MailMessageQueueEntry(GetParam().message, QString()));
    // The valid message comes second, so restore() has to continue past the refused entry to reach
    // it.
    queue.append(email_kit_impl::MailMessageQueueEntry(simpleMessage(), QString()));
    email_kit_impl::MailMessageQueueBackupper::backup(session, queue);
    // Created after the backup is written, so that only messages from restore() count towards the
    // single expected warning.
    test_support::LogCapture log;
    const email_kit_impl::MailMessageQueue restored
        = email_kit_impl::MailMessageQueueBackupper::restore(session);
    ASSERT_EQ(restored.size(), 1);
    EXPECT_EQ(restored.entries().at(0).message().recipients().at(0).address(),
        QStringLiteral("bob@example.org"));
    EXPECT_EQ(log.count(QtWarningMsg, QStringLiteral("Mail message refused, invalid ")), 1);
    // The file is removed even though one of its entries was left out.
    EXPECT_FALSE(QFile::exists(session + QStringLiteral(".mail.backup")));
}

namespace {

// Everything but the sender comes from a valid message, so a refusal can only be due to this
// address.
EmailMessage withSender(const QString& address)
{
    const EmailMessage base = simpleMessage();
    return EmailMessage(EmailAddress(address, QString()), base.recipients(), base.subject(),
        base.text(), EmailMessage::PlainText);
}

// The file name and the MIME type are written into the headers of the attachment's part, so a line
// break in either would start a header line of its own.
EmailMessage withAttachment(const QString& fileName, const QString& mimeType)
{
    EmailMessage message = simpleMessage();
    message.addAttachment(EmailAttachment("x", fileName, mimeType));
    return message;
}

} // namespace

// Addresses stand between angle brackets in one command line. A CR or LF inside would start
// another command, as in the SenderWithCrLf row, and a closing bracket would end the address
// early. NUL and tab are refused as well, as are a null message, an empty sender and an empty
// recipient list.
INSTANTIATE_TEST_SUITE_P(Unsafe, SmtpClientSendRefusalTest,
    testing::Values(UnsafeCase { "NullMessage", EmailMessage() },
        UnsafeCase { "EmptySender", withSender(QString()) },
        UnsafeCase {
            "SenderWithCrLf", withSender(QStringLiteral("a@b.org>\r\nRCPT TO: <victim@c.org")) },
        UnsafeCase { "SenderWithNul", withSender(QStringLiteral("a@b.org") + QChar(0)) },
        UnsafeCase { "SenderWithAngle", withSender(QStringLiteral("a@b.org> x")) },
        UnsafeCase { "RecipientWithLf", simpleMessage(QStringLiteral("b@c.org\nDATA")) },
        UnsafeCase { "RecipientWithTab", simpleMessage(QStringLiteral("b@c.org\t")) },
        UnsafeCase { "NoRecipient",
            EmailMessage(EmailAddress(QStringLiteral("a@b.org"), QString()), {},
                QStringLiteral("s"), QStringLiteral("t"), EmailMessage::PlainText) },
        UnsafeCase { "FileNameWithCr",
            withAttachment(QStringLiteral("a\r.txt"), QStringLiteral("text/plain")) },
        UnsafeCase { "MimeTypeWithLf",
            withAttachment(QStringLiteral("a.txt"), QStringLiteral("text/plain\nX: y")) }),
    [](const testing::TestParamInfo<UnsafeCase>& info) { return std::string(info.param.name); });

TEST(SmtpClientTest, NullConfigRefusesEveryMessage)
{
    test_support::LogCapture log;
    // Braces are needed: with parentheses this line would declare a function instead of an object.
    ClientUnderTest tested { SmtpClientConfig() };
    EXPECT_FALSE(tested.client->send(simpleMessage(), QStringLiteral("x")));
    EXPECT_EQ(log.criticalCount(QStringLiteral("SMTP config is is null")), 1);
}

namespace {

/// A scripted server for what the real one never does: it answers STARTTLS with its 220 and a
/// forged "220" in the same write, before the handshake.
class InjectingServer : public QTcpServer
{
public:
    // Holds only lines that arrived after encryption began, so the test can tell them from the
    // plain EHLO and STARTTLS.
    QStringList receivedInsideTls;
    QSslSocket* peer = nullptr;

protected:
    // Overridden because QTcpServer would otherwise create a plain QTcpSocket, and this dialogue
    // needs a socket that can switch to TLS halfway.
    void incomingConnection(qintptr descriptor) override
    {
        peer = new QSslSocket(this);
        peer->setSocketDescriptor(descriptor);
        const QString dir = SmtpServerFixture::certificateDirectory();
        peer->setLocalCertificate(dir + QStringLiteral("/good.pem"));
        peer->setPrivateKey(dir + QStringLiteral("/good.key"));
        // The server side asks the client for no certificate.
        peer->setPeerVerifyMode(QSslSocket::VerifyNone);
        connect(peer, &QSslSocket::readyRead, this, [this] {
            while (peer->canReadLine()) {
                const QByteArray line = peer->readLine().trimmed();
                if (peer->isEncrypted()) {
                    receivedInsideTls << QString::fromLatin1(line);
                }
                // The offer depends on the state: STARTTLS alone before encryption, AUTH PLAIN
                // alone after it. The client thus cannot log in without completing the handshake.
                if (line.startsWith("EHLO") && !peer->isEncrypted()) {
                    peer->write("250-injector\r\n250 STARTTLS\r\n");
                } else if (line == "STARTTLS") {
                    // Both lines go out in one write so that the second can already be waiting at
                    // the client when it begins the handshake. A client that kept it would take it
                    // for the answer to its next command.
                    peer->write("220 go ahead\r\n220 forged greeting\r\n");
                    // Pushes the two plain lines out before the socket turns to TLS.
                    peer->flush();
                    peer->startServerEncryption();
                } else if (line.startsWith("EHLO")) {
                    peer->write("250-injector\r\n250 AUTH PLAIN\r\n");
                } else if (line.startsWith("AUTH")) {
                    // Refusing the login gives the dialogue a definite end, which the test sees as
                    // AuthError.
                    peer->write("535 no\r\n");
                }
            }
        });
        peer->write("220 injector ready\r\n");
    }
};

} // namespace

TEST(SmtpClientTest, DiscardsWhatTheServerSentBeforeTheTlsHandshake)
{
    // Called ahead of the connection, so that the call inside incomingConnection() is not the
    // first one.
    SmtpServerFixture::certificateDirectory();
    InjectingServer server;
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost));
    ClientUnderTest tested(configFor(SmtpClientConfig::SMTP, server.serverPort()));
    ASSERT_TRUE(tested.client->send(simpleMessage(), QStringLiteral("x")));
    ASSERT_TRUE(tested.waitForReports(1));
    // AuthError, and not ConnectionError, shows that the client got through the handshake and as
    // far as the login.
    EXPECT_EQ(tested.errors, QList<int> { SmtpClientError::AuthError });
    // Exactly two lines, a fresh EHLO and one AUTH: the forged greeting neither replaced an answer
    // nor caused an extra command.
    ASSERT_EQ(server.receivedInsideTls.size(), 2);
    EXPECT_EQ(server.receivedInsideTls.at(0), QStringLiteral("EHLO localhost"));
    EXPECT_TRUE(server.receivedInsideTls.at(1).startsWith(QLatin1String("AUTH PLAIN ")));
}

namespace {

/// A scripted plain-text server that offers STARTTLS and only AUTH LOGIN, asks for the user
/// name twice, and accepts any mail; it records every line it receives.
class ScriptedPlainServer : public QTcpServer
{
public:
    // Its size also drives the login replies, so every line has to be recorded before it is
    // answered.
    QStringList received;

protected:
    void incomingConnection(qintptr descriptor) override
    {
        auto* peer = new QTcpSocket(this);
        peer->setSocketDescriptor(descriptor);
        connect(peer, &QTcpSocket::readyRead, this, [this, peer] {
            while (peer->canReadLine()) {
                // Removes just the CRLF, so blanks at either end of a line stay in the record.
                const QByteArray line = peer->readLine().chopped(2);
                received << QString::fromLatin1(line);
                // Checked first, because lines of the mail itself must not be answered or mistaken
                // for commands. Only the single dot ends this state.
                if (m_inData) {
                    if (line == ".") {
                        m_inData = false;
                        peer->write("250 queued\r\n");
                    }
                } else if (line.startsWith("EHLO")) {
                    // The mechanism is written in lower case, so the client has to recognize it
                    // regardless of case. STARTTLS is on offer too, yet the test expects the
                    // client to go straight to AUTH.
                    peer->write("250-scripted\r\n250-STARTTLS\r\n250 AUTH login\r\n");
                } else if (line == "AUTH LOGIN") {
                    peer->write("334 VXNlcm5hbWU6\r\n");
                } else if (received.size() == 3) {
                    peer->write("334 VXNlcm5hbWU6\r\n");
                } else if (received.size() == 4) {
                    peer->write("334 UGFzc3dvcmQ6\r\n");
                } else if (received.size() == 5) {
                    peer->write("235 welcome\r\n");
                } else if (line == "DATA") {
                    m_inData = true;
                    peer->write("354 go\r\n");
                } else {
                    peer->write("250 ok\r\n");
                }
            }
        });
        // The greeting has two lines, so the client must wait for the one without a dash before it
        // sends EHLO.
        peer->write("220-scripted\r\n220 ready\r\n");
    }

private:
    bool m_inData = false;
};

} // namespace

TEST(SmtpClientTest, UnencryptedSessionUsesAuthLoginAndEndsWithQuit)
{
    ScriptedPlainServer server;
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost));
    // Held by pointer so that the client can be destroyed in the middle of the test while the
    // server goes on recording.
    auto tested = std::make_unique<ClientUnderTest>(
        SmtpClientConfig(SmtpClientConfig::SMTP, QStringLiteral("127.0.0.1"), server.serverPort(),
            QStringLiteral("юзер"), QStringLiteral("пароль"), true));
    ASSERT_TRUE(tested->client->send(simpleMessage(), QStringLiteral("m")));
    ASSERT_TRUE(tested->waitForReports(1));
    EXPECT_EQ(tested->errors, QList<int> { SmtpClientError::NoError });
    // The name is not ASCII, so the comparison also fixes the encoding: UTF-8 first, then Base64.
    const QString encodedUser = QString::fromLatin1(QStringLiteral("юзер").toUtf8().toBase64());
    const QString encodedPassword
        = QString::fromLatin1(QStringLiteral("пароль").toUtf8().toBase64());
    ASSERT_GE(server.received.size(), 9);
    // Only the first nine lines are compared, since a Date header that changes with each run comes
    // after them. The user name appears twice because the server asks twice, and the EHLO name
    // equals the configured host.
    EXPECT_EQ(server.received.mid(0, 9),
        (QStringList { "EHLO 127.0.0.1", "AUTH LOGIN", encodedUser, encodedUser, encodedPassword,
            "MAIL FROM: <noreply@example.org>", "RCPT TO: <bob@example.org>", "DATA",
            "From: =?UTF-8?B?U2VydmVy?= <noreply@example.org>" }));

    // Taken before the client goes, so that the wait below ends only when destroying it has sent
    // something more.
    const qsizetype before = server.received.size();
    tested.reset();
    ASSERT_TRUE(test_support::waitUntil([&] { return server.received.size() > before; }));
    EXPECT_EQ(server.received.last(), QStringLiteral("QUIT"));
}
