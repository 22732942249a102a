#pragma once

#include "model/text_messages/src/TextMessage.h"
#include "storage_cache/src/impl/SummaryChecksumMemo.h"

#include <QByteArray>

namespace storage_cache_impl {

class TextMessageCache;

/// The text-message summary checksums of rooms by page size, so that a client that asks again
/// while nothing changed in the room costs a hash look-up, and one that asks after a change
/// costs the pages the change fell in. Read from the storage in bounded steps through the owner;
/// the checksums (not the pages) are saved in the cache snapshot and restored at start.
class TextMessageSummaryChecksumCache
    : public SummaryChecksumMemo<TextMessage, &TextMessage::textMessageId>
{
public:
    /// The owner, not owned; asked only for the rows of a room in id order.
    explicit TextMessageSummaryChecksumCache(TextMessageCache* textMessageCache);
    ~TextMessageSummaryChecksumCache() override;

    QByteArray textMessageSummaryChecksum(qint64 roomId, qint64 pageSize)
    {
        return checksum(roomId, pageSize);
    }
    /// `ready` is called from a later turn of the event loop; see SummaryChecksumMemo.
    void textMessageSummaryChecksums(
        const QList<qint64>& roomIds, qint64 pageSize, QObject* context, Ready ready, Failed failed)
    {
        checksums(roomIds, pageSize, context, std::move(ready), std::move(failed));
    }
    /// `ready` is called from a later turn of the event loop; see SummaryChecksumMemo.
    void textMessagePages(
        qint64 roomId, qint64 pageSize, QObject* context, PagesReady ready, Failed failed)
    {
        pages(roomId, pageSize, context, std::move(ready), std::move(failed));
    }

    void onTextMessageInserted(const TextMessage& textMessage) { onInserted(textMessage); }
    void onTextMessageDeleted(const TextMessage& textMessage) { onDeleted(textMessage); }
    void onTextMessageUpdated(const TextMessage& newTextMessage, const TextMessage& oldTextMessage)
    {
        onUpdated(newTextMessage, oldTextMessage);
    }

    /// The snapshot blob: room id to (page size to checksum), nested-hash form, the most recently
    /// used rooms and page sizes first; only checksums that are known, never pages.
    QByteArray toByteArray() const;
    /// Replaces the whole memo only when the blob reads without error; empty bytes give an empty
    /// memo. The memo keeps at most its bound of rooms and each room its bound of page sizes,
    /// whatever the blob holds: those first in the blob.
    bool fromByteArray(const QByteArray& bytes);

private:
    EntityIdToLastModifiedMap entriesAfter(qint64 roomId, qint64 afterId, qint64 limit) override;

    TextMessageCache* const m_textMessageCache;
};

} // namespace storage_cache_impl
