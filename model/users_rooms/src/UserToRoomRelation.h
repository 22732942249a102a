#pragma once

#include "model/users_rooms/src/UserToRoomRelationProperties.h"

#include <QString>

/// One user's membership of one room; the primary key is the pair (user id, room id).
class UserToRoomRelation
{
public:
    UserToRoomRelation();
    UserToRoomRelation(
        qint64 userId, qint64 roomId, const UserToRoomRelationProperties& properties);

    bool isNull() const { return m_isNull; }
    qint64 userId() const { return m_userId; }
    qint64 roomId() const { return m_roomId; }
    const UserToRoomRelationProperties& properties() const { return m_properties; }

    bool operator==(const UserToRoomRelation& other) const;
    bool operator!=(const UserToRoomRelation& other) const { return !(*this == other); }
    /// Same user and same room; null flags and properties are not compared.
    bool isSameEntities(const UserToRoomRelation& other) const;
    /// Hash over the null flag, both ids and the property bytes.
    size_t hashCode(size_t seed) const;
    QString toString() const;

private:
    bool m_isNull;
    qint64 m_userId;
    qint64 m_roomId;
    UserToRoomRelationProperties m_properties;
};

inline size_t qHash(const UserToRoomRelation& relation, size_t seed = 0)
{
    return relation.hashCode(seed);
}
