/*
 * Derives the limited, paged, stepped and many-room queries of the message and attachment objects
 * from their simpler calls for one room. Limits are applied after the whole map has been fetched,
 * so the cost follows the range and not the limit. The variants with callbacks do all their work
 * at once: they call ready before they return and use neither the QObject nor the last function.
 * An exception of the underlying query therefore reaches the caller directly.
 */
#include "storage/src/Storage.h"

#include "model/users_rooms/src/EntityIdRange.h"
#include "model/users_rooms/src/EntityIdToLastModifiedMap.h"
#include "model/users_rooms/src/EntityPageList.h"
#include "storage/src/AttachmentDao.h"
#include "storage/src/TextMessageDao.h"

#include <QList>

#include <limits>

namespace {

// A negative limit cuts nothing, as it does in the statements' LIMIT.
EntityIdToLastModifiedMap firstEntries(EntityIdToLastModifiedMap map, qint64 limit)
{
    // Drops entries from the end: a map of 5 with limit 3 loses its last two, and limit 0 empties
    // it.
    while (limit >= 0 && map.size() > limit)
        map.erase(std::prev(map.end()));
    return map;
}

EntityIdRange idsAbove(qint64 afterId)
{
    // Turns an exclusive start into the first id wanted: 41 gives a range from 42. The largest
    // value is not raised, since adding 1 would overflow.
    return EntityIdRange(afterId == std::numeric_limits<qint64>::max() ? afterId : afterId + 1,
        std::numeric_limits<qint64>::max());
}

} // namespace

EntityIdToLastModifiedMap TextMessageDao::textMessageIdToLastModifiedMapAfter(
    qint64 roomId, qint64 afterId, qint64 limit)
{
    return firstEntries(textMessageIdToLastModifiedMap(roomId, idsAbove(afterId)), limit);
}

EntityIdToLastModifiedMap TextMessageDao::textMessageIdToLastModifiedMapFirst(
    qint64 roomId, const EntityIdRange& textMessageIdRange, qint64 limit)
{
    return firstEntries(textMessageIdToLastModifiedMap(roomId, textMessageIdRange), limit);
}

void TextMessageDao::textMessageIdToLastModifiedMapInSteps(qint64 roomId,
    const EntityIdRange& textMessageIdRange, qint64 limit, QObject*,
    std::function<void(EntityIdToLastModifiedMap)> ready, std::function<void()>)
{
    // The single step hands over the complete result, so ready is called exactly once.
    ready(textMessageIdToLastModifiedMapFirst(roomId, textMessageIdRange, limit));
}

void TextMessageDao::textMessageSummaryChecksums(const QList<qint64>& roomIds,
    int textMessagesPerPage, QObject*, std::function<void(const QHash<qint64, QByteArray>&)> ready,
    std::function<void()>)
{
    QHash<qint64, QByteArray> checksums;
    // One query per room. A repeated id is computed again and replaces its own entry; an empty
    // list still leads to one call of ready, with an empty hash.
    for (const qint64 roomId : roomIds)
        checksums.insert(roomId, textMessageSummaryChecksum(roomId, textMessagesPerPage));
    ready(checksums);
}

void TextMessageDao::textMessagePages(qint64 roomId, int textMessagesPerPage, QObject*,
    std::function<void(const EntityPageList&, qint64)> ready, std::function<void()>)
{
    const EntityIdToLastModifiedMap map = textMessageIdToLastModifiedMap(roomId);
    // The second argument is the number of entries over all pages, not the number of pages.
    ready(map.paginate(textMessagesPerPage), map.size());
}

void AttachmentDao::attachmentPages(qint64 roomId, int pageSize, QObject*,
    std::function<void(const EntityPageList&, qint64)> ready, std::function<void()>)
{
    const EntityIdToLastModifiedMap map = attachmentIdToLastModifiedMap(roomId);
    // As for messages, pages and total come from the same map, so they agree with each other.
    ready(map.paginate(pageSize), map.size());
}

void AttachmentDao::attachmentSummaryChecksums(const QList<qint64>& roomIds, int pageSize, QObject*,
    std::function<void(const QHash<qint64, QByteArray>&)> ready, std::function<void()>)
{
    QHash<qint64, QByteArray> checksums;
    for (const qint64 roomId : roomIds)
        checksums.insert(roomId, attachmentSummaryChecksum(roomId, pageSize));
    ready(checksums);
}

EntityIdToLastModifiedMap AttachmentDao::attachmentIdToLastModifiedMapAfter(
    qint64 roomId, qint64 afterId, qint64 limit)
{
    return firstEntries(attachmentIdToLastModifiedMap(roomId, idsAbove(afterId)), limit);
}

EntityIdToLastModifiedMap AttachmentDao::attachmentIdToLastModifiedMapFirst(
    qint64 roomId, const EntityIdRange& range, qint64 limit)
{
    return firstEntries(attachmentIdToLastModifiedMap(roomId, range), limit);
}

void AttachmentDao::attachmentIdToLastModifiedMapInSteps(qint64 roomId, const EntityIdRange& range,
    qint64 limit, QObject*, std::function<void(EntityIdToLastModifiedMap)> ready,
    std::function<void()>)
{
    // Runs to its end inside this call, so whatever ready captures need only live until the
    // return.
    ready(attachmentIdToLastModifiedMapFirst(roomId, range, limit));
}

// A storage with a parent is deleted by it, so it must not be owned a second time elsewhere.
Storage::Storage(QObject* parent)
    : QObject(parent)
{ }

void Storage::clearCache() { }

void Storage::saveCache() { }
