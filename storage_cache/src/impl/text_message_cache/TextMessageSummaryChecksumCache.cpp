#include "storage_cache/src/impl/text_message_cache/TextMessageSummaryChecksumCache.h"

#include "storage_cache/src/impl/StorageCacheUtil.h"
#include "storage_cache/src/impl/text_message_cache/TextMessageCache.h"

#include "serialization/src/ArgList.h"

namespace storage_cache_impl {

TextMessageSummaryChecksumCache::TextMessageSummaryChecksumCache(TextMessageCache* textMessageCache)
    : m_textMessageCache(textMessageCache)
{ }

TextMessageSummaryChecksumCache::~TextMessageSummaryChecksumCache() = default;

QByteArray TextMessageSummaryChecksumCache::toByteArray() const
{
    // The nested form written by hand, so that its order carries which rooms and page sizes
    // were used most recently; readers of any order read it alike.
    ArgList args;
    forEachKnownChecksum([&args](qint64 roomId, const StorageCacheUtil::Entries& entries) {
        args.appendInt64(roomId);
        args.appendByteArray(StorageCacheUtil::entriesToByteArray(entries));
    });
    return args.data();
}

bool TextMessageSummaryChecksumCache::fromByteArray(const QByteArray& bytes)
{
    StorageCacheUtil::Entries roomEntries;
    if (!StorageCacheUtil::entriesFromByteArray(bytes, &roomEntries))
        return false;
    QList<std::pair<qint64, StorageCacheUtil::Entries>> rooms;
    rooms.reserve(roomEntries.size());
    for (const auto& [roomId, pageSizeChecksumBytes] : roomEntries) {
        StorageCacheUtil::Entries entries;
        if (!StorageCacheUtil::entriesFromByteArray(pageSizeChecksumBytes, &entries))
            return false;
        rooms.append({ roomId, entries });
    }
    restore(rooms);
    return true;
}

EntityIdToLastModifiedMap TextMessageSummaryChecksumCache::entriesAfter(
    qint64 roomId, qint64 afterId, qint64 limit)
{
    return m_textMessageCache->textMessageIdToLastModifiedMapAfter(roomId, afterId, limit);
}

} // namespace storage_cache_impl
