/*
 * Selects, lists and digests the entries of an ordered id-to-time map. The methods rely on the
 * ascending key order of QMap: submap and latestEntityIds stop at a key bound, and paginate cuts
 * consecutive runs whose digests depend on that order.
 */
#include "model/users_rooms/src/EntityIdToLastModifiedMap.h"

#include "model/users_rooms/src/EntityIdRange.h"

#include <QCryptographicHash>
#include <QStringList>
#include <QtEndian>

EntityIdToLastModifiedMap::EntityIdToLastModifiedMap(const QMap<qint64, qint64>& map)
    : QMap<qint64, qint64>(map)
{ }

EntityIdToLastModifiedMap EntityIdToLastModifiedMap::submap(const EntityIdRange& range) const
{
    EntityIdToLastModifiedMap result;
    // An inverted range must leave here. With ids 1, 5, 9 and the range 8..2, the loop would start
    // at 9 while its end is 5, and so run past the map.
    if (range.minEntityId() > range.maxEntityId())
        return result;
    const auto end = upperBound(range.maxEntityId());
    // Keys arrive in ascending order, so cend() is the right insertion hint and spares a search
    // per entry.
    for (auto it = lowerBound(range.minEntityId()); it != end; ++it)
        result.insert(result.cend(), it.key(), it.value());
    return result;
}

FlatSet<qint64> EntityIdToLastModifiedMap::latestEntityIds(qint64 afterId, qint64 maxCount) const
{
    QList<qint64> ids;
    // Zero needs its own exit because the loop below treats only a positive maxCount as a limit.
    if (maxCount == 0 || isEmpty())
        return FlatSet<qint64>();
    auto it = cend();
    // Walks down from the greatest id and prepends, so the list ends up ascending. Ids 1, 4, 7, 9
    // with afterId 1 and maxCount 2 give 7, 9.
    while (it != cbegin()) {
        --it;
        if (it.key() <= afterId)
            break;
        ids.prepend(it.key());
        if (maxCount > 0 && ids.size() >= maxCount)
            break;
    }
    return FlatSet<qint64>(ids);
}

FlatSet<qint64> EntityIdToLastModifiedMap::entityIds() const { return FlatSet<qint64>(keys()); }

EntityPageList EntityIdToLastModifiedMap::paginate(qint64 pageSize) const
{
    EntityPageList result;
    auto it = cbegin();
    while (it != cend()) {
        QCryptographicHash hash(QCryptographicHash::Sha1);
        const qint64 minEntityId = it.key();
        qint64 maxEntityId = minEntityId;
        qint64 taken = 0;
        // The body runs before the size test, so each page takes an entry and the outer loop
        // advances even for a pageSize of zero or less. Five entries with pageSize 2 give pages of
        // 2, 2 and 1.
        do {
            addToPageDigest(&hash, it.key(), it.value());
            maxEntityId = it.key();
            ++taken;
            ++it;
        } while (it != cend() && taken < pageSize);
        result.append(EntityPage(minEntityId, maxEntityId, hash.result()));
    }
    return result;
}

void EntityIdToLastModifiedMap::addToPageDigest(
    QCryptographicHash* digest, qint64 id, qint64 lastModifiedUtcMillis)
{
    // The 16 bytes per entry are fixed: clients compute the same digests from their copy.
    uchar entry[16];
    // The byte order is set explicitly so that the digest does not depend on the host's own.
    qToLittleEndian<qint64>(id, entry);
    qToLittleEndian<qint64>(lastModifiedUtcMillis, entry + 8);
    digest->addData(QByteArrayView(reinterpret_cast<const char*>(entry), sizeof(entry)));
}

QString EntityIdToLastModifiedMap::toString() const
{
    QStringList texts;
    texts.reserve(size());
    for (auto it = cbegin(); it != cend(); ++it)
        texts.append(QString::number(it.key()) + QLatin1Char(':') + QString::number(it.value()));
    return QStringLiteral("EntityIdToLastModifiedMap[") + texts.join(QStringLiteral(", "))
        + QLatin1Char(']');
}
