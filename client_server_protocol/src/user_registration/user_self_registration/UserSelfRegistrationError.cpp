/*
 * Represents the outcome of a self-registration as one small number, with a checked conversion
 * from int and a readable name. UserSelfRegistrationResponse passes the received number through
 * fromInt(). The numbering is separate from that of SendEmailAddressVerificationCodeError, where
 * UnspecifiedError is 8 and not 6, so numbers must not be carried from one to the other.
 */
#include "client_server_protocol/src/user_registration/user_self_registration/UserSelfRegistrationError.h"

#include <QDebug>

namespace client_server_protocol {

UserSelfRegistrationError::UserSelfRegistrationError(Value value)
    : m_value(value)
{ }

UserSelfRegistrationError UserSelfRegistrationError::fromInt(int intValue)
{
    switch (intValue) {
    case NoError:
    case UserSelfRegistrationDisabled:
    case InvalidUserName:
    case InvalidPassword:
    case EmailAddressVerificationFailed:
    case CannotCreateUserInDatabase:
    case UnspecifiedError:
        // The case labels admit just 0 to 6, so the cast cannot produce an unlisted Value.
        return UserSelfRegistrationError(static_cast<Value>(intValue));
    }
    // 7 is the first number above the range; it is logged and returned as UnspecifiedError.
    qCritical() << "Unhandled case:" << intValue;
    return UserSelfRegistrationError(UnspecifiedError);
}

QString UserSelfRegistrationError::name() const
{
    switch (m_value) {
    case NoError:
        return QStringLiteral("NoError");
    case UserSelfRegistrationDisabled:
        return QStringLiteral("UserSelfRegistrationDisabled");
    case InvalidUserName:
        return QStringLiteral("InvalidUserName");
    case InvalidPassword:
        return QStringLiteral("InvalidPassword");
    case EmailAddressVerificationFailed:
        return QStringLiteral("EmailAddressVerificationFailed");
    case CannotCreateUserInDatabase:
        return QStringLiteral("CannotCreateUserInDatabase");
    case UnspecifiedError:
        return QStringLiteral("UnspecifiedError");
    }
    qCritical() << "Unexpected m_value:" << int(m_value);
    // The qint8 is promoted to int, so a stored 7 gives the digit "7" and not a character.
    return QString::number(m_value);
}

} // namespace client_server_protocol
