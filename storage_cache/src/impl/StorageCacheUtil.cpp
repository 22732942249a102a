/*
 * Turns hashes keyed by Int64 into byte arrays and back for the cache snapshot. The nested form is
 * built from the flat one, and the flat hash reader from the ordered entry reader. Each reader
 * fills a local container and swaps it into the target only after the whole input was read.
 */
#include "storage_cache/src/impl/StorageCacheUtil.h"

#include "serialization/src/ArgList.h"
#include "serialization/src/ArgReader.h"

#include <QDebug>

namespace storage_cache_impl {

QByteArray StorageCacheUtil::toByteArray(const QHash<qint64, QByteArray>& hash)
{
    ArgList list;
    for (auto it = hash.cbegin(); it != hash.cend(); ++it) {
        list.appendInt64(it.key());
        list.appendByteArray(it.value());
    }
    return list.data();
}

QByteArray StorageCacheUtil::toByteArray(const QHash<qint64, QHash<qint64, QByteArray>>& hash)
{
    ArgList list;
    for (auto it = hash.cbegin(); it != hash.cend(); ++it) {
        list.appendInt64(it.key());
        // The value's type selects the flat overload, so each inner hash becomes one ByteArray
        // argument.
        list.appendByteArray(toByteArray(it.value()));
    }
    return list.data();
}

bool StorageCacheUtil::fromByteArray(const QByteArray& bytes, QHash<qint64, QByteArray>* out)
{
    Entries entries;
    if (!entriesFromByteArray(bytes, &entries)) {
        return false;
    }
    QHash<qint64, QByteArray> hash;
    for (const auto& [key, value] : entries) {
        // Of the entries (7, "a") and (7, "b"), read in that order, 7 keeps "b".
        hash.insert(key, value);
    }
    out->swap(hash);
    return true;
}

bool StorageCacheUtil::fromByteArray(
    const QByteArray& bytes, QHash<qint64, QHash<qint64, QByteArray>>* out)
{
    ArgReader reader(bytes);
    QHash<qint64, QHash<qint64, QByteArray>> hash;
    while (reader.hasNext()) {
        const qint64 key = reader.nextInt64();
        const QByteArray innerBytes = reader.nextByteArray();
        // Leaves the loop before a half-read entry is stored; the error is logged once, below.
        if (reader.hasError()) {
            break;
        }
        QHash<qint64, QByteArray> inner;
        // The inner call has already logged its error. One bad inner hash rejects the whole input.
        if (!fromByteArray(innerBytes, &inner)) {
            return false;
        }
        hash.insert(key, inner);
    }
    if (reader.hasError()) {
        qCritical() << reader.errorText();
        return false;
    }
    out->swap(hash);
    return true;
}

QByteArray StorageCacheUtil::entriesToByteArray(const Entries& entries)
{
    ArgList list;
    for (const auto& [key, value] : entries) {
        list.appendInt64(key);
        list.appendByteArray(value);
    }
    return list.data();
}

bool StorageCacheUtil::entriesFromByteArray(const QByteArray& bytes, Entries* out)
{
    ArgReader reader(bytes);
    Entries entries;
    while (reader.hasNext()) {
        const qint64 key = reader.nextInt64();
        const QByteArray value = reader.nextByteArray();
        if (reader.hasError()) {
            break;
        }
        // Appending keeps order and repeated keys, which a hash would lose.
        entries.append({ key, value });
    }
    if (reader.hasError()) {
        qCritical() << reader.errorText();
        return false;
    }
    out->swap(entries);
    return true;
}

} // namespace storage_cache_impl
