#pragma once

#include <QString>
#include <QtGlobal>

/// The outcome of a login, as the login routines and the web API report it.
class LoginResponseStatus
{
public:
    enum Value : qint8 {
        Success = 0,
        NoSuchUserError = 1,
        InvalidPasswordError = 2,
        UnknownError = 3,
        AccountIsNotActiveError = 4,
        DirectoryServerInvalidCredentialsError = 5,
        DirectoryServerUnavailableError = 6,
        DirectoryServerMisconfigurationError = 8,
        DirectoryServerDuplicateUsersError = 9,
        DirectoryServerUserSearchError = 10,
        DirectoryServerUnsupportedUserNameError = 11,
    };

    LoginResponseStatus(Value value);

    Value value() const { return m_value; }
    /// A number outside the table logs at critical level and gives UnknownError.
    static LoginResponseStatus fromInt(int value);
    QString name() const;
    /// The text shown to the user; name() for a value outside the table.
    QString explanationText() const;

    bool operator==(const LoginResponseStatus& other) const { return m_value == other.m_value; }
    bool operator!=(const LoginResponseStatus& other) const { return m_value != other.m_value; }

private:
    Value m_value;
};
