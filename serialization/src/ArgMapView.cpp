/*
 * Parses an encoded map into sorted entries that point into the caller's bytes, then answers
 * lookups by binary search; parse() must succeed before find() can return anything.
 */
#include "serialization/src/ArgMapView.h"

#include <algorithm>

bool ArgMapView::parse(const QByteArray& bytes)
{
    // Entries from an earlier parse() refer to other bytes, so they go first, even if this parse
    // fails.
    m_entries.clear();
    ArgList pairs;
    if (!ArgList::fromByteArray(bytes, &pairs) || pairs.size() % 2 != 0) {
        return false;
    }
    for (qint64 i = 0; i < pairs.size(); i += 2) {
        qint16 key = 0;
        QByteArrayView valueBytes;
        ArgList value;
        // The value is checked as ArgMap::fromByteArray() checks its copy, but parsed where it
        // lies: the list over it shares the caller's bytes.
        if (!pairs.getInt16(i, &key) || !pairs.getByteArrayView(i + 1, &valueBytes)
            || !ArgList::fromByteArray(
                QByteArray::fromRawData(valueBytes.data(), valueBytes.size()), &value)
            || value.size() != 1) {
            // Drops the pairs already accepted before the bad one.
            m_entries.clear();
            return false;
        }
        const auto it = std::lower_bound(m_entries.begin(), m_entries.end(), key, isKeyBelow);
        if (it != m_entries.end() && it->key == key) {
            it->value = std::move(value);
        } else {
            m_entries.insert(it, Entry { key, std::move(value) });
        }
    }
    return true;
}

// The result points into m_entries and is valid until the next parse().
const ArgList* ArgMapView::find(qint16 key) const
{
    const auto it = std::lower_bound(m_entries.cbegin(), m_entries.cend(), key, isKeyBelow);
    return it != m_entries.cend() && it->key == key ? &it->value : nullptr;
}
