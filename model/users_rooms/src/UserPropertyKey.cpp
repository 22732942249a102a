/*
 * Turns profile property keys into names and display text, and raw numbers into keys. fromInt is
 * the range-checked way in, name() finds its text through the switch in the anonymous namespace,
 * and displayName() splits that text into words. all() walks the number range instead of a
 * hand-kept list, so both it and fromInt rely on the enum having no gaps between Undefined and
 * UserAvatar.
 */
#include "model/users_rooms/src/UserPropertyKey.h"

#include "foundation/prime/src/StringUtil.h"

#include <QDebug>

namespace {

// Gives nullptr for a number without a case, which name() logs and replaces by the digits. A new
// enum value needs its case here.
const char* userPropertyKeyName(int value)
{
    switch (value) {
    case UserPropertyKey::Undefined:
        return "Undefined";
    case UserPropertyKey::Title:
        return "Title";
    case UserPropertyKey::FirstName:
        return "FirstName";
    case UserPropertyKey::MiddleName:
        return "MiddleName";
    case UserPropertyKey::LastName:
        return "LastName";
    case UserPropertyKey::Nickname:
        return "Nickname";
    case UserPropertyKey::DateOfBirth:
        return "DateOfBirth";
    case UserPropertyKey::JobTitle:
        return "JobTitle";
    case UserPropertyKey::JobDepartment:
        return "JobDepartment";
    case UserPropertyKey::JobDescription:
        return "JobDescription";
    case UserPropertyKey::PhoneNumbers:
        return "PhoneNumbers";
    case UserPropertyKey::EmailAddresses:
        return "EmailAddresses";
    case UserPropertyKey::SocialProfileUrls:
        return "SocialProfileUrls";
    case UserPropertyKey::PostalAddresses:
        return "PostalAddresses";
    case UserPropertyKey::PersonalGlobalPermissions:
        return "PersonalGlobalPermissions";
    case UserPropertyKey::IsUserForcedToChangeItsPassword:
        return "IsUserForcedToChangeItsPassword";
    case UserPropertyKey::IsUserFromDirectoryServer:
        return "IsUserFromDirectoryServer";
    case UserPropertyKey::UserAvatar:
        return "UserAvatar";
    default:
        return nullptr;
    }
}

} // namespace

UserPropertyKey::UserPropertyKey(Value value)
    : m_value(static_cast<qint16>(value))
{ }

UserPropertyKey UserPropertyKey::fromInt(int value)
{
    // Compared as a full int before the cast to the 16-bit Value, so 65537 is rejected and cannot
    // wrap round to 1.
    if (value < Undefined || value > UserAvatar) {
        qCritical() << "Unexpected intValue:" << value;
        return UserPropertyKey(Undefined);
    }
    return UserPropertyKey(static_cast<Value>(value));
}

QString UserPropertyKey::name() const
{
    const char* text = userPropertyKeyName(m_value);
    if (!text) {
        qCritical() << "Unexpected m_value:" << m_value;
        return QString::number(m_value);
    }
    return QString::fromLatin1(text);
}

QString UserPropertyKey::displayName() const
{
    return StringUtil::splitCamelCase(name()).join(QLatin1Char(' '));
}

const QList<UserPropertyKey>& UserPropertyKey::all()
{
    static const QList<UserPropertyKey> values = [] {
        QList<UserPropertyKey> result;
        // Starts at Undefined, so the list has 18 entries and the index of each equals its number:
        // entry 2 is FirstName.
        for (int i = Undefined; i <= UserAvatar; ++i)
            result.append(UserPropertyKey(static_cast<Value>(i)));
        return result;
    }();
    return values;
}
