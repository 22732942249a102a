/*
 * Implements one membership as a value that is null or filled, compared in two ways, hashed and
 * printed. hashCode covers the same parts as operator==, since QHash and QSet require equal keys
 * to have equal hashes.
 */
#include "model/users_rooms/src/UserToRoomRelation.h"

#include "foundation/prime/src/ToStringHelper.h"
#include "serialization/src/ByteArrayWriter.h"

#include <QHashFunctions>

UserToRoomRelation::UserToRoomRelation()
    : m_isNull(true)
    , m_userId(0)
    , m_roomId(0)
{ }

UserToRoomRelation::UserToRoomRelation(
    qint64 userId, qint64 roomId, const UserToRoomRelationProperties& properties)
    : m_isNull(false)
    , m_userId(userId)
    , m_roomId(roomId)
    , m_properties(properties)
{ }

bool UserToRoomRelation::operator==(const UserToRoomRelation& other) const
{
    return m_isNull == other.m_isNull && m_userId == other.m_userId && m_roomId == other.m_roomId
        && m_properties == other.m_properties;
}

bool UserToRoomRelation::isSameEntities(const UserToRoomRelation& other) const
{
    // A null relation has ids 0 and 0, so it matches another null one and also a filled one with
    // those ids.
    return m_userId == other.m_userId && m_roomId == other.m_roomId;
}

size_t UserToRoomRelation::hashCode(size_t seed) const
{
    ByteArrayWriter writer;
    writer.writeInt8(m_isNull ? 1 : 0);
    writer.writeInt64(m_userId);
    writer.writeInt64(m_roomId);
    // A property written to these bytes but left out of the properties' operator== would give
    // equal relations different hashes.
    writer.writeByteArray(m_properties.toByteArray());
    return qHash(writer.data(), seed);
}

QString UserToRoomRelation::toString() const
{
    ToStringHelper helper(ToStringHelper::classNameOf(Q_FUNC_INFO), QString());
    helper.append(QStringLiteral("m_isNull"), m_isNull);
    helper.append(QStringLiteral("m_userId"), QString::number(m_userId));
    helper.append(QStringLiteral("m_roomId"), QString::number(m_roomId));
    helper.append(QStringLiteral("m_properties.toString()"), m_properties.toString());
    return helper.toString();
}
