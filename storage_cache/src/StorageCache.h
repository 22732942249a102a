#pragma once

#include "storage/src/Storage.h"

#include <QString>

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
    static StorageCache* createImpl(Storage* storage, QObject* parent);
};
