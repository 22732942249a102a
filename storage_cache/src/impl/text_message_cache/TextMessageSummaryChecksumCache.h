#pragma once

#include "model/text_messages/src/TextMessage.h"
#include "storage_cache/src/impl/SummaryChecksumMemo.h"

#include <QByteArray>

namespace storage_cache_impl {

class TextMessageCache;

/// The text-message summary checksums of rooms by page size, so that a client that asks again
/// while nothing changed in the room costs a hash look-up. Computed from the owner's
/// id-to-last-modified maps; saved in the cache snapshot and restored at start.
class TextMessageSummaryChecksumCache : public SummaryChecksumMemo<TextMessage>
{
public:
    /// The owner, not owned; asked only for whole-room id-to-last-modified maps.
    explicit TextMessageSummaryChecksumCache(TextMessageCache* textMessageCache);
    ~TextMessageSummaryChecksumCache() override;

    QByteArray textMessageSummaryChecksum(qint64 roomId, qint64 pageSize)
    {
        return checksum(roomId, pageSize);
    }

    void onTextMessageInserted(const TextMessage& textMessage) { onInserted(textMessage); }
    void onTextMessageDeleted(const TextMessage& textMessage) { onDeleted(textMessage); }
    void onTextMessageUpdated(const TextMessage& newTextMessage, const TextMessage& oldTextMessage)
    {
        onUpdated(newTextMessage, oldTextMessage);
    }

    /// The snapshot blob: room id to (page size to checksum), nested-hash form.
    QByteArray toByteArray() const;
    /// Replaces the whole memo only when the blob reads without error; empty bytes give an empty
    /// memo. A room keeps at most the bound of page sizes, whatever the blob holds.
    bool fromByteArray(const QByteArray& bytes);

private:
    EntityIdToLastModifiedMap idToLastModifiedMap(qint64 roomId) override;

    TextMessageCache* const m_textMessageCache;
};

} // namespace storage_cache_impl
