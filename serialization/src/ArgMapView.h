#pragma once

#include "serialization/src/ArgList.h"

#include <QByteArray>
#include <QList>
#include <QVarLengthArray>

/// A read-only look at the byte form of an ArgMap that allocates nothing per key: parse() checks
/// the bytes exactly as ArgMap::fromByteArray() does, and the getters answer as ArgMap's do (the
/// last of duplicate keys wins; a missing or mistyped key gives the default). The view refers to
/// the bytes it parsed, which must outlive it unchanged. For maps decoded on every message.
class ArgMapView
{
public:
    ArgMapView() = default;
    ArgMapView(const ArgMapView&) = delete;
    ArgMapView& operator=(const ArgMapView&) = delete;

    /// False on bytes that are no encoded map, and then the view holds no key.
    bool parse(const QByteArray& bytes);

    qint8 getInt8(qint16 key, qint8 defaultValue) const
    {
        return getOrDefault(key, defaultValue, &ArgList::getInt8);
    }
    qint64 getInt64(qint16 key, qint64 defaultValue) const
    {
        return getOrDefault(key, defaultValue, &ArgList::getInt64);
    }
    /// A copy of its own, which outlives the view.
    QByteArray getByteArray(qint16 key, const QByteArray& defaultValue) const
    {
        return getOrDefault(key, defaultValue, &ArgList::getByteArray);
    }
    QList<qint64> getInt64List(qint16 key, const QList<qint64>& defaultValue) const
    {
        return getOrDefault(key, defaultValue, &ArgList::getInt64List);
    }

private:
    template <typename T> using Getter = bool (ArgList::*)(qint64, T*) const;

    template <typename T> T getOrDefault(qint16 key, const T& defaultValue, Getter<T> getter) const
    {
        const ArgList* value = find(key);
        T result {};
        return value && (value->*getter)(0, &result) ? result : defaultValue;
    }

    const ArgList* find(qint16 key) const;

    struct Entry
    {
        qint16 key;
        ArgList value;
    };
    /// The order of m_entries, for std::lower_bound.
    static bool isKeyBelow(const Entry& entry, qint16 key) { return entry.key < key; }

    // In ascending key order, each key once; every value's bytes lie inside the parsed bytes.
    // Inline for the dozen keys that a map written per message holds.
    QVarLengthArray<Entry, 12> m_entries;
};
