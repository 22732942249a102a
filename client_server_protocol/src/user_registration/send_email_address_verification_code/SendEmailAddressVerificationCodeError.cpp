/*
 * Converts the outcome of sending a verification code from a number to a checked value, and from a
 * value to a name. fromInt() is the way in for numbers from outside, while the constructor stores
 * what it is given. Both switches list the enumerators by hand, so a new one has to be added to
 * each; otherwise it decodes as UnspecifiedError and prints as a bare number.
 */
#include "client_server_protocol/src/user_registration/send_email_address_verification_code/SendEmailAddressVerificationCodeError.h"

#include <QDebug>

namespace client_server_protocol {

SendEmailAddressVerificationCodeError::SendEmailAddressVerificationCodeError(Value value)
    : m_value(value)
{ }

SendEmailAddressVerificationCodeError SendEmailAddressVerificationCodeError::fromInt(int intValue)
{
    // The switch runs on a plain int, so a compiler cannot point out an enumerator that is missing
    // here.
    switch (intValue) {
    case NoError:
    case UserSelfRegistrationDisabled:
    case EmailAddressVerificationDisabled:
    case UsernameIsAlreadyInUse:
    case EmailAddressIsAlreadyInUse:
    case InvalidSmtpServerOptions:
    case EmailSendingError:
    case TimedOut:
    case UnspecifiedError:
        return SendEmailAddressVerificationCodeError(static_cast<Value>(intValue));
    }
    // Numbers such as 9 or -1 end up here and are turned into UnspecifiedError, which is 8.
    qCritical() << "Unhandled case:" << intValue;
    return SendEmailAddressVerificationCodeError(UnspecifiedError);
}

QString SendEmailAddressVerificationCodeError::name() const
{
    switch (m_value) {
    case NoError:
        return QStringLiteral("NoError");
    case UserSelfRegistrationDisabled:
        return QStringLiteral("UserSelfRegistrationDisabled");
    case EmailAddressVerificationDisabled:
        return QStringLiteral("EmailAddressVerificationDisabled");
    case UsernameIsAlreadyInUse:
        return QStringLiteral("UsernameIsAlreadyInUse");
    case EmailAddressIsAlreadyInUse:
        return QStringLiteral("EmailAddressIsAlreadyInUse");
    case InvalidSmtpServerOptions:
        return QStringLiteral("InvalidSmtpServerOptions");
    case EmailSendingError:
        return QStringLiteral("EmailSendingError");
    case TimedOut:
        return QStringLiteral("TimedOut");
    case UnspecifiedError:
        return QStringLiteral("UnspecifiedError");
    }
    // Reached when the constructor was given a Value cast from an unlisted number:
    // static_cast<Value>(9) gives the text "9".
    qCritical() << "Unexpected m_value:" << int(m_value);
    return QString::number(m_value);
}

} // namespace client_server_protocol
