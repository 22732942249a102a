#include "storage_cache/src/impl/text_message_cache/UserIdsByRoomIdCache.h"

#include "model/text_messages/src/TextMessage.h"
#include "storage/src/TextMessageDao.h"

namespace storage_cache_impl {

UserIdsByRoomIdCache::UserIdsByRoomIdCache(TextMessageDao* textMessageDao)
    : m_textMessageDao(textMessageDao)
{ }

FlatSet<qint64> UserIdsByRoomIdCache::userIdsByRoomId(qint64 roomId)
{
    const auto it = m_roomIdToUserIdsMap.constFind(roomId);
    if (it != m_roomIdToUserIdsMap.cend()) {
        return *it;
    }
    const FlatSet<qint64> userIds
        = m_textMessageDao->selectUserIdsWhoCreatedTextMessagesInRoom(roomId);
    m_roomIdToUserIdsMap.insert(roomId, userIds);
    return userIds;
}

void UserIdsByRoomIdCache::onTextMessageInserted(const TextMessage& textMessage)
{
    // A room read here from the storage already holds the new message's author.
    if (userIdsByRoomId(textMessage.roomId()).contains(textMessage.userId())) {
        return;
    }
    m_roomIdToUserIdsMap[textMessage.roomId()].insert(textMessage.userId());
}

void UserIdsByRoomIdCache::onTextMessageDeleted(const TextMessage& textMessage)
{
    // The author may have written other messages of the room; only the storage knows.
    m_roomIdToUserIdsMap.remove(textMessage.roomId());
}

void UserIdsByRoomIdCache::onTextMessageUpdated(
    const TextMessage& newTextMessage, const TextMessage& oldTextMessage)
{
    if (TextMessage::isEqualByDatabaseKeysAndParent(newTextMessage, oldTextMessage)) {
        return;
    }
    onTextMessageDeleted(oldTextMessage);
    onTextMessageInserted(newTextMessage);
}

void UserIdsByRoomIdCache::clear() { m_roomIdToUserIdsMap.clear(); }

qsizetype UserIdsByRoomIdCache::size() const { return m_roomIdToUserIdsMap.size(); }

} // namespace storage_cache_impl
