#pragma once

#include <QByteArray>
#include <QString>

/// Whether people may create their own accounts, and whether such a registration needs a
/// verified e-mail address.
class UserSelfRegistrationOptions
{
public:
    /// The null record.
    UserSelfRegistrationOptions();
    UserSelfRegistrationOptions(
        bool isUserSelfRegistrationEnabled, bool isEmailVerificationRequired);

    bool isNull() const { return m_isNull; }
    bool isUserSelfRegistrationEnabled() const { return m_isUserSelfRegistrationEnabled; }
    bool isEmailVerificationRequired() const { return m_isEmailVerificationRequired; }

    /// Self-registration off; built once, shared.
    static const UserSelfRegistrationOptions& defaultValue();

    /// Two elements, written for the null record as well.
    QByteArray toByteArray() const;
    /// Unreadable bytes (an empty input included) log a critical message and give the null
    /// record.
    static UserSelfRegistrationOptions fromByteArray(const QByteArray& bytes);

    bool operator==(const UserSelfRegistrationOptions& other) const;
    bool operator!=(const UserSelfRegistrationOptions& other) const { return !(*this == other); }

    QString toString() const;

private:
    bool m_isNull;
    bool m_isUserSelfRegistrationEnabled;
    bool m_isEmailVerificationRequired;
};
