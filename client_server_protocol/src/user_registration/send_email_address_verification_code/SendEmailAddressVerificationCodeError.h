#pragma once

#include <QString>
#include <QtGlobal>

namespace client_server_protocol {

/// The outcome of mailing a verification code; Int8 on the wire.
class SendEmailAddressVerificationCodeError
{
public:
    enum Value : qint8 {
        NoError = 0,
        UserSelfRegistrationDisabled = 1,
        EmailAddressVerificationDisabled = 2,
        UsernameIsAlreadyInUse = 3,
        EmailAddressIsAlreadyInUse = 4,
        InvalidSmtpServerOptions = 5,
        EmailSendingError = 6,
        TimedOut = 7,
        UnspecifiedError = 8,
    };

    SendEmailAddressVerificationCodeError(Value value);

    Value value() const { return static_cast<Value>(m_value); }
    /// A number outside the enumeration logs critical and gives UnspecifiedError.
    static SendEmailAddressVerificationCodeError fromInt(int intValue);
    /// The enumerator's name; a stored byte outside the enumeration logs critical and gives
    /// the number as text.
    QString name() const;

    bool operator==(const SendEmailAddressVerificationCodeError& other) const
    {
        return m_value == other.m_value;
    }
    bool operator!=(const SendEmailAddressVerificationCodeError& other) const
    {
        return m_value != other.m_value;
    }

private:
    qint8 m_value;
};

} // namespace client_server_protocol
