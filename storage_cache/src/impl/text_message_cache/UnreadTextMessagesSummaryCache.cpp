#include "storage_cache/src/impl/text_message_cache/UnreadTextMessagesSummaryCache.h"

#include "model/text_messages/src/TextMessage.h"
#include "model/users_rooms/src/UserToRoomRelationSet.h"
#include "serialization/src/ArgList.h"
#include "serialization/src/ArgReader.h"
#include "storage/src/TextMessageDao.h"
#include "storage/src/UserToRoomRelationDao.h"
#include "storage_cache/src/StorageCache.h"

#include <QDebug>
#include <QHash>
#include <QList>

#include <algorithm>

namespace storage_cache_impl {

namespace {

// Many ids at once: the survivors are appended in order, which needs no search and no re-sort.
FlatSet<qint64> withoutIds(const FlatSet<qint64>& set, const FlatSet<qint64>& removedIds)
{
    FlatSet<qint64> rest;
    for (const qint64 id : set) {
        if (!removedIds.contains(id)) {
            rest.insert(id);
        }
    }
    return rest;
}

bool containsAny(const FlatSet<qint64>& set, const FlatSet<qint64>& ids)
{
    return std::any_of(ids.begin(), ids.end(), [&set](qint64 id) { return set.contains(id); });
}

} // namespace

UnreadTextMessagesSummaryCache::UnreadTextMessagesSummaryCache(
    TextMessageDao* textMessageDao, StorageCache* storageCache)
    : m_textMessageDao(textMessageDao)
    , m_storageCache(storageCache)
{ }

UnreadTextMessagesSummaryCache::~UnreadTextMessagesSummaryCache() { clear(); }

UnreadTextMessagesSummary UnreadTextMessagesSummaryCache::unreadTextMessagesSummaryByUserId(
    qint64 userId)
{
    return UnreadTextMessagesSummary(userId, *getOrCreateRoomIdToUnreadTextMessageIdsMap(userId));
}

UnreadTextMessagesSummaryCache::RoomIdToUnreadTextMessageIdsMap*
UnreadTextMessagesSummaryCache::getOrCreateRoomIdToUnreadTextMessageIdsMap(qint64 userId)
{
    const auto it = m_userIdToRoomIdToUnreadTextMessageIdsMap.find(userId);
    if (it != m_userIdToRoomIdToUnreadTextMessageIdsMap.end()) {
        return it->second.get();
    }
    // The query comes first: if it raises, no empty map stands in for the user's summary.
    auto map = std::make_unique<RoomIdToUnreadTextMessageIdsMap>(
        m_textMessageDao->unreadTextMessagesSummaryByUserId(userId).roomIdToUnreadTextMessageIds());
    RoomIdToUnreadTextMessageIdsMap* result = map.get();
    m_userIdToRoomIdToUnreadTextMessageIdsMap.emplace(userId, std::move(map));
    return result;
}

void UnreadTextMessagesSummaryCache::onTextMessageInserted(const TextMessage& textMessage)
{
    // Users nobody has asked for get the message when their summary is first read.
    if (m_userIdToRoomIdToUnreadTextMessageIdsMap.empty()) {
        return;
    }
    const qint64 roomId = textMessage.roomId();
    const qint64 textMessageId = textMessage.textMessageId();
    const FlatSet<qint64> memberIds = m_storageCache->userToRoomRelationDao()
                                          ->selectUserToRoomRelationsByRoomId(roomId)
                                          .userIds();
    const TextMessageReadTimestamps& readTimestamps
        = textMessage.properties().textMessageReadTimestamps();
    for (const qint64 memberId : memberIds) {
        const auto it = m_userIdToRoomIdToUnreadTextMessageIdsMap.find(memberId);
        if (it == m_userIdToRoomIdToUnreadTextMessageIdsMap.end()) {
            continue;
        }
        RoomIdToUnreadTextMessageIdsMap* map = it->second.get();
        FlatSet<qint64>& unreadIds = (*map)[roomId];
        if (readTimestamps.contains(memberId)) {
            unreadIds.remove(textMessageId);
        } else {
            unreadIds.insert(textMessageId);
        }
        map->removeIf([](const std::pair<const qint64&, FlatSet<qint64>&>& entry) {
            return entry.second.isEmpty();
        });
    }
}

void UnreadTextMessagesSummaryCache::onTextMessageDeleted(const TextMessage& textMessage)
{
    const qint64 roomId = textMessage.roomId();
    for (auto& [userId, map] : m_userIdToRoomIdToUnreadTextMessageIdsMap) {
        const auto roomIt = map->find(roomId);
        if (roomIt == map->end()) {
            continue;
        }
        roomIt.value().remove(textMessage.textMessageId());
        if (roomIt->isEmpty()) {
            map->erase(roomIt);
        }
    }
}

void UnreadTextMessagesSummaryCache::onTextMessageUpdated(
    const TextMessage& newTextMessage, const TextMessage& oldTextMessage)
{
    onTextMessageDeleted(oldTextMessage);
    onTextMessageInserted(newTextMessage);
}

void UnreadTextMessagesSummaryCache::removeAllTextMessageIds(
    qint64 userId, const FlatSet<qint64>& textMessageIds)
{
    const auto it = m_userIdToRoomIdToUnreadTextMessageIdsMap.find(userId);
    if (it == m_userIdToRoomIdToUnreadTextMessageIdsMap.end()) {
        return;
    }
    RoomIdToUnreadTextMessageIdsMap* map = it->second.get();
    for (auto roomIt = map->begin(); roomIt != map->end();) {
        if (!textMessageIds.isEmpty() && containsAny(*roomIt, textMessageIds)) {
            *roomIt = withoutIds(*roomIt, textMessageIds);
        }
        if (roomIt->isEmpty()) {
            roomIt = map->erase(roomIt);
        } else {
            ++roomIt;
        }
    }
}

void UnreadTextMessagesSummaryCache::removeTextMessageIdsByUserIdAndRoomId(
    qint64 userId, qint64 roomId)
{
    const auto it = m_userIdToRoomIdToUnreadTextMessageIdsMap.find(userId);
    if (it != m_userIdToRoomIdToUnreadTextMessageIdsMap.end()) {
        it->second->remove(roomId);
    }
}

void UnreadTextMessagesSummaryCache::forgetUser(qint64 userId)
{
    m_userIdToRoomIdToUnreadTextMessageIdsMap.erase(userId);
}

void UnreadTextMessagesSummaryCache::clear() { m_userIdToRoomIdToUnreadTextMessageIdsMap.clear(); }

qsizetype UnreadTextMessagesSummaryCache::size() const
{
    return qsizetype(m_userIdToRoomIdToUnreadTextMessageIdsMap.size());
}

QByteArray UnreadTextMessagesSummaryCache::toByteArray() const
{
    // Ascending users, so that equal contents give equal snapshots.
    QList<qint64> userIds;
    userIds.reserve(qsizetype(m_userIdToRoomIdToUnreadTextMessageIdsMap.size()));
    for (const auto& entry : m_userIdToRoomIdToUnreadTextMessageIdsMap) {
        userIds.append(entry.first);
    }
    std::sort(userIds.begin(), userIds.end());
    ArgList args;
    for (const qint64 userId : userIds) {
        args.appendByteArray(
            UnreadTextMessagesSummary(userId, *m_userIdToRoomIdToUnreadTextMessageIdsMap.at(userId))
                .toByteArray());
    }
    return args.data();
}

bool UnreadTextMessagesSummaryCache::fromByteArray(const QByteArray& bytes)
{
    ArgReader reader(bytes);
    QHash<qint64, RoomIdToUnreadTextMessageIdsMap> summaries;
    while (reader.hasNext()) {
        const QByteArray summaryBytes = reader.nextByteArray();
        if (reader.hasError()) {
            break;
        }
        const UnreadTextMessagesSummary summary
            = UnreadTextMessagesSummary::fromByteArray(summaryBytes);
        if (summary.isNull()) {
            return false;
        }
        summaries.insert(summary.userId(), summary.roomIdToUnreadTextMessageIds());
    }
    if (reader.hasError()) {
        qCritical() << reader.errorText();
        return false;
    }
    clear();
    for (auto it = summaries.cbegin(); it != summaries.cend(); ++it) {
        m_userIdToRoomIdToUnreadTextMessageIdsMap.emplace(
            it.key(), std::make_unique<RoomIdToUnreadTextMessageIdsMap>(it.value()));
    }
    return true;
}

} // namespace storage_cache_impl
