/*
 * Passes the parent object on to the `Storage` base class.
 */
#include "storage_cache/src/StorageCache.h"

StorageCache::StorageCache(QObject* parent)
    : Storage(parent)
{ }
