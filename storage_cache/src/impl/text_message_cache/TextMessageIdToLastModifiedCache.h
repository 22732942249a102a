#pragma once

#include "model/text_messages/src/TextMessage.h"
#include "storage_cache/src/impl/EntityIdToLastModifiedIndex.h"

class TextMessageDao;

namespace storage_cache_impl {

/// Per room, the map from text-message id to last-modified time, served from memory once the
/// room was loaded. Owned by the text message cache, which reports every single-message change
/// after the storage carried it out and clears the index before every bulk deletion.
class TextMessageIdToLastModifiedCache
    : public EntityIdToLastModifiedIndex<TextMessage, &TextMessage::textMessageId>
{
public:
    /// The storage's own data-access object, not owned.
    explicit TextMessageIdToLastModifiedCache(TextMessageDao* textMessageDao);
    ~TextMessageIdToLastModifiedCache() override;

    /// A copy of the room's whole map; it does not follow later changes.
    EntityIdToLastModifiedMap textMessageIdToLastModifiedMap(qint64 roomId)
    {
        return wholeMap(roomId);
    }

    /// The lowest `limit` entries of the room within the range, given to `ready` from a later
    /// turn of the event loop; see EntityIdToLastModifiedIndex::firstInSteps().
    void textMessageIdToLastModifiedMapInSteps(qint64 roomId, const EntityIdRange& range,
        qint64 limit, QObject* context, RangeReady ready, Failed failed)
    {
        firstInSteps(roomId, range, limit, context, std::move(ready), std::move(failed));
    }

    void onTextMessageInserted(const TextMessage& textMessage) { onInserted(textMessage); }
    void onTextMessageDeleted(const TextMessage& textMessage) { onDeleted(textMessage); }
    void onTextMessageUpdated(const TextMessage& newTextMessage, const TextMessage& oldTextMessage)
    {
        onUpdated(newTextMessage, oldTextMessage);
    }

private:
    EntityIdToLastModifiedMap loadRoom(qint64 roomId) override;
    EntityIdToLastModifiedMap loadFirst(
        qint64 roomId, const EntityIdRange& range, qint64 limit) override;

    TextMessageDao* const m_textMessageDao;
};

} // namespace storage_cache_impl
