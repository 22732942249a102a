/*
 * Keeps answers within one frame by two means: counting the encoded bytes of entities against a
 * budget, and capping the number of messages, map entries or pages. For maps and page lists the
 * caller passes a source function, which is asked with a limit or page size and replies through a
 * callback, so the same code serves immediate and later replies. What is cut off is left out of
 * the answer, and a narrowed range tells the client where a map ended.
 */
#include "network_message_processor/src/impl/AnswerSizeBudget.h"

#include "client_server_protocol/src/impl/AttachmentSerializer.h"
#include "client_server_protocol/src/impl/NetworkMessageUtil.h"
#include "client_server_protocol/src/impl/RoomSerializer.h"
#include "client_server_protocol/src/impl/TextMessageSerializer.h"
#include "client_server_protocol/src/impl/UserSerializer.h"
#include "model/media_attachments/src/Attachment.h"
#include "model/text_messages/src/TextMessage.h"
#include "model/users_rooms/src/EntityIdRange.h"
#include "model/users_rooms/src/EntityIdToLastModifiedMap.h"
#include "model/users_rooms/src/EntityPageList.h"
#include "model/users_rooms/src/Room.h"
#include "model/users_rooms/src/User.h"
#include "model/users_rooms/src/UserToRoomRelation.h"

#include <algorithm>

namespace network_message_processor_impl {

// A request for 5000 messages gives 1000, and a negative one gives 0.
int AnswerSizeLimits::clampTextMessageCount(qint32 requested)
{
    return std::clamp<qint32>(requested, 0, MaxTextMessages);
}

// Serializes the whole entity just to learn its length, then adds the 5 bytes of tag and length:
// an encoding of 100 bytes counts as 105.
qint64 EncodedSize::of(const Attachment& attachment)
{
    return byteArray(
        client_server_protocol_impl::AttachmentSerializer::toByteArray(attachment).size());
}

qint64 EncodedSize::of(const Room& room)
{
    return byteArray(client_server_protocol_impl::RoomSerializer::toByteArray(room).size());
}

qint64 EncodedSize::of(const TextMessage& textMessage)
{
    return byteArray(
        client_server_protocol_impl::TextMessageSerializer::toByteArray(textMessage).size());
}

qint64 EncodedSize::of(const User& user)
{
    return byteArray(client_server_protocol_impl::UserSerializer::toByteArray(user).size());
}

qint64 EncodedSize::of(const UserToRoomRelation& relation)
{
    return byteArray(client_server_protocol_impl::NetworkMessageUtil::toByteArray(relation).size());
}

// A sum exactly at the bound still fits. A refusal leaves the budget unchanged, so a smaller
// entity could fit afterwards; the list helpers stop at the first refusal to keep an unbroken
// prefix.
bool AnswerSizeBudget::trySpend(qint64 encodedSize)
{
    if (m_spent + encodedSize > AnswerSizeLimits::MaxEncodedEntities) {
        return false;
    }
    m_spent += encodedSize;
    return true;
}

QList<qint64> roomIdsWithinChecksumAnswer(const FlatSet<qint64>& roomIds)
{
    // Only the length of this placeholder matters: each room costs 9 bytes for its id and 25 for
    // the checksum, 34 in all.
    const QByteArray sized(20, '\0');
    return idToBytesWithinAnswerSize(roomIds, [&sized](qint64) { return sized; }).keys();
}

QMap<qint64, QByteArray> checksumsInRoomOrder(
    const QList<qint64>& roomIds, const QHash<qint64, QByteArray>& checksums)
{
    QMap<qint64, QByteArray> map;
    // The end hint makes insertion cheap when the ids ascend. A room without a checksum gets an
    // empty byte array, not a missing entry.
    for (const qint64 roomId : roomIds)
        map.insert(map.cend(), roomId, checksums.value(roomId));
    return map;
}

void cropToAnswerSize(EntityIdToLastModifiedMap* map, EntityIdRange* range)
{
    if (map->size() <= AnswerSizeLimits::MaxIdToLastModifiedEntries) {
        return;
    }
    // From the end: a map read one entry past the bound loses that one alone, and a map held
    // by nobody else is not copied.
    while (map->size() > AnswerSizeLimits::MaxIdToLastModifiedEntries) {
        map->erase(std::prev(map->end()));
    }
    *range = EntityIdRange(range->minEntityId(), map->lastKey());
}

void idMapWithinAnswer(const EntityIdRange& range, IdMapSource source,
    std::function<void(const EntityIdToLastModifiedMap&, const EntityIdRange&)> done)
{
    // With 200,001 entries returned, the crop drops the last and ends the range at the 200,000th
    // id; with 200,000 or fewer, the range stays as requested.
    source(AnswerSizeLimits::MaxIdToLastModifiedEntries + 1,
        [range, done = std::move(done)](EntityIdToLastModifiedMap map) {
            EntityIdRange answered = range;
            cropToAnswerSize(&map, &answered);
            done(map, answered);
        });
}

qint64 pageSizeWithinAnswer(qint32 requestedPageSize, qint64 entityCount)
{
    // Division rounded up: 250,000 entities need at least 3 per page, so a requested size of 2
    // becomes 3 while 10 stays.
    const qint64 smallestFitting
        = (entityCount + AnswerSizeLimits::MaxPages - 1) / AnswerSizeLimits::MaxPages;
    if (entityCount > AnswerSizeLimits::MaxPages && requestedPageSize < smallestFitting) {
        return smallestFitting;
    }
    return requestedPageSize;
}

namespace {

void askForPageList(qint32 requestedPageSize, qint64 pageSize, PageListSource source,
    std::function<void(const EntityPageList&)> done)
{
    // Bound before the call: the source may answer at once or from a later turn.
    auto ready = [requestedPageSize, pageSize, source, done](
                     const EntityPageList& pages, qint64 entityCount) {
        // Computed from the requested size, not the last one tried, with the count of this reply.
        // For a requested size of 1 and 250,000 entities, the first reply leads to a second call
        // with 3, whose reply matches and ends the loop. Should the count change between calls so
        // that another size fits, the source is asked again.
        const qint64 fitting = pageSizeWithinAnswer(requestedPageSize, entityCount);
        if (fitting != pageSize) {
            askForPageList(requestedPageSize, fitting, source, done);
            return;
        }
        done(pages);
    };
    source(pageSize, std::move(ready));
}

} // namespace

void pageListWithinAnswer(qint32 requestedPageSize, PageListSource source,
    std::function<void(const EntityPageList&)> done)
{
    // The first attempt uses the requested size, since the entity count is known only from the
    // reply.
    askForPageList(requestedPageSize, requestedPageSize, std::move(source), std::move(done));
}

} // namespace network_message_processor_impl
