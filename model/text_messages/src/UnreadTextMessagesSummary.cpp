#include "model/text_messages/src/UnreadTextMessagesSummary.h"

#include "serialization/src/ArgList.h"
#include "serialization/src/ArgReader.h"

#include <QDebug>
#include <QList>
#include <QStringList>

UnreadTextMessagesSummary::UnreadTextMessagesSummary(
    qint64 userId, const QMap<qint64, FlatSet<qint64>>& roomIdToUnreadTextMessageIds)
    : m_isNull(false)
    , m_userId(userId)
    , m_roomIdToUnreadTextMessageIds(roomIdToUnreadTextMessageIds)
{ }

int UnreadTextMessagesSummary::unreadTextMessagesTotalCount() const
{
    int total = 0;
    for (const FlatSet<qint64>& ids : m_roomIdToUnreadTextMessageIds) {
        total += int(ids.size());
    }
    return total;
}

int UnreadTextMessagesSummary::unreadTextMessagesByRoomCount(qint64 roomId) const
{
    const auto it = m_roomIdToUnreadTextMessageIds.constFind(roomId);
    return it == m_roomIdToUnreadTextMessageIds.cend() ? 0 : int(it->size());
}

FlatSet<qint64> UnreadTextMessagesSummary::unreadTextMessageIdsByRoomId(qint64 roomId) const
{
    return m_roomIdToUnreadTextMessageIds.value(roomId);
}

FlatSet<qint64> UnreadTextMessagesSummary::unreadTextMessageIdsInAllRooms() const
{
    QList<qint64> ids;
    for (const FlatSet<qint64>& roomIds : m_roomIdToUnreadTextMessageIds) {
        ids.append(roomIds.list());
    }
    return FlatSet<qint64>(ids);
}

bool UnreadTextMessagesSummary::operator==(const UnreadTextMessagesSummary& other) const
{
    return m_isNull == other.m_isNull && m_userId == other.m_userId
        && m_roomIdToUnreadTextMessageIds == other.m_roomIdToUnreadTextMessageIds;
}

QString UnreadTextMessagesSummary::toString() const
{
    QString text = QStringLiteral("UnreadTextMessagesSummary[");
    if (m_isNull) {
        return text + QStringLiteral("Null]");
    }
    text += QStringLiteral("m_userId=") + QString::number(m_userId);
    for (auto it = m_roomIdToUnreadTextMessageIds.cbegin();
         it != m_roomIdToUnreadTextMessageIds.cend(); ++it) {
        QStringList ids;
        ids.reserve(it->size());
        for (const qint64 id : *it) {
            ids.append(QString::number(id));
        }
        text += QStringLiteral(", {roomId=") + QString::number(it.key())
            + QStringLiteral(", textMessageIds=[") + ids.join(QLatin1Char(','))
            + QStringLiteral("]}");
    }
    text += QLatin1Char(']');
    return text;
}

QByteArray UnreadTextMessagesSummary::toByteArray() const
{
    if (m_isNull) {
        return QByteArray();
    }
    ArgList args;
    args.appendInt64(m_userId);
    for (auto it = m_roomIdToUnreadTextMessageIds.cbegin();
         it != m_roomIdToUnreadTextMessageIds.cend(); ++it) {
        args.appendInt64(it.key());
        args.appendInt64List(*it);
    }
    return args.data();
}

UnreadTextMessagesSummary UnreadTextMessagesSummary::fromByteArray(const QByteArray& bytes)
{
    if (bytes.isEmpty()) {
        return UnreadTextMessagesSummary();
    }
    ArgReader reader(bytes);
    const qint64 userId = reader.nextInt64();
    QMap<qint64, FlatSet<qint64>> rooms;
    while (reader.hasNext()) {
        const qint64 roomId = reader.nextInt64();
        const QList<qint64> ids = reader.nextInt64List();
        if (reader.hasError()) {
            break;
        }
        rooms.insert(roomId, FlatSet<qint64>(ids));
    }
    if (reader.hasError()) {
        qCritical().noquote() << reader.errorText();
        return UnreadTextMessagesSummary();
    }
    return UnreadTextMessagesSummary(userId, rooms);
}
