#include "storage_cache/src/impl/text_message_cache/UserIdsByRoomIdCache.h"

#include "model/text_messages/src/TextMessage.h"
#include "storage/src/TextMessageDao.h"

namespace storage_cache_impl {

namespace {

qint64 bytesOf(const FlatSet<qint64>& userIds) { return 96 + 8 * userIds.size(); }

} // namespace

UserIdsByRoomIdCache::UserIdsByRoomIdCache(TextMessageDao* textMessageDao)
    : m_textMessageDao(textMessageDao)
    , m_roomIdToUserIdsMap(StorageCacheBound {})
{ }

FlatSet<qint64> UserIdsByRoomIdCache::userIdsByRoomId(qint64 roomId)
{
    if (const FlatSet<qint64>* userIds = m_roomIdToUserIdsMap.find(roomId)) {
        return *userIds;
    }
    const FlatSet<qint64> userIds
        = m_textMessageDao->selectUserIdsWhoCreatedTextMessagesInRoom(roomId);
    m_roomIdToUserIdsMap.insert(roomId, userIds, bytesOf(userIds));
    return userIds;
}

void UserIdsByRoomIdCache::onTextMessageInserted(const TextMessage& textMessage)
{
    // A room read here from the storage already holds the new message's author.
    if (userIdsByRoomId(textMessage.roomId()).contains(textMessage.userId())) {
        return;
    }
    // The room was just used, so it is the one the bound keeps.
    FlatSet<qint64>* userIds = m_roomIdToUserIdsMap.peek(textMessage.roomId());
    userIds->insert(textMessage.userId());
    m_roomIdToUserIdsMap.setBytes(textMessage.roomId(), bytesOf(*userIds));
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
