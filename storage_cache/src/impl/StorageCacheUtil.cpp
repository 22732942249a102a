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
        list.appendByteArray(toByteArray(it.value()));
    }
    return list.data();
}

bool StorageCacheUtil::fromByteArray(const QByteArray& bytes, QHash<qint64, QByteArray>* out)
{
    ArgReader reader(bytes);
    QHash<qint64, QByteArray> hash;
    while (reader.hasNext()) {
        const qint64 key = reader.nextInt64();
        const QByteArray value = reader.nextByteArray();
        if (reader.hasError()) {
            break;
        }
        hash.insert(key, value);
    }
    if (reader.hasError()) {
        qCritical() << reader.errorText();
        return false;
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
        if (reader.hasError()) {
            break;
        }
        QHash<qint64, QByteArray> inner;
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

} // namespace storage_cache_impl
