#pragma once

// The whole server with the real message processor and the login helpers, plus what a
// prospective user and the verification mail need: the self-registration and SMTP options, the
// requests of a client that is not logged in, and the code as the real SMTP peer received it.

#include "client_server_protocol/src/user_registration/send_email_address_verification_code/SendEmailAddressVerificationCodeResponse.h"
#include "network_message_processor/handshake_login/tests/LoginServerFixture.h"
#include "test_support/src/SmtpServerFixture.h"

#include <QSharedPointer>
#include <QString>

namespace network_message_processor_impl {
class EmailAddressVerificationDataPool;
} // namespace network_message_processor_impl

namespace registration_test {

class RegistrationServerFixture : public handshake_login_test::LoginServerFixture
{
protected:
    static constexpr qint64 StartOfTestClock = 1000000;

    void setRegistrationOptions(bool isEnabled, bool isEmailVerificationRequired);
    /// Mail goes to the peer as alice with the peer's password, from noreply@example.org.
    void useSmtpServer(const test_support::SmtpServerFixture& smtp, bool useSmtps = false,
        bool isUnencryptedAllowed = false,
        const QString& senderDisplayName = QStringLiteral("Registration Desk"));

    network_message_processor_impl::EmailAddressVerificationDataPool* pool() const;
    /// Puts the pool on a clock that only the test moves, starting at StartOfTestClock.
    void useTestClock();

    QSharedPointer<client_server_protocol::SendEmailAddressVerificationCodeResponse> sendCode(
        const Client& client, const QString& userName, const QString& emailAddress);
    /// The check's answer; false also when no answer came (with a test failure).
    bool checkCode(const Client& client, const QString& userName, const QString& emailAddress,
        const QString& code);

    /// The code in the body of the peer's mail number index, "" when that mail has no code.
    static QString mailedCode(test_support::SmtpServerFixture& smtp, int index);

    qint64 m_now = StartOfTestClock;
};

} // namespace registration_test
