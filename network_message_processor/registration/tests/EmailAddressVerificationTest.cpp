// Mailing and checking e-mail verification codes through the whole processor, from real TLS
// clients that are not logged in, with the real SMTP peer receiving the mails.

#include "client_server_protocol/src/user_registration/send_email_address_verification_code/SendEmailAddressVerificationCodeError.h"
#include "engine/src/ServerPropertyEngine.h"
#include "model/permissions_options/src/ServerProperty.h"
#include "model/permissions_options/src/ServerPropertyType.h"
#include "model/permissions_options/src/SmtpServerOptions.h"
#include "network_message_processor/registration/src/impl/EmailAddressVerificationDataPool.h"
#include "network_message_processor/registration/tests/RegistrationServerFixture.h"
#include "storage/src/ServerPropertyDao.h"
#include "test_support/src/WaitUntil.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QTcpServer>
#include <QTcpSocket>

using namespace client_server_protocol;
using network_message_processor_impl::EmailAddressVerificationData;
using network_message_processor_impl::EmailAddressVerificationDataPool;
using test_support::SmtpServerFixture;

namespace registration_test {

namespace {

using Error = SendEmailAddressVerificationCodeError;

// TEST_F takes the suite's name from the class, so this empty subclass gives the tests below a
// name of their own. The server, the clients and the helpers come from the fixture, and GoogleTest
// builds a new fixture object for each test.
class RegistrationEmailVerificationTest : public RegistrationServerFixture
{
};

// Follows one code from the request through the pool's record to the mail the SMTP peer received,
// and compares the two ends.
TEST_F(RegistrationEmailVerificationTest, MailsTheCodeOfThePoolToTheRequestedAddress)
{
    SmtpServerFixture smtp;
    ASSERT_TRUE(smtp.start(QStringLiteral("starttls")));
    // Both flags have to be on: with either one off the request is refused before a mail is tried,
    // as the test of the order of checks shows.
    setRegistrationOptions(true, true);
    useSmtpServer(smtp);
    const Client client = connectClient();

    const auto response
        = sendCode(client, QStringLiteral("newbie"), QStringLiteral("newbie@example.org"));
    ASSERT_TRUE(response);
    EXPECT_EQ(response->sendEmailAddressVerificationCodeError(), Error(Error::NoError));
    EXPECT_EQ(response->errorString(), QString());

    // The answer and the peer's mail file reach the test by separate ways, so the file is waited
    // for instead of expected at once.
    ASSERT_TRUE(test_support::waitUntil([&] { return smtp.mailFiles().size() == 1; }));
    const QString file = smtp.mailFiles().at(0);
    const QJsonObject mail = SmtpServerFixture::parseMail(file);
    EXPECT_EQ(mail.value("subject").toString(), QStringLiteral("Email Address Verification Code"));
    EXPECT_EQ(mail.value("from").toArray(),
        QJsonArray({ QJsonArray({ "Registration Desk", "noreply@example.org" }) }));
    // The requested user name doubles as the recipient's display name.
    EXPECT_EQ(
        mail.value("to").toArray(), QJsonArray({ QJsonArray({ "newbie", "newbie@example.org" }) }));
    // SMTP delivers by the envelope's recipient and not by the To header, so the two are checked
    // separately.
    EXPECT_EQ(SmtpServerFixture::envelopeOf(file).value("to").toArray(),
        QJsonArray({ "newbie@example.org" }));
    const QJsonArray parts = mail.value("parts").toArray();
    // An ASSERT, because the next line reads the first part and must not run on an empty array.
    ASSERT_EQ(parts.size(), 1);
    EXPECT_EQ(parts.at(0).toObject().value("type").toString(), QStringLiteral("text/plain"));

    const EmailAddressVerificationData record = pool()->findByUserName(QStringLiteral("newbie"));
    ASSERT_FALSE(record.isNull());
    EXPECT_EQ(record.emailAddress(), QStringLiteral("newbie@example.org"));
    const QString code = mailedCode(smtp, 0);
    // The code is later compared with the pool's record, so a mail with any other code would be of
    // no use to its reader.
    EXPECT_EQ(code, record.verificationCode());
    // Sixteen upper-case hexadecimal digits; the case matters because the check of a code is
    // case-sensitive.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^[0-9A-F]{16}$")).match(code).hasMatch())
        << code.toStdString();

    // The code is the proof of the address: it shows in no log line.
    EXPECT_FALSE(record.toString().contains(code));
    // The log text gives the code's length in place of the code, which still tells an issued code
    // from an empty one.
    EXPECT_TRUE(record.toString().contains(QStringLiteral("m_verificationCode.size()=16")));
}

// Runs the same request against three pairings of server mode and stored options; the two that fit
// each other must mail, the third must fail with the SMTP client's own error text.
TEST_F(RegistrationEmailVerificationTest, UsesTheStoredSmtpsAndUnencryptedConnectionOptions)
{
    struct Case
    {
        // The mode the SMTP peer is started in; it also names the case in failure output and forms
        // part of the address.
        const char* mode;
        bool useSmtps;
        bool isUnencryptedAllowed;
        Error::Value expected;
    };
    const Case cases[] = {
        { "smtps", true, false, Error::NoError },
        { "plain", false, true, Error::NoError },
        // A server without TLS is refused unless the options allow it.
        { "plain", false, false, Error::EmailSendingError },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        // Each case has a peer of its own, since the expected count of one mail, or none, holds
        // only if no earlier case's mails are in it.
        SmtpServerFixture smtp;
        ASSERT_TRUE(smtp.start(QString::fromLatin1(c.mode)));
        setRegistrationOptions(true, true);
        // An empty display name gives the server's own.
        useSmtpServer(smtp, c.useSmtps, c.isUnencryptedAllowed, QString());
        const Client client = connectClient();
        // Gives smtps-0, plain-1 and plain-0 at example.org. The addresses must differ: the cases
        // share one server, and a second mail to the same address within a minute would be refused
        // with UnspecifiedError before the connection options were tried.
        const QString address = QStringLiteral("%1-%2@example.org")
                                    .arg(QLatin1String(c.mode))
                                    .arg(c.isUnencryptedAllowed);
        const auto response = sendCode(client, QStringLiteral("someone"), address);
        ASSERT_TRUE(response);
        EXPECT_EQ(response->sendEmailAddressVerificationCodeError(), Error(c.expected));
        if (c.expected == Error::NoError) {
            ASSERT_TRUE(test_support::waitUntil([&] { return smtp.mailFiles().size() == 1; }));
            EXPECT_EQ(SmtpServerFixture::parseMail(smtp.mailFiles().at(0)).value("from").toArray(),
                QJsonArray({ QJsonArray({ "Orlimo Server", "noreply@example.org" }) }));
            EXPECT_EQ(response->errorString(), QString());
        } else {
            // Only the prefix is compared, so the test does not depend on which SMTP error the
            // refusal is reported as.
            EXPECT_TRUE(
                response->errorString().startsWith(QStringLiteral("SmtpClient::ErrorCode: ")))
                << response->errorString().toStdString();
            EXPECT_TRUE(smtp.mailFiles().isEmpty());
        }
    }
}

TEST_F(RegistrationEmailVerificationTest, AnSmtpServerThatNeverAnswersEndsInOneTimeOut)
{
    // A peer that accepts the connection and never greets: only the handler's own 15 s limit
    // can end the request.
    QTcpServer silent;
    ASSERT_TRUE(silent.listen(QHostAddress::LocalHost));
    QList<QTcpSocket*> accepted;
    // Takes each connection and then leaves it alone, neither greeting nor closing, since a closed
    // socket would end the attempt early with another error. The sockets are children of the
    // server object and are deleted with it.
    QObject::connect(
        &silent, &QTcpServer::newConnection, [&] { accepted << silent.nextPendingConnection(); });
    setRegistrationOptions(true, true);
    // Set directly because useSmtpServer() takes only the real SMTP peer. The address is numeric
    // since the listener is bound to IPv4 loopback alone, and the connection is unencrypted, so
    // the client is left waiting for the greeting and not for a TLS handshake.
    engine()->serverPropertyEngine()->setSmtpServerOptions(
        SmtpServerOptions(QStringLiteral("127.0.0.1"), silent.serverPort(), QStringLiteral("alice"),
            QStringLiteral("s3cret=ok"), QStringLiteral("noreply@example.org"), QString(), false,
            true));
    const Client client = connectClient();

    // sendCode() waits up to 20 s, longer than the handler's 15 s limit, so the time-out answer
    // still arrives within the wait.
    const auto response
        = sendCode(client, QStringLiteral("yuri"), QStringLiteral("yuri@example.org"));
    ASSERT_TRUE(response);
    EXPECT_EQ(response->sendEmailAddressVerificationCodeError(), Error(Error::TimedOut));
    EXPECT_EQ(response->errorString(), QString());
    // Shows that the connection was made, so the time-out is due to the missing greeting and not
    // to an unreachable port.
    EXPECT_FALSE(accepted.isEmpty());
    // The abandoned attempt answers nothing more; its code stays issued.
    EXPECT_EQ(
        countOfTypeUpToMarker(client, NetworkMessageType::SendEmailAddressVerificationCodeResponse),
        1);
    EXPECT_FALSE(pool()->findByUserName(QStringLiteral("yuri")).isNull());
}

// The line break in the address would end the RCPT TO command and start a second one for another
// recipient. The request has to fail without a mail, and without spoiling the next request on the
// same connection.
TEST_F(RegistrationEmailVerificationTest, AnAddressThatWouldBreakTheMailFailsAtOnce)
{
    SmtpServerFixture smtp;
    ASSERT_TRUE(smtp.start(QStringLiteral("plain")));
    setRegistrationOptions(true, true);
    useSmtpServer(smtp, false, true);
    const Client client = connectClient();

    // The SMTP client queues nothing for it, so no report would ever come.
    const auto response = sendCode(client, QStringLiteral("zoe"),
        QStringLiteral("zoe@example.org>\r\nRCPT TO:<other@example.org"));
    ASSERT_TRUE(response);
    EXPECT_EQ(response->sendEmailAddressVerificationCodeError(), Error(Error::EmailSendingError));
    EXPECT_EQ(response->errorString(), QString());
    // Same connection and user name with a well-formed address: the failed request blocks neither
    // of them.
    const auto next = sendCode(client, QStringLiteral("zoe"), QStringLiteral("zoe@example.org"));
    ASSERT_TRUE(next);
    EXPECT_EQ(next->sendEmailAddressVerificationCodeError(), Error(Error::NoError));
    ASSERT_TRUE(test_support::waitUntil([&] { return smtp.mailFiles().size() == 1; }));
    // One mail with one envelope recipient: nothing of the broken address was carried over.
    EXPECT_EQ(SmtpServerFixture::envelopeOf(smtp.mailFiles().at(0)).value("to").toArray(),
        QJsonArray({ "zoe@example.org" }));
}

// Gives each request several reasons for refusal at once, so that the error returned tells which
// check came first.
TEST_F(RegistrationEmailVerificationTest, RefusesInTheOrderOfItsChecksAndLeavesThePoolAlone)
{
    // Makes both the name "taken" and its address unavailable to a new registration.
    addUser(QStringLiteral("taken"), false, { QStringLiteral("taken@example.org") });
    const Client client = connectClient();
    struct Case
    {
        const char* name;
        bool isEnabled;
        bool isVerificationRequired;
        const char* userName;
        const char* address;
        Error::Value expected;
    };
    // Each row removes the reason that decided the row before. The first is disabled and has a
    // taken name and address, yet must report only the disabled registration; the last has
    // registration on, verification on and a free name, which leaves the address as the deciding
    // reason.
    const Case cases[] = {
        { "disabled beats all", false, true, "taken", "taken@example.org",
            Error::UserSelfRegistrationDisabled },
        { "no verification", true, false, "taken", "taken@example.org",
            Error::EmailAddressVerificationDisabled },
        { "name before address", true, true, "taken", "taken@example.org",
            Error::UsernameIsAlreadyInUse },
        { "address taken", true, true, "fresh", "taken@example.org",
            Error::EmailAddressIsAlreadyInUse },
    };
    // Stored SMTP options that cannot be read: every earlier check must still win over them. (The
    // storage hands such a row out re-encoded, not null, so the mail attempt itself would go
    // ahead and fail.)
    storage()->serverPropertyDao()->insertOrReplaceServerProperty(
        ServerProperty(ServerPropertyType::SmtpServerOptions, QByteArray("\xff\x01", 2)));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        setRegistrationOptions(c.isEnabled, c.isVerificationRequired);
        const auto response
            = sendCode(client, QString::fromLatin1(c.userName), QString::fromLatin1(c.address));
        ASSERT_TRUE(response);
        EXPECT_EQ(response->sendEmailAddressVerificationCodeError(), Error(c.expected))
            << response->sendEmailAddressVerificationCodeError().name().toStdString();
        EXPECT_EQ(response->errorString(), QString());
        // Looked up by name and by address, since a record left behind under either would show
        // that a refused request had issued a code.
        EXPECT_TRUE(pool()->findByUserName(QString::fromLatin1(c.userName)).isNull());
        EXPECT_TRUE(pool()->findByEmailAddress(QString::fromLatin1(c.address)).isNull());
    }
}

// The record is put into the pool directly, so the comparison is tested without an SMTP peer or a
// mail.
TEST_F(RegistrationEmailVerificationTest, ChecksUserNameAddressAndCodeExactly)
{
    const Client client = connectClient();
    const EmailAddressVerificationData record
        = pool()->insert(QStringLiteral("Ann"), QStringLiteral("ann@example.org"));
    const QString code = record.verificationCode();
    ASSERT_TRUE(QRegularExpression(QStringLiteral("^[0-9A-F]{16}$")).match(code).hasMatch());
    // The lower-case row below needs at least one letter from A to F. For a code such as sixteen
    // decimal digits toLower() changes nothing, and the row would then send the valid code and
    // expect a refusal.
    ASSERT_NE(code, code.toLower()) << "a code of digits only has no lower-case form";

    struct Case
    {
        const char* name;
        QString userName;
        QString address;
        QString code;
        bool expected;
    };
    // Each refused row differs from the exact one in a single field, so a wrong result points to
    // the comparison of that field. The address too is compared by letter case here, unlike in the
    // limit of one mail a minute, where case makes no difference.
    const Case cases[] = {
        { "exact", QStringLiteral("Ann"), QStringLiteral("ann@example.org"), code, true },
        { "code in lower case", QStringLiteral("Ann"), QStringLiteral("ann@example.org"),
            code.toLower(), false },
        { "code with blanks", QStringLiteral("Ann"), QStringLiteral("ann@example.org"),
            QLatin1Char(' ') + code + QLatin1Char(' '), false },
        { "other address", QStringLiteral("Ann"), QStringLiteral("Ann@example.org"), code, false },
        { "user name in other case", QStringLiteral("ann"), QStringLiteral("ann@example.org"), code,
            false },
        { "unknown user", QStringLiteral("Bob"), QStringLiteral("ann@example.org"), code, false },
        { "empty code", QStringLiteral("Ann"), QStringLiteral("ann@example.org"), QString(),
            false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(checkCode(client, c.userName, c.address, c.code), c.expected);
    }
    // Checking, right or wrong, uses nothing up.
    EXPECT_TRUE(checkCode(client, QStringLiteral("Ann"), QStringLiteral("ann@example.org"), code));
}

// The pool holds at most one record per user name and one per address, so an insert can displace a
// record that matches in just one of the two.
TEST_F(RegistrationEmailVerificationTest, ANewCodeReplacesTheRecordOfItsUserNameOrAddress)
{
    const Client client = connectClient();
    const QString x = QStringLiteral("x@example.org");
    const QString y = QStringLiteral("y@example.org");

    // A gets a code for x, then B gets one for the same x: the shared address removes A's record,
    // although A's name was not used again.
    const QString codeOfAAtX = pool()->insert(QStringLiteral("A"), x).verificationCode();
    const QString codeOfBAtX = pool()->insert(QStringLiteral("B"), x).verificationCode();
    EXPECT_FALSE(checkCode(client, QStringLiteral("A"), x, codeOfAAtX));
    EXPECT_TRUE(pool()->findByUserName(QStringLiteral("A")).isNull());
    EXPECT_TRUE(checkCode(client, QStringLiteral("B"), x, codeOfBAtX));

    // Now the user name is the shared part: B moves from x to y, and the record must vanish from
    // the look-up by address as well, or x would still lead to B's old code.
    const QString codeOfBAtY = pool()->insert(QStringLiteral("B"), y).verificationCode();
    EXPECT_FALSE(checkCode(client, QStringLiteral("B"), x, codeOfBAtX));
    EXPECT_TRUE(pool()->findByEmailAddress(x).isNull());
    EXPECT_TRUE(checkCode(client, QStringLiteral("B"), y, codeOfBAtY));
}

TEST_F(RegistrationEmailVerificationTest, ACodeLivesForFiveMinutesToTheMillisecond)
{
    // Has to come before the insert, so that the record's time of issue is taken from the test
    // clock and its age can be set exactly.
    useTestClock();
    const Client client = connectClient();
    const QString code = pool()
                             ->insert(QStringLiteral("carol"), QStringLiteral("carol@example.org"))
                             .verificationCode();

    // The limit itself is still inside the code's life: at an age of 300000 ms the code is
    // accepted, at 300001 ms it is gone.
    m_now = StartOfTestClock + EmailAddressVerificationDataPool::MaxAgeInMillis;
    EXPECT_TRUE(
        checkCode(client, QStringLiteral("carol"), QStringLiteral("carol@example.org"), code));
    m_now += 1;
    // Gone at once on look-up, whether or not a sweep has run since.
    EXPECT_FALSE(
        checkCode(client, QStringLiteral("carol"), QStringLiteral("carol@example.org"), code));
    EXPECT_TRUE(pool()->findByEmailAddress(QStringLiteral("carol@example.org")).isNull());
}

TEST_F(RegistrationEmailVerificationTest, ThePoolIsSweptOnItsOwnTimer)
{
    useTestClock();
    pool()->insert(QStringLiteral("dave"), QStringLiteral("dave@example.org"));
    // While the clock stands past the record's life, the pool's own timer must remove it; the
    // record is looked for with the clock back at its issue, where it would still be live.
    const bool swept = test_support::waitUntil([&] {
        // A look-up already treats an expired record as gone, so asking with the clock advanced
        // would pass without any sweep. At the time of issue only a real removal gives a null
        // record.
        m_now = StartOfTestClock;
        const bool isGone = pool()->findByUserName(QStringLiteral("dave")).isNull();
        // Moved forward again before returning, so that a sweep between two polls sees an age one
        // millisecond past the limit. The first poll finds the record still there and sets the
        // clock for the sweep.
        m_now = StartOfTestClock + EmailAddressVerificationDataPool::MaxAgeInMillis + 1;
        return isGone;
    });
    EXPECT_TRUE(swept);
}

// The interval is counted on the pool's clock, which the test moves, while the mails themselves
// travel in real time.
TEST_F(RegistrationEmailVerificationTest, AnAddressGetsOneMailAMinute)
{
    SmtpServerFixture smtp;
    ASSERT_TRUE(smtp.start(QStringLiteral("starttls")));
    setRegistrationOptions(true, true);
    useSmtpServer(smtp);
    useTestClock();
    const Client client = connectClient();
    const Client other = connectClient();

    const auto first = sendCode(client, QStringLiteral("erin"), QStringLiteral("erin@example.org"));
    ASSERT_TRUE(first);
    ASSERT_EQ(first->sendEmailAddressVerificationCodeError(), Error(Error::NoError));
    // Kept to show later that refused requests left this code in place and that the next accepted
    // one replaced it.
    const QString firstCode = pool()->findByUserName(QStringLiteral("erin")).verificationCode();

    // Another connection, user name or letter case does not open the address again.
    m_now += EmailAddressVerificationDataPool::MailIntervalPerAddressInMillis - 1;
    // Both go through the second connection, 1 ms before the minute is over. The first repeats
    // name and address; the second changes the name and the address's letter case, so only a
    // comparison that ignores case refuses it.
    const QPair<QString, QString> attempts[] = {
        { QStringLiteral("erin"), QStringLiteral("erin@example.org") },
        { QStringLiteral("mallory"), QStringLiteral("Erin@Example.org") },
    };
    for (const auto& [userName, address] : attempts) {
        const auto refused = sendCode(other, userName, address);
        ASSERT_TRUE(refused);
        EXPECT_EQ(refused->sendEmailAddressVerificationCodeError(), Error(Error::UnspecifiedError));
        EXPECT_EQ(refused->errorString(), QString());
    }
    // The refused requests neither mailed nor replaced the code that was mailed.
    EXPECT_EQ(pool()->findByUserName(QStringLiteral("erin")).verificationCode(), firstCode);
    // The second attempt was refused before a record was made for its name.
    EXPECT_TRUE(pool()->findByUserName(QStringLiteral("mallory")).isNull());

    // Exactly one minute after the first mail the address is open again. The refusals 1 ms earlier
    // did not start the interval anew, or this request would be refused too.
    m_now += 1;
    const auto again = sendCode(other, QStringLiteral("erin"), QStringLiteral("erin@example.org"));
    ASSERT_TRUE(again);
    EXPECT_EQ(again->sendEmailAddressVerificationCodeError(), Error(Error::NoError));
    // Two mails in all, one for each accepted request, so neither refused request sent one.
    ASSERT_TRUE(test_support::waitUntil([&] { return smtp.mailFiles().size() == 2; }));
    EXPECT_EQ(mailedCode(smtp, 0), firstCode);
    EXPECT_EQ(
        mailedCode(smtp, 1), pool()->findByUserName(QStringLiteral("erin")).verificationCode());
    EXPECT_NE(mailedCode(smtp, 1), firstCode);
}

// Uses up one connection's allowance, then shows that the next request is refused there and
// accepted on a new connection.
TEST_F(RegistrationEmailVerificationTest, AConnectionGetsABoundedNumberOfMails)
{
    SmtpServerFixture smtp;
    ASSERT_TRUE(smtp.start(QStringLiteral("plain")));
    setRegistrationOptions(true, true);
    useSmtpServer(smtp, false, true);
    const Client client = connectClient();

    // Every request has its own user name and address, so the limit per address never applies and
    // only the connection's count can refuse.
    const auto addressOf = [](int i) { return QStringLiteral("user%1@example.org").arg(i); };
    for (int i = 0; i < EmailAddressVerificationDataPool::MaxMailsPerConnection; ++i) {
        const auto response = sendCode(client, QStringLiteral("user%1").arg(i), addressOf(i));
        ASSERT_TRUE(response);
        EXPECT_EQ(response->sendEmailAddressVerificationCodeError(), Error(Error::NoError));
    }
    // The indexes 0 to last - 1 were accepted, so last is the first request over the limit.
    const int last = EmailAddressVerificationDataPool::MaxMailsPerConnection;
    const auto refused = sendCode(client, QStringLiteral("user%1").arg(last), addressOf(last));
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->sendEmailAddressVerificationCodeError(), Error(Error::UnspecifiedError));
    // The refusal comes before a code is issued, so the pool has no record for the name.
    EXPECT_TRUE(pool()->findByUserName(QStringLiteral("user%1").arg(last)).isNull());

    // The count is the connection's: a new one may ask again.
    const Client fresh = connectClient();
    // The same name and address as in the refused request: that refusal did not count as a mail to
    // the address, or the one-minute interval would block this one.
    const auto accepted = sendCode(fresh, QStringLiteral("user%1").arg(last), addressOf(last));
    ASSERT_TRUE(accepted);
    EXPECT_EQ(accepted->sendEmailAddressVerificationCodeError(), Error(Error::NoError));
    // The first connection's last mails and one from the new connection.
    ASSERT_TRUE(test_support::waitUntil([&] { return smtp.mailFiles().size() == last + 1; }));
    // The first connection received an answer to every request, the refused one included: last
    // acceptances and one refusal.
    EXPECT_EQ(
        countOfTypeUpToMarker(client, NetworkMessageType::SendEmailAddressVerificationCodeResponse),
        last + 1);
}

} // namespace

} // namespace registration_test
