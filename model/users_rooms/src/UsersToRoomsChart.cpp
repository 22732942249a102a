/*
 * Bundles the id-to-time maps and the relations made for one user, and turns them into a digest or
 * a log string. The constructor that takes data marks the chart as non-null whatever it is given,
 * so an empty chart and a null one stay distinct. The checksum is computed anew on each call by
 * writing the fields into one buffer and hashing it.
 */
#include "model/users_rooms/src/UsersToRoomsChart.h"

#include "foundation/prime/src/ToStringHelper.h"
#include "serialization/src/ByteArrayWriter.h"

#include <QCryptographicHash>

namespace {

// Appends 16 bytes per entry, id before time, in the iteration order of the map, which thereby
// becomes part of the digest.
void writeIdToLastModifiedPairs(ByteArrayWriter* writer, const EntityIdToLastModifiedMap& map)
{
    for (auto it = map.cbegin(); it != map.cend(); ++it) {
        writer->writeInt64(it.key());
        writer->writeInt64(it.value());
    }
}

} // namespace

UsersToRoomsChart::UsersToRoomsChart()
    : m_isNull(true)
    , m_targetUserId(0)
{ }

UsersToRoomsChart::UsersToRoomsChart(qint64 targetUserId,
    const EntityIdToLastModifiedMap& userIdToLastModifiedPairs,
    const EntityIdToLastModifiedMap& roomIdToLastModifiedPairs,
    const UserToRoomRelationSet& userToRoomRelations)
    : m_isNull(false)
    , m_targetUserId(targetUserId)
    , m_userIdToLastModifiedPairs(userIdToLastModifiedPairs)
    , m_roomIdToLastModifiedPairs(roomIdToLastModifiedPairs)
    , m_userToRoomRelations(userToRoomRelations)
{ }

// Clients compare this digest with their own, so the field order, the integer widths and the byte
// form of the properties must not change on one side alone. The order in which relations were
// passed in does not matter, because the set sorts them: (2,10), (1,20) are hashed as (1,20),
// (2,10).
QByteArray UsersToRoomsChart::checksum() const
{
    ByteArrayWriter writer;
    // The flag keeps the null chart apart from an empty chart for user 0, whose remaining bytes
    // are the same.
    writer.writeInt8(m_isNull ? 1 : 0);
    writer.writeInt64(m_targetUserId);
    writeIdToLastModifiedPairs(&writer, m_userIdToLastModifiedPairs);
    writeIdToLastModifiedPairs(&writer, m_roomIdToLastModifiedPairs);
    for (const UserToRoomRelation& relation : m_userToRoomRelations.relations()) {
        writer.writeInt64(relation.userId());
        writer.writeInt64(relation.roomId());
        writer.writeByteArray(relation.properties().toByteArray());
    }
    return QCryptographicHash::hash(writer.data(), QCryptographicHash::Sha1);
}

QString UsersToRoomsChart::toString() const
{
    ToStringHelper helper(ToStringHelper::classNameOf(Q_FUNC_INFO), QString());
    helper.append(QStringLiteral("m_isNull"), m_isNull);
    helper.append(QStringLiteral("m_targetUserId"), QString::number(m_targetUserId));
    helper.append(QStringLiteral("m_userIdToLastModifiedPairs.size()"),
        QString::number(m_userIdToLastModifiedPairs.size()));
    helper.append(QStringLiteral("m_roomIdToLastModifiedPairs.size()"),
        QString::number(m_roomIdToLastModifiedPairs.size()));
    helper.append(QStringLiteral("m_userToRoomRelations.size()"),
        QString::number(m_userToRoomRelations.size()));
    return helper.toString();
}

// Asks the maps and the relation set for their toString() where the short form asks for size(), so
// the text can grow with the contents.
QString UsersToRoomsChart::toDetailedString() const
{
    ToStringHelper helper(ToStringHelper::classNameOf(Q_FUNC_INFO), QString());
    helper.append(QStringLiteral("m_isNull"), m_isNull);
    helper.append(QStringLiteral("m_targetUserId"), QString::number(m_targetUserId));
    helper.append(QStringLiteral("m_userIdToLastModifiedPairs.toString()"),
        m_userIdToLastModifiedPairs.toString());
    helper.append(QStringLiteral("m_roomIdToLastModifiedPairs.toString()"),
        m_roomIdToLastModifiedPairs.toString());
    helper.append(
        QStringLiteral("m_userToRoomRelations.toString()"), m_userToRoomRelations.toString());
    return helper.toString();
}
