#pragma once

#include "model/users_rooms/src/EntityPageList.h"
#include "serialization/src/FlatSet.h"

#include <QMap>
#include <QString>

class EntityIdRange;
class QCryptographicHash;

/// Entity ids mapped to their last-modified times (UTC milliseconds), in ascending id order.
class EntityIdToLastModifiedMap : public QMap<qint64, qint64>
{
public:
    EntityIdToLastModifiedMap() = default;
    EntityIdToLastModifiedMap(const QMap<qint64, qint64>& map);

    /// The entries whose ids lie within the range, both bounds included.
    EntityIdToLastModifiedMap submap(const EntityIdRange& range) const;
    /// The greatest ids above `afterId`, at most `maxCount` (no limit when negative).
    FlatSet<qint64> latestEntityIds(qint64 afterId, qint64 maxCount) const;
    FlatSet<qint64> entityIds() const;
    /// Pages of `pageSize` entries (at least one each) with the SHA-1 digest of their entries.
    EntityPageList paginate(qint64 pageSize) const;
    /// Adds one entry to a page's digest, in the fixed form clients compute from their copy.
    static void addToPageDigest(
        QCryptographicHash* digest, qint64 id, qint64 lastModifiedUtcMillis);
    QString toString() const;
};
