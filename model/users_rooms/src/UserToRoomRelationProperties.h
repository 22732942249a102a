/*
 * Carries four flags and the personal permissions of one member in one room, without the ids,
 * which UserToRoomRelation adds. The setters change only this object; since a relation hands its
 * properties out as const, a change means copying them, setting the copy and building a new
 * relation from it.
 */
#pragma once

#include "model/permissions_options/src/RoomPermissions.h"

#include <QByteArray>
#include <QString>

/// One member's own settings for one room, with the member's personal room permissions.
class UserToRoomRelationProperties
{
public:
    // Sets all four flags to false and leaves the permissions at their own default; fromByteArray
    // starts from this state.
    UserToRoomRelationProperties();

    bool isModerator() const { return m_isModerator; }
    void setIsModerator(bool value) { m_isModerator = value; }
    bool isArchived() const { return m_isArchived; }
    void setIsArchived(bool value) { m_isArchived = value; }
    bool isPinned() const { return m_isPinned; }
    void setIsPinned(bool value) { m_isPinned = value; }
    bool isNotificationsMuted() const { return m_isNotificationsMuted; }
    void setIsNotificationsMuted(bool value) { m_isNotificationsMuted = value; }
    const RoomPermissions& personalRoomPermissions() const { return m_personalRoomPermissions; }
    void setPersonalRoomPermissions(const RoomPermissions& value)
    {
        m_personalRoomPermissions = value;
    }

    // Compares all five fields; one added later belongs here, in both byte methods and in
    // toString.
    bool operator==(const UserToRoomRelationProperties& other) const;
    bool operator!=(const UserToRoomRelationProperties& other) const { return !(*this == other); }
    QByteArray toByteArray() const;
    /// Bytes that are no property map give the defaults, silently.
    static UserToRoomRelationProperties fromByteArray(const QByteArray& bytes);
    QString toString() const;

private:
    bool m_isModerator;
    bool m_isArchived;
    bool m_isPinned;
    bool m_isNotificationsMuted;
    RoomPermissions m_personalRoomPermissions;
};
