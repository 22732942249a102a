#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QtGlobal>

#include <utility>

namespace storage_cache_impl {

/// The byte forms of the snapshot's hash-based blobs, as argument lists without header or count.
/// Flat form: per entry an Int64 key, then a ByteArray value. Nested form: per outer entry an
/// Int64 key, then a ByteArray holding the inner hash in the flat form. Entries are written in
/// no defined order, and readers accept any order; a later entry with a key already read
/// replaces the earlier one. A reader that fails logs the reader's error text critically and
/// leaves the target hash untouched.
class StorageCacheUtil
{
public:
    /// The entries of the flat form in the order in which they stand, for a writer that gives the
    /// order a meaning of its own.
    using Entries = QList<std::pair<qint64, QByteArray>>;

    StorageCacheUtil() = delete;

    static QByteArray toByteArray(const QHash<qint64, QByteArray>& hash);
    static QByteArray toByteArray(const QHash<qint64, QHash<qint64, QByteArray>>& hash);
    static bool fromByteArray(const QByteArray& bytes, QHash<qint64, QByteArray>* out);
    static bool fromByteArray(
        const QByteArray& bytes, QHash<qint64, QHash<qint64, QByteArray>>* out);
    /// The flat form in the entries' own order.
    static QByteArray entriesToByteArray(const Entries& entries);
    /// Every entry of the flat form in the order read, a repeated key included.
    static bool entriesFromByteArray(const QByteArray& bytes, Entries* out);
};

} // namespace storage_cache_impl
