/*
 * Converts a member's room settings to bytes and back, and compares and prints them. Both
 * directions go through an ArgMap with the key numbers below, and an absent flag reads as false,
 * the same value the constructor sets. The byte form also feeds the hash of UserToRoomRelation, so
 * a change to it affects more than storage.
 */
#include "model/users_rooms/src/UserToRoomRelationProperties.h"

#include "foundation/prime/src/ToStringHelper.h"
#include "serialization/src/ArgMap.h"

namespace {

// Numbers already written to bytes must keep their meaning: swapping 2 and 3 would turn archived
// rooms into pinned ones when older bytes are read.
enum UserToRoomRelationPropertiesKey : qint16 {
    IsModeratorKey = 1,
    IsArchivedKey = 2,
    IsPinnedKey = 3,
    IsNotificationsMutedKey = 4,
    PersonalRoomPermissionsKey = 5,
};

} // namespace

UserToRoomRelationProperties::UserToRoomRelationProperties()
    : m_isModerator(false)
    , m_isArchived(false)
    , m_isPinned(false)
    , m_isNotificationsMuted(false)
{ }

bool UserToRoomRelationProperties::operator==(const UserToRoomRelationProperties& other) const
{
    return m_isModerator == other.m_isModerator && m_isArchived == other.m_isArchived
        && m_isPinned == other.m_isPinned && m_isNotificationsMuted == other.m_isNotificationsMuted
        && m_personalRoomPermissions == other.m_personalRoomPermissions;
}

QByteArray UserToRoomRelationProperties::toByteArray() const
{
    ArgMap map;
    // False flags are written too, so the map has all five entries whatever the values.
    map.insertBool(IsModeratorKey, m_isModerator);
    map.insertBool(IsArchivedKey, m_isArchived);
    map.insertBool(IsPinnedKey, m_isPinned);
    map.insertBool(IsNotificationsMutedKey, m_isNotificationsMuted);
    map.insertByteArray(PersonalRoomPermissionsKey, m_personalRoomPermissions.toByteArray());
    return map.toByteArray();
}

UserToRoomRelationProperties UserToRoomRelationProperties::fromByteArray(const QByteArray& bytes)
{
    UserToRoomRelationProperties result;
    ArgMap map;
    // Nothing has been read into the result yet, so unparsable bytes cannot leave it half filled.
    if (!ArgMap::fromByteArray(bytes, &map))
        return result;
    result.m_isModerator = map.getBool(IsModeratorKey, false);
    result.m_isArchived = map.getBool(IsArchivedKey, false);
    result.m_isPinned = map.getBool(IsPinnedKey, false);
    result.m_isNotificationsMuted = map.getBool(IsNotificationsMutedKey, false);
    // The permissions are nested as a byte form of their own; without the entry their parser gets
    // an empty array.
    result.m_personalRoomPermissions = RoomPermissions::fromByteArray(
        map.getByteArray(PersonalRoomPermissionsKey, QByteArray()));
    return result;
}

QString UserToRoomRelationProperties::toString() const
{
    ToStringHelper helper(ToStringHelper::classNameOf(Q_FUNC_INFO), QString());
    helper.append(QStringLiteral("m_isModerator"), m_isModerator);
    helper.append(QStringLiteral("m_isArchived"), m_isArchived);
    helper.append(QStringLiteral("m_isPinned"), m_isPinned);
    helper.append(QStringLiteral("m_isNotificationsMuted"), m_isNotificationsMuted);
    helper.append(QStringLiteral("m_personalRoomPermissions.toString()"),
        m_personalRoomPermissions.toString());
    return helper.toString();
}
