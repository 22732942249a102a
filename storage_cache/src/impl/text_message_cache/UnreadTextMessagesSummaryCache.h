#pragma once

#include "model/text_messages/src/UnreadTextMessagesSummary.h"
#include "serialization/src/FlatSet.h"

#include <QByteArray>
#include <QMap>
#include <QtGlobal>

#include <memory>
#include <unordered_map>

class StorageCache;
class TextMessage;
class TextMessageDao;

namespace storage_cache_impl {

/// The unread text messages of each room, for every user whose summary has been asked for (or
/// restored from the snapshot). A user's summary is read from the storage once and then kept
/// current from the text message cache's notices, which always come after the storage has been
/// written. A user who joins or leaves a room is forgotten and read again on the next ask; a
/// change of a membership's flags alone (pinned, archived, muted, moderator, notifications)
/// keeps the user's summary.
///
/// The text-message DAO must be the storage's own; the storage cache is asked for room members.
/// Neither is owned. Main thread only; storage failures raise DataLayerException.
class UnreadTextMessagesSummaryCache
{
public:
    using RoomIdToUnreadTextMessageIdsMap = QMap<qint64, FlatSet<qint64>>;

    UnreadTextMessagesSummaryCache(TextMessageDao* textMessageDao, StorageCache* storageCache);
    ~UnreadTextMessagesSummaryCache();
    UnreadTextMessagesSummaryCache(const UnreadTextMessagesSummaryCache&) = delete;
    UnreadTextMessagesSummaryCache& operator=(const UnreadTextMessagesSummaryCache&) = delete;

    /// Never the null summary.
    UnreadTextMessagesSummary unreadTextMessagesSummaryByUserId(qint64 userId);
    /// The user's map, loaded from the storage on first use; owned by the cache and valid
    /// until clear(). A failed load leaves no entry behind.
    RoomIdToUnreadTextMessageIdsMap* getOrCreateRoomIdToUnreadTextMessageIdsMap(qint64 userId);

    void onTextMessageInserted(const TextMessage& textMessage);
    /// The message as it was before the deletion.
    void onTextMessageDeleted(const TextMessage& textMessage);
    void onTextMessageUpdated(const TextMessage& newTextMessage, const TextMessage& oldTextMessage);
    /// After the user's read time was set on these messages.
    void removeAllTextMessageIds(qint64 userId, const FlatSet<qint64>& textMessageIds);
    /// After everything the user had not read in the room was marked read.
    void removeTextMessageIdsByUserIdAndRoomId(qint64 userId, qint64 roomId);

    /// After the user joined or left a room: the next ask loads the user's summary again.
    void forgetUser(qint64 userId);
    void clear();
    /// The number of cached users.
    qsizetype size() const;

    /// One ByteArray element per cached user holding that user's summary bytes.
    QByteArray toByteArray() const;
    /// All or nothing: the whole index is replaced only when every element reads.
    bool fromByteArray(const QByteArray& bytes);

private:
    TextMessageDao* m_textMessageDao;
    StorageCache* m_storageCache;
    std::unordered_map<qint64, std::unique_ptr<RoomIdToUnreadTextMessageIdsMap>>
        m_userIdToRoomIdToUnreadTextMessageIdsMap;
};

} // namespace storage_cache_impl
