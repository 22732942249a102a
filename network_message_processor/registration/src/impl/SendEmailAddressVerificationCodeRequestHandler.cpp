/*
 * Checks whether a code may be mailed, issues it in the pool and passes the mail to an SMTP
 * client, then waits for whichever comes first, the client's report or the time-out. Each outcome
 * goes through reply(), which silences the remaining sources before it finalizes the handler. The
 * pool is shared with the registration handler, which later looks the code up there.
 */
#include "network_message_processor/registration/src/impl/SendEmailAddressVerificationCodeRequestHandler.h"

#include "client_server_protocol/src/user_registration/send_email_address_verification_code/SendEmailAddressVerificationCodeResponse.h"
#include "email_kit/src/EmailAddress.h"
#include "email_kit/src/EmailMessage.h"
#include "email_kit/src/SmtpClient.h"
#include "email_kit/src/SmtpClientError.h"
#include "engine/src/Engine.h"
#include "engine/src/ServerPropertyEngine.h"
#include "engine/src/UserEngine.h"
#include "foundation/green_timer/src/GreenTimer.h"
#include "model/permissions_options/src/SmtpServerOptions.h"
#include "model/permissions_options/src/UserSelfRegistrationOptions.h"
#include "model/users_rooms/src/User.h"
#include "network_message_processor/registration/src/impl/EmailAddressVerificationDataPool.h"
#include "network_message_processor/server_settings/src/impl/SmtpServerOptionsUtil.h"
#include "server/src/OrlimoServer.h"

namespace network_message_processor_impl {

using namespace client_server_protocol;

namespace {
constexpr qint64 kMailTimeoutInMillis = 15000;
} // namespace

SendEmailAddressVerificationCodeRequestHandler::SendEmailAddressVerificationCodeRequestHandler(
    const SendEmailAddressVerificationCodeRequest& request)
    : m_request(request)
{ }

// Returns without an answer once the mail is handed over; onMailMessageSendingFinished() or
// onTimeout() then gives it. The order of the steps matters: the checks come before the limits so
// that a refused request uses up no mail, and the limits come before insert() so that a refused
// request does not replace a code already mailed.
void SendEmailAddressVerificationCodeRequestHandler::startAndDeleteLater()
{
    auto* timer = new GreenTimer(this);
    timer->setSingleShot(true);
    connect(timer, &GreenTimer::timeout, this,
        &SendEmailAddressVerificationCodeRequestHandler::onTimeout);
    timer->start(kMailTimeoutInMillis);

    const SendEmailAddressVerificationCodeError error = checkPossibility();
    if (error != SendEmailAddressVerificationCodeError::NoError) {
        reply(error);
        return;
    }
    EmailAddressVerificationDataPool* pool = EmailAddressVerificationDataPool::instance(server());
    // Anyone may ask before login: without these limits the server would mail any address as
    // often as asked.
    if (!pool->admitMail(m_request.emailAddress(), findRequesterConnection())) {
        reply(SendEmailAddressVerificationCodeError::UnspecifiedError);
        return;
    }

    // Not null at this point, because checkPossibility() has already refused missing options.
    const SmtpServerOptions options
        = server()->engine()->serverPropertyEngine()->smtpServerOptions();
    const EmailAddress sender(options.senderEmail(),
        options.senderDisplayName().isEmpty() ? QStringLiteral("Orlimo Server")
                                              : options.senderDisplayName());
    // Replaces any earlier record of this name or address, so only the code of the latest mail can
    // match. The name and address are stored exactly as sent, and registration must repeat them
    // exactly.
    const EmailAddressVerificationData record
        = pool->insert(m_request.userName(), m_request.emailAddress());
    const EmailAddress recipient(m_request.emailAddress(), m_request.userName());
    const EmailMessage mail(sender, { recipient },
        QStringLiteral("Email Address Verification Code"),
        QStringLiteral("Your verification code is: ") + record.verificationCode(),
        EmailMessage::PlainText);
    SmtpClient* client = SmtpClient::createInstance(
        SmtpServerOptionsUtil::smtpClientConfig(options), QString(), this);
    // Connected before send(), so that no report can be missed.
    connect(client, &SmtpClient::mailMessageSendingFinished, this,
        &SendEmailAddressVerificationCodeRequestHandler::onMailMessageSendingFinished);
    if (!client->send(mail, QString())) {
        // Nothing was queued (an address that would break the mail's framing), so no report
        // would come: say so now rather than as a time-out.
        reply(SendEmailAddressVerificationCodeError::EmailSendingError);
    }
}

// Changes nothing and stops at the first reason. With verification switched off and the name also
// taken, for example, the answer is EmailAddressVerificationDisabled. The server-wide switches
// come before the look-ups of the name and the address, and the SMTP options come last.
SendEmailAddressVerificationCodeError
SendEmailAddressVerificationCodeRequestHandler::checkPossibility() const
{
    Engine* engine = server()->engine();
    const UserSelfRegistrationOptions registration
        = engine->serverPropertyEngine()->userSelfRegistrationOptions();
    if (!registration.isUserSelfRegistrationEnabled()) {
        return SendEmailAddressVerificationCodeError::UserSelfRegistrationDisabled;
    }
    if (!registration.isEmailVerificationRequired()) {
        return SendEmailAddressVerificationCodeError::EmailAddressVerificationDisabled;
    }
    if (!engine->userEngine()->findUserByUserName(m_request.userName()).isNull()) {
        return SendEmailAddressVerificationCodeError::UsernameIsAlreadyInUse;
    }
    if (!engine->userEngine()->findUserByEmailAddress(m_request.emailAddress()).isNull()) {
        return SendEmailAddressVerificationCodeError::EmailAddressIsAlreadyInUse;
    }
    if (engine->serverPropertyEngine()->smtpServerOptions().isNull()) {
        return SendEmailAddressVerificationCodeError::InvalidSmtpServerOptions;
    }
    return SendEmailAddressVerificationCodeError::NoError;
}

void SendEmailAddressVerificationCodeRequestHandler::onTimeout()
{
    // The record stays in the pool, so a code whose mail did get out can still be used until it
    // expires.
    reply(SendEmailAddressVerificationCodeError::TimedOut);
}

void SendEmailAddressVerificationCodeRequestHandler::onMailMessageSendingFinished(
    const QString& /*mailId*/, const SmtpClientError& error)
{
    if (error.isError()) {
        // The text carries the numeric error value: a value of 3 gives "SmtpClient::ErrorCode: 3".
        reply(SendEmailAddressVerificationCodeError::EmailSendingError,
            QStringLiteral("SmtpClient::ErrorCode: ") + QString::number(int(error.value())));
        return;
    }
    reply(SendEmailAddressVerificationCodeError::NoError);
}

// The single way out for refusals, reports and the time-out. An early refusal finds the timer
// already running, which is why it has to be silenced here as well.
void SendEmailAddressVerificationCodeRequestHandler::reply(
    const SendEmailAddressVerificationCodeError& error, const QString& errorString)
{
    // The timer and the client go with the handler; until its deletion neither may answer again.
    for (QObject* child : children()) {
        // Cuts every signal of the child that leads to this handler, whichever slot it was
        // connected to.
        child->disconnect(this);
    }
    finalize(
        new SendEmailAddressVerificationCodeResponse(m_request.requestId(), error, errorString));
}

} // namespace network_message_processor_impl
