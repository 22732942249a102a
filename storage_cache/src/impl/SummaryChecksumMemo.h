#pragma once

#include "model/users_rooms/src/EntityIdToLastModifiedMap.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QtGlobal>

#include <utility>

namespace storage_cache_impl {

/// The summary checksums of rooms by page size, computed on a miss from the owner's
/// id-to-last-modified map of the room (served from memory, so no storage query is made here)
/// and dropped for a whole room whenever one of its entities changes. Traffic in one room leaves
/// the checksums of the others alone. Main thread only.
template <typename Entity> class SummaryChecksumMemo
{
public:
    /// A room's checksums by page size, the most recently used first.
    using PageSizeChecksums = QList<std::pair<qint64, QByteArray>>;
    using RoomIdToPageSizeToChecksumMap = QHash<qint64, PageSizeChecksums>;

    // A client asks with one page size (10 unless it names one), so 8 serve several clients of a
    // room at once, while a peer that asks with ever new sizes cannot grow the room's entry.
    static constexpr qsizetype kMaxPageSizesPerRoom = 8;

    /// The key that stands for a page size: every size of 1 or less cuts a room into pages of one
    /// entity, so they all share the entry of 1. Larger sizes keep entries of their own even
    /// beyond the room's entity count: those part again as soon as the room grows past them, and
    /// the key must be known without building the room's map.
    static qint64 pageSizeKey(qint64 pageSize) { return qMax<qint64>(pageSize, 1); }

    SummaryChecksumMemo(const SummaryChecksumMemo&) = delete;
    SummaryChecksumMemo& operator=(const SummaryChecksumMemo&) = delete;
    virtual ~SummaryChecksumMemo() = default;

    void clear() { m_roomIdToPageSizeToChecksumMap.clear(); }
    /// The number of rooms with an entry, also those whose entry holds no page size yet.
    qint64 size() const { return m_roomIdToPageSizeToChecksumMap.size(); }
    /// The page sizes that the room keeps, the most recently used first.
    QList<qint64> pageSizes(qint64 roomId) const
    {
        QList<qint64> result;
        for (const auto& [pageSize, checksum] : m_roomIdToPageSizeToChecksumMap.value(roomId))
            result.append(pageSize);
        return result;
    }

protected:
    SummaryChecksumMemo() = default;

    /// The owner's whole id-to-last-modified map of the room.
    virtual EntityIdToLastModifiedMap idToLastModifiedMap(qint64 roomId) = 0;

    /// The raw 20-byte SHA-1 over the page digests of the room's entities; a page size below 1
    /// gives one entity per page.
    QByteArray checksum(qint64 roomId, qint64 pageSize)
    {
        const qint64 key = pageSizeKey(pageSize);
        PageSizeChecksums& pageSizeChecksums = m_roomIdToPageSizeToChecksumMap[roomId];
        for (qsizetype i = 0; i < pageSizeChecksums.size(); ++i) {
            if (pageSizeChecksums.at(i).first == key) {
                pageSizeChecksums.move(i, 0);
                return pageSizeChecksums.constFirst().second;
            }
        }
        const QByteArray computed = idToLastModifiedMap(roomId).paginate(key).calculateChecksum();
        // No reference into the memo is held across the call to the owner.
        remember(&m_roomIdToPageSizeToChecksumMap[roomId], key, computed);
        return computed;
    }

    /// Makes the page size the most recently used one of the room, replacing what it held for the
    /// same key and forgetting the least recently used one beyond the bound.
    static void remember(
        PageSizeChecksums* pageSizeChecksums, qint64 pageSize, const QByteArray& checksum)
    {
        const qint64 key = pageSizeKey(pageSize);
        pageSizeChecksums->removeIf([key](const auto& entry) { return entry.first == key; });
        pageSizeChecksums->prepend({ key, checksum });
        if (pageSizeChecksums->size() > kMaxPageSizesPerRoom)
            pageSizeChecksums->removeLast();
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
