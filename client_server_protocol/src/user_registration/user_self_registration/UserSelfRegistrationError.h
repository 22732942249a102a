#pragma once

#include <QString>
#include <QtGlobal>

namespace client_server_protocol {

/// The outcome of a self-registration; Int8 on the wire.
class UserSelfRegistrationError
{
public:
    enum Value : qint8 {
        NoError = 0,
        UserSelfRegistrationDisabled = 1,
        InvalidUserName = 2,
        InvalidPassword = 3,
        EmailAddressVerificationFailed = 4,
        CannotCreateUserInDatabase = 5,
        UnspecifiedError = 6,
    };

    UserSelfRegistrationError(Value value);

    Value value() const { return static_cast<Value>(m_value); }
    /// A number outside the enumeration logs critical and gives UnspecifiedError.
    static UserSelfRegistrationError fromInt(int intValue);
    /// The enumerator's name; a stored byte outside the enumeration logs critical and gives
    /// the number as text.
    QString name() const;

    bool operator==(const UserSelfRegistrationError& other) const
    {
        return m_value == other.m_value;
    }
    bool operator!=(const UserSelfRegistrationError& other) const
    {
        return m_value != other.m_value;
    }

private:
    qint8 m_value;
};

} // namespace client_server_protocol
