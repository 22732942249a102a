/*
 * Keeps a room's settings as a plain value that callers change through setters, compare field by
 * field and pass on as bytes. The setters touch only the object in memory, so toByteArray has to
 * be called afterwards for a change to reach the byte form.
 */
#pragma once

#include "model/permissions_options/src/RoomPermissions.h"

#include <QByteArray>
#include <QString>

/// The settings of a room: its specific permissions for its members and three membership flags.
class RoomProperties
{
public:
    RoomProperties();

    // The reference is tied to this object: a later setSpecificRoomPermissions shows through it,
    // and it must not outlive the object.
    const RoomPermissions& specificRoomPermissions() const { return m_specificRoomPermissions; }
    void setSpecificRoomPermissions(const RoomPermissions& value)
    {
        m_specificRoomPermissions = value;
    }
    bool autoAddNewUsersToThisRoom() const { return m_autoAddNewUsersToThisRoom; }
    void setAutoAddNewUsersToThisRoom(bool value) { m_autoAddNewUsersToThisRoom = value; }
    bool canUserSelfAddToThisRoom() const { return m_canUserSelfAddToThisRoom; }
    void setCanUserSelfAddToThisRoom(bool value) { m_canUserSelfAddToThisRoom = value; }
    bool canUserSelfRemoveFromThisRoom() const { return m_canUserSelfRemoveFromThisRoom; }
    void setCanUserSelfRemoveFromThisRoom(bool value) { m_canUserSelfRemoveFromThisRoom = value; }

    bool operator==(const RoomProperties& other) const;
    bool operator!=(const RoomProperties& other) const { return !(*this == other); }
    QByteArray toByteArray() const;
    /// Bytes that are no property map give the defaults, silently.
    static RoomProperties fromByteArray(const QByteArray& bytes);
    QString toString() const;

private:
    RoomPermissions m_specificRoomPermissions;
    // The flags are independent: no setter checks one against another.
    bool m_autoAddNewUsersToThisRoom;
    bool m_canUserSelfAddToThisRoom;
    bool m_canUserSelfRemoveFromThisRoom;
};
