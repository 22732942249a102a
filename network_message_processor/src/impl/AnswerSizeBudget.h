#pragma once

#include "client_server_protocol/src/core/NetworkMessageFrame.h"
#include "serialization/src/FlatSet.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QMap>
#include <QtGlobal>

#include <functional>
#include <utility>

class Attachment;
class EntityIdRange;
class EntityIdToLastModifiedMap;
class EntityPageList;
class Room;
class TextMessage;
class User;
class UserToRoomRelation;

namespace network_message_processor_impl {

/// The bounds that keep every answer inside one frame (8,388,608 data bytes), whatever counts
/// or ids the client asked for.
struct AnswerSizeLimits
{
    /// Messages of one page, one set of newest messages or one bundle.
    static constexpr int MaxTextMessages = 1000;
    /// Encoded entities of one answer, the same budget the messages-by-id answer keeps; the rest
    /// of the frame is left for the answer's other fields.
    static constexpr qint64 MaxEncodedEntities
        = client_server_protocol::NetworkMessageFrame::kMaxEncodedEntitiesPerAnswer;
    /// Pages of one page list (48 encoded bytes each).
    static constexpr qint64 MaxPages = 100000;
    /// Entries of one id-to-last-modified map (18 encoded bytes each).
    static constexpr qint64 MaxIdToLastModifiedEntries = 200000;

    /// A client's message count clamped to 0..MaxTextMessages.
    static int clampTextMessageCount(qint32 requested);
};

/// Encoded sizes of the elements answers are made of: a 64-bit integer is a tag and 8 bytes, a
/// byte array a tag, a 32-bit length and its bytes. An entity travels as one byte array in its
/// list; its size is that of its own encoding, measured once here.
struct EncodedSize
{
    static constexpr qint64 Int64 = 9;
    static constexpr qint64 byteArray(qint64 length) { return 5 + length; }

    static qint64 of(const Attachment& attachment);
    static qint64 of(const Room& room);
    static qint64 of(const TextMessage& textMessage);
    static qint64 of(const User& user);
    static qint64 of(const UserToRoomRelation& relation);
};

/// The bytes one answer may still spend on its entities (AnswerSizeLimits::MaxEncodedEntities).
class AnswerSizeBudget
{
public:
    /// Spends encodedSize bytes when they fit what is left; false (and nothing spent) otherwise.
    bool trySpend(qint64 encodedSize);

private:
    qint64 m_spent = 0;
};

/// The entities of the list from its start, in its order, for as long as their encoded sizes fit
/// one answer: the rest is left for the client to ask for again, past the last one kept.
template <typename Entity, typename EncodedSizeOf>
QList<Entity> takeWithinAnswerSize(const QList<Entity>& entities, EncodedSizeOf encodedSizeOf)
{
    AnswerSizeBudget budget;
    QList<Entity> kept;
    for (const Entity& entity : entities) {
        if (!budget.trySpend(encodedSizeOf(entity))) {
            break;
        }
        kept.append(entity);
    }
    return kept;
}

/// One byte array per id, taken in ascending id order for as long as the entries (the id and its
/// bytes) fit one answer and mayTake(id) allows the next. valueOf is asked only for the ids it
/// reaches, so the work stays within the answer too.
template <typename ValueOf, typename MayTake>
QMap<qint64, QByteArray> idToBytesWithinAnswerSize(
    const FlatSet<qint64>& ids, ValueOf valueOf, MayTake mayTake)
{
    AnswerSizeBudget budget;
    QMap<qint64, QByteArray> kept;
    for (const qint64 id : ids.list()) {
        if (!mayTake(id)) {
            break;
        }
        QByteArray value = valueOf(id);
        if (!budget.trySpend(EncodedSize::Int64 + EncodedSize::byteArray(value.size()))) {
            break;
        }
        kept.insert(kept.cend(), id, std::move(value));
    }
    return kept;
}

template <typename ValueOf>
QMap<qint64, QByteArray> idToBytesWithinAnswerSize(const FlatSet<qint64>& ids, ValueOf valueOf)
{
    return idToBytesWithinAnswerSize(ids, std::move(valueOf), [](qint64) { return true; });
}

/// The rooms whose summary checksums (20 bytes each) fit one answer, in ascending id order: known
/// before any is computed, so that no room beyond them is read.
QList<qint64> roomIdsWithinChecksumAnswer(const FlatSet<qint64>& roomIds);
/// The checksums as the answer carries them: one for each of the rooms, in their order.
QMap<qint64, QByteArray> checksumsInRoomOrder(
    const QList<qint64>& roomIds, const QHash<qint64, QByteArray>& checksums);

/// A map longer than AnswerSizeLimits::MaxIdToLastModifiedEntries is cut to its lowest entries
/// and the range narrowed to end at the last of them, so that the client reconciles only what
/// the answer covers and asks again from there.
void cropToAnswerSize(EntityIdToLastModifiedMap* map, EntityIdRange* range);

/// How an id-to-last-modified map is asked for: the most entries to take from the range's start,
/// and what gets them, handed over.
using IdMapSource
    = std::function<void(qint64 limit, std::function<void(EntityIdToLastModifiedMap map)> ready)>;
/// Asks `source` for one entry more than one answer holds, which tells the crop that the range
/// goes on, and gives `done` the map and the range cropped as cropToAnswerSize() does.
void idMapWithinAnswer(const EntityIdRange& range, IdMapSource source,
    std::function<void(const EntityIdToLastModifiedMap& map, const EntityIdRange& range)> done);

/// The page size a page list of entityCount entities is cut with: the requested one, raised only
/// as far as needed for the pages to fit one answer (AnswerSizeLimits::MaxPages).
qint64 pageSizeWithinAnswer(qint32 requestedPageSize, qint64 entityCount);

/// How a page list is asked for: the page size, and what gets the pages and their entity count.
using PageListSource = std::function<void(
    qint64 pageSize, std::function<void(const EntityPageList& pages, qint64 entityCount)> ready)>;
/// Asks `source` for the page list with the requested page size and, once the entity count shows
/// that its pages would not fit one answer, again with the size pageSizeWithinAnswer() gives;
/// `done` gets the pages that fit.
void pageListWithinAnswer(qint32 requestedPageSize, PageListSource source,
    std::function<void(const EntityPageList& pages)> done);

} // namespace network_message_processor_impl
