#pragma once

#include "model/src/EntityIdToLastModifiedMap.h"

#include <QByteArray>
#include <QHash>
#include <QtGlobal>

namespace storage_cache_impl {

/// The summary checksums of rooms by page size, computed on a miss from the owner's
/// id-to-last-modified map of the room (served from memory, so no storage query is made here)
/// and dropped for a whole room whenever one of its entities changes. Traffic in one room leaves
/// the checksums of the others alone. Main thread only.
template <typename Entity> class SummaryChecksumMemo
{
public:
    using RoomIdToPageSizeToChecksumMap = QHash<qint64, QHash<qint64, QByteArray>>;

    SummaryChecksumMemo(const SummaryChecksumMemo&) = delete;
    SummaryChecksumMemo& operator=(const SummaryChecksumMemo&) = delete;
    virtual ~SummaryChecksumMemo() = default;

    void clear() { m_roomIdToPageSizeToChecksumMap.clear(); }
    /// The number of rooms with an entry, also those whose entry holds no page size yet.
    qint64 size() const { return m_roomIdToPageSizeToChecksumMap.size(); }

protected:
    SummaryChecksumMemo() = default;

    /// The owner's whole id-to-last-modified map of the room.
    virtual EntityIdToLastModifiedMap idToLastModifiedMap(qint64 roomId) = 0;

    /// The raw 20-byte SHA-1 over the page digests of the room's entities; a page size below 1
    /// gives one entity per page.
    QByteArray checksum(qint64 roomId, qint64 pageSize)
    {
        QHash<qint64, QByteArray>& pageSizeToChecksum = m_roomIdToPageSizeToChecksumMap[roomId];
        const auto it = pageSizeToChecksum.constFind(pageSize);
        if (it != pageSizeToChecksum.constEnd())
            return it.value();
        const QByteArray computed
            = idToLastModifiedMap(roomId).paginate(pageSize).calculateChecksum();
        // No reference into the memo is held across the call to the owner.
        m_roomIdToPageSizeToChecksumMap[roomId].insert(pageSize, computed);
        return computed;
    }

    void onInserted(const Entity& entity)
    {
        m_roomIdToPageSizeToChecksumMap.remove(entity.roomId());
    }
    void onDeleted(const Entity& entity)
    {
        m_roomIdToPageSizeToChecksumMap.remove(entity.roomId());
    }
    /// Both rooms, for an entity that moved.
    void onUpdated(const Entity& newEntity, const Entity& oldEntity)
    {
        m_roomIdToPageSizeToChecksumMap.remove(newEntity.roomId());
        m_roomIdToPageSizeToChecksumMap.remove(oldEntity.roomId());
    }

    RoomIdToPageSizeToChecksumMap m_roomIdToPageSizeToChecksumMap;
};

} // namespace storage_cache_impl
