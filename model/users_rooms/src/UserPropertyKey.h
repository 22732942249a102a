#pragma once

#include <QList>
#include <QString>

/// Names of the profile properties of a user; values 1 to 16 are also the keys of the byte form
/// of UserProperties.
class UserPropertyKey
{
public:
    enum Value : qint16 {
        Undefined = 0,
        Title = 1,
        FirstName = 2,
        MiddleName = 3,
        LastName = 4,
        Nickname = 5,
        DateOfBirth = 6,
        JobTitle = 7,
        JobDepartment = 8,
        JobDescription = 9,
        PhoneNumbers = 10,
        EmailAddresses = 11,
        SocialProfileUrls = 12,
        PostalAddresses = 13,
        PersonalGlobalPermissions = 14,
        IsUserForcedToChangeItsPassword = 15,
        IsUserFromDirectoryServer = 16,
        UserAvatar = 17,
    };

    UserPropertyKey(Value value);

    Value value() const { return static_cast<Value>(m_value); }
    static UserPropertyKey fromInt(int value);
    QString name() const;
    /// The name cut into words at its camel-case humps ("First Name").
    QString displayName() const;
    static const QList<UserPropertyKey>& all();

    bool operator==(const UserPropertyKey& other) const { return m_value == other.m_value; }
    bool operator!=(const UserPropertyKey& other) const { return m_value != other.m_value; }
    bool operator<(const UserPropertyKey& other) const { return m_value < other.m_value; }

private:
    qint16 m_value;
};
