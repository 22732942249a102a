/*
 * Turns a room's settings into a byte array and back through an ArgMap in which each field has its
 * own numeric key. toByteArray writes all four keys whatever their values; fromByteArray starts
 * from the constructor's defaults and then reads each key. An absent key takes the fallback given
 * at its line, so both methods must agree on the key and the value type of each field.
 */
#include "model/users_rooms/src/RoomProperties.h"

#include "foundation/prime/src/ToStringHelper.h"
#include "serialization/src/ArgMap.h"

namespace {

// The numbers are part of the byte form: giving a field another number makes bytes written earlier
// read under the wrong key or as the fallback.
enum RoomPropertiesKey : qint16 {
    SpecificRoomPermissionsKey = 1,
    AutoAddNewUsersToThisRoomKey = 2,
    CanUserSelfAddToThisRoomKey = 3,
    CanUserSelfRemoveFromThisRoomKey = 4,
};

} // namespace

RoomProperties::RoomProperties()
    : m_autoAddNewUsersToThisRoom(false)
    , m_canUserSelfAddToThisRoom(false)
    , m_canUserSelfRemoveFromThisRoom(true)
{ }

bool RoomProperties::operator==(const RoomProperties& other) const
{
    return m_specificRoomPermissions == other.m_specificRoomPermissions
        && m_autoAddNewUsersToThisRoom == other.m_autoAddNewUsersToThisRoom
        && m_canUserSelfAddToThisRoom == other.m_canUserSelfAddToThisRoom
        && m_canUserSelfRemoveFromThisRoom == other.m_canUserSelfRemoveFromThisRoom;
}

QByteArray RoomProperties::toByteArray() const
{
    ArgMap map;
    map.insertByteArray(SpecificRoomPermissionsKey, m_specificRoomPermissions.toByteArray());
    map.insertBool(AutoAddNewUsersToThisRoomKey, m_autoAddNewUsersToThisRoom);
    map.insertBool(CanUserSelfAddToThisRoomKey, m_canUserSelfAddToThisRoom);
    map.insertBool(CanUserSelfRemoveFromThisRoomKey, m_canUserSelfRemoveFromThisRoom);
    return map.toByteArray();
}

RoomProperties RoomProperties::fromByteArray(const QByteArray& bytes)
{
    RoomProperties result;
    ArgMap map;
    if (!ArgMap::fromByteArray(bytes, &map))
        return result;
    result.m_specificRoomPermissions = RoomPermissions::fromByteArray(
        map.getByteArray(SpecificRoomPermissionsKey, QByteArray()));
    result.m_autoAddNewUsersToThisRoom = map.getBool(AutoAddNewUsersToThisRoomKey, false);
    result.m_canUserSelfAddToThisRoom = map.getBool(CanUserSelfAddToThisRoomKey, false);
    // The fallback is true, as in the constructor, so bytes without key 4 and bytes that are no
    // map give the same setting.
    result.m_canUserSelfRemoveFromThisRoom = map.getBool(CanUserSelfRemoveFromThisRoomKey, true);
    return result;
}

QString RoomProperties::toString() const
{
    ToStringHelper helper(ToStringHelper::classNameOf(Q_FUNC_INFO), QString());
    helper.append(QStringLiteral("m_specificRoomPermissions.toString()"),
        m_specificRoomPermissions.toString());
    helper.append(QStringLiteral("m_autoAddNewUsersToThisRoom"), m_autoAddNewUsersToThisRoom);
    helper.append(QStringLiteral("m_canUserSelfAddToThisRoom"), m_canUserSelfAddToThisRoom);
    helper.append(
        QStringLiteral("m_canUserSelfRemoveFromThisRoom"), m_canUserSelfRemoveFromThisRoom);
    return helper.toString();
}
