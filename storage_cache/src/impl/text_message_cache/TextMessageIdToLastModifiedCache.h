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

    void onTextMessageInserted(const TextMessage& textMessage) { onInserted(textMessage); }
    void onTextMessageDeleted(const TextMessage& textMessage) { onDeleted(textMessage); }
    void onTextMessageUpdated(const TextMessage& newTextMessage, const TextMessage& oldTextMessage)
    {
        onUpdated(newTextMessage, oldTextMessage);
    }

private:
    EntityIdToLastModifiedMap loadRoom(qint64 roomId) override;

    TextMessageDao* const m_textMessageDao;
};

} // namespace storage_cache_impl
