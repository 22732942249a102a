/*
 * Maps a login status between its number, its enumerator, a name for logs and a text for the user.
 * A new enumerator needs a case in each of the three switches. The two text switches have no
 * default, which lets a compiler warn about a missing case; fromInt has one, so there a forgotten
 * value silently compiles and is read as UnknownError.
 */
#include "client_server_protocol/src/handshake_login_logout/LoginResponseStatus.h"

#include <QDebug>

namespace {

// Shared ending of the four directory server texts that need an administrator's help. The static
// is built once, on the first call, so the returned reference stays valid afterwards; the leading
// newline puts the sentence on its own line.
const QString& contactAdministratorTail()
{
    static const QString tail
        = QStringLiteral("\nContact your Administrator to resolve this issue");
    return tail;
}

} // namespace

// Takes the value unchecked. A number cast to Value is kept as it is, which is why name() and
// explanationText() also handle values that match no case.
LoginResponseStatus::LoginResponseStatus(Value value)
    : m_value(value)
{ }

// The parameter is an int so that the comparison happens before any narrowing: 256 reaches the
// default branch instead of being cut to 0, which would mean Success. The gap at 7 in the table
// also gives UnknownError.
LoginResponseStatus LoginResponseStatus::fromInt(int value)
{
    switch (value) {
    case Success:
    case NoSuchUserError:
    case InvalidPasswordError:
    case UnknownError:
    case AccountIsNotActiveError:
    case DirectoryServerInvalidCredentialsError:
    case DirectoryServerUnavailableError:
    case DirectoryServerMisconfigurationError:
    case DirectoryServerDuplicateUsersError:
    case DirectoryServerUserSearchError:
    case DirectoryServerUnsupportedUserNameError:
        return LoginResponseStatus(static_cast<Value>(value));
    default:
        qCritical() << "Unexpected value:" << value;
        return LoginResponseStatus(UnknownError);
    }
}

QString LoginResponseStatus::name() const
{
    switch (m_value) {
    case Success:
        return QStringLiteral("Success");
    case NoSuchUserError:
        return QStringLiteral("NoSuchUserError");
    case InvalidPasswordError:
        return QStringLiteral("InvalidPasswordError");
    case UnknownError:
        return QStringLiteral("UnknownError");
    case AccountIsNotActiveError:
        return QStringLiteral("AccountIsNotActiveError");
    case DirectoryServerInvalidCredentialsError:
        return QStringLiteral("DirectoryServerInvalidCredentialsError");
    case DirectoryServerUnavailableError:
        return QStringLiteral("DirectoryServerUnavailableError");
    case DirectoryServerMisconfigurationError:
        return QStringLiteral("DirectoryServerMisconfigurationError");
    case DirectoryServerDuplicateUsersError:
        return QStringLiteral("DirectoryServerDuplicateUsersError");
    case DirectoryServerUserSearchError:
        return QStringLiteral("DirectoryServerUserSearchError");
    case DirectoryServerUnsupportedUserNameError:
        return QStringLiteral("DirectoryServerUnsupportedUserNameError");
    }
    // Reached when m_value matches no enumerator; the result is then the bare number, so a status
    // holding 7 is named "7".
    qCritical() << "Unexpected m_value:" << int(m_value);
    return QString::number(int(m_value));
}

QString LoginResponseStatus::explanationText() const
{
    switch (m_value) {
    case Success:
        return QStringLiteral("Login successful");
    case NoSuchUserError:
        return QStringLiteral("No such user");
    case InvalidPasswordError:
        return QStringLiteral("Invalid password");
    case UnknownError:
        return QStringLiteral("Unknown error");
    case AccountIsNotActiveError:
        return QStringLiteral("Account is not active");
    case DirectoryServerInvalidCredentialsError:
        return QStringLiteral("Invalid User credentials (Directory server)");
    case DirectoryServerUnavailableError:
        return QStringLiteral("Directory server unavailable");
    case DirectoryServerMisconfigurationError:
        return QStringLiteral("Directory server is misconfigured") + contactAdministratorTail();
    case DirectoryServerDuplicateUsersError:
        return QStringLiteral("User have duplicates on Directory server")
            + contactAdministratorTail();
    case DirectoryServerUserSearchError:
        return QStringLiteral("User search on Directory server has failed")
            + contactAdministratorTail();
    case DirectoryServerUnsupportedUserNameError:
        return QStringLiteral("Unsupported format of User name") + contactAdministratorTail();
    }
    // For a value without a case, name() logs at critical level and returns the number as text.
    return name();
}
