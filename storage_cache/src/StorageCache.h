#pragma once

#include "storage/src/Storage.h"

#include <QString>
#include <QtGlobal>

/// The bound of one derived cache of the caching layer: at most this many entries (rooms, for
/// the per-room indexes) and, by the cache's own estimate of what they hold, at most this many
/// bytes. The least recently used entries go first.
struct StorageCacheBound
{
    qint64 maxEntries = 20'000;
    qint64 maxBytes = 32 * 1024 * 1024;
};

/// The bounds of the per-room indexes and charts, each cache bounded on its own: the memory they
/// take stays within these whatever the history holds, and so does the snapshot saved of them.
/// The defaults keep every cache within 32 MiB; a room too large for its cache's byte bound
/// stays alone in it until another room is used.
struct StorageCacheBounds
{
    StorageCacheBound idToLastModifiedMaps;
    StorageCacheBound summaryChecksums;
    StorageCacheBound discussionCharts;
    StorageCacheBound roomAuthors;
    StorageCacheBound issueCharts { 1'000, 16 * 1024 * 1024 };
};

/// The caching layer over the storage: a `Storage` whose data-access objects answer reads from
/// memory where they can and write every change through to the wrapped storage first. The
/// engine sees the storage only through this type. Main thread only; whatever the wrapped
/// storage raises (DataLayerException) passes through unchanged.
class StorageCache : public Storage
{
public:
    explicit StorageCache(QObject* parent);

    /// The diagnostic text of the whole cached state.
    virtual QString toString() const = 0;

    /// Builds the caching layer over `storage`, which it takes over as its own child and owns
    /// from then on, and restores the snapshot of its derived state if one was saved. The result
    /// belongs to `parent` (or to the caller when there is none).
    static StorageCache* createImpl(
        Storage* storage, QObject* parent, const StorageCacheBounds& bounds = {});
};
