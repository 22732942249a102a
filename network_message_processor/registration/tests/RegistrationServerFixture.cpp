/*
 * Gives the registration tests their common steps: storing options through the server's own
 * property engine, reaching the server's verification pool, and sending code requests as a client.
 * Each request helper draws a new id, sends, waits for the matching type of answer and checks that
 * the id came back. Time in the pool can be put under the test's control through m_now, which must
 * be done before the records or mails whose age is measured.
 */
#include "network_message_processor/registration/tests/RegistrationServerFixture.h"

#include "client_server_protocol/src/user_registration/check_email_address_verification_code/CheckEmailAddressVerificationCodeRequest.h"
#include "client_server_protocol/src/user_registration/check_email_address_verification_code/CheckEmailAddressVerificationCodeResponse.h"
#include "client_server_protocol/src/user_registration/send_email_address_verification_code/SendEmailAddressVerificationCodeRequest.h"
#include "engine/src/ServerPropertyEngine.h"
#include "model/permissions_options/src/SmtpServerOptions.h"
#include "model/permissions_options/src/UserSelfRegistrationOptions.h"
#include "network_message_processor/registration/src/impl/EmailAddressVerificationDataPool.h"
#include "test_support/src/WaitUntil.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QRegularExpression>

namespace registration_test {

using namespace client_server_protocol;
using network_message_processor_impl::EmailAddressVerificationDataPool;

void RegistrationServerFixture::setRegistrationOptions(
    bool isEnabled, bool isEmailVerificationRequired)
{
    engine()->serverPropertyEngine()->setUserSelfRegistrationOptions(
        UserSelfRegistrationOptions(isEnabled, isEmailVerificationRequired));
}

void RegistrationServerFixture::useSmtpServer(const test_support::SmtpServerFixture& smtp,
    bool useSmtps, bool isUnencryptedAllowed, const QString& senderDisplayName)
{
    // The peer must have been started, as its port is stored here. An empty senderDisplayName is
    // passed on as it is, and the mail then bears the server's own name.
    engine()->serverPropertyEngine()->setSmtpServerOptions(
        SmtpServerOptions(QStringLiteral("localhost"), smtp.port(), QStringLiteral("alice"),
            QStringLiteral("s3cret=ok"), QStringLiteral("noreply@example.org"), senderDisplayName,
            useSmtps, isUnencryptedAllowed));
}

EmailAddressVerificationDataPool* RegistrationServerFixture::pool() const
{
    return EmailAddressVerificationDataPool::instance(server());
}

void RegistrationServerFixture::useTestClock()
{
    // The pool reads m_now at each call, so a test moves time by assigning to it. The lambda holds
    // this fixture's pointer, so the pool must not ask for the time once the fixture is gone.
    pool()->setCurrentTimeFunction([this] { return m_now; });
}

QSharedPointer<SendEmailAddressVerificationCodeResponse> RegistrationServerFixture::sendCode(
    const Client& client, const QString& userName, const QString& emailAddress)
{
    const int requestId = nextRequestId();
    client.client->send(SendEmailAddressVerificationCodeRequest(requestId, userName, emailAddress));
    // Longer than the handler's own 15 s limit, so that a time-out is received as an answer.
    const auto response = client.client->waitFor<SendEmailAddressVerificationCodeResponse>(
        NetworkMessageType::SendEmailAddressVerificationCodeResponse, 20000);
    EXPECT_TRUE(response) << "no answer to the code request";
    // GoogleTest's ASSERT macros return void and cannot be used in a function with a result, so a
    // missing answer is recorded as a failure and returned as null for the caller to check.
    if (response) {
        EXPECT_EQ(response->requestId(), requestId);
    }
    return response;
}

bool RegistrationServerFixture::checkCode(
    const Client& client, const QString& userName, const QString& emailAddress, const QString& code)
{
    const int requestId = nextRequestId();
    client.client->send(
        CheckEmailAddressVerificationCodeRequest(requestId, userName, emailAddress, code));
    const auto response = client.client->waitFor<CheckEmailAddressVerificationCodeResponse>(
        NetworkMessageType::CheckEmailAddressVerificationCodeResponse);
    EXPECT_TRUE(response) << "no answer to the code check";
    if (!response) {
        // No answer also reads as an invalid code, but the failed expectation above still fails
        // the test.
        return false;
    }
    EXPECT_EQ(response->requestId(), requestId);
    return response->isVerificationCodeValid();
}

QString RegistrationServerFixture::mailedCode(test_support::SmtpServerFixture& smtp, int index)
{
    // The index counts from 0, so index 1 waits until two mails are there.
    if (!test_support::waitUntil([&] { return smtp.mailFiles().size() > index; })) {
        return QString();
    }
    const QJsonObject mail = test_support::SmtpServerFixture::parseMail(smtp.mailFiles().at(index));
    const QString body = QString::fromUtf8(QByteArray::fromBase64(
        mail.value("parts").toArray().at(0).toObject().value("base64").toString().toLatin1()));
    const QRegularExpressionMatch match
        = QRegularExpression(QStringLiteral("^Your verification code is: ([0-9A-F]{16})$"))
              .match(body);
    // An empty string stands for a mail that never came or a body of another form; no code equals
    // it, so the caller's comparison fails.
    return match.hasMatch() ? match.captured(1) : QString();
}

} // namespace registration_test
