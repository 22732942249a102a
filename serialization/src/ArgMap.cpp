/*
 * Typed storage for values under 16-bit keys, with conversion to and from bytes and to text. Each
 * typed insert encodes its value into a fresh ArgList and hands that to insertElement(), which
 * alone decides where it goes in the sorted m_entries. Each typed getter here looks the key up
 * through find() and lets the matching ArgList getter read element 0, falling back to the caller's
 * default. Decoding rebuilds the entries through insertElement() too, so order and uniqueness hold
 * whatever order the bytes came in.
 */
#include "serialization/src/ArgMap.h"

#include <algorithm>

// The ArgList getter passed along selects the kind. Its bool result, not the value read, decides
// between the stored value and the default, so a stored false is returned even when the default is
// true.
bool ArgMap::getBool(qint16 key, bool defaultValue) const
{
    return getOrDefault(key, defaultValue, &ArgList::getBool);
}

// insertValue() has one overload for appenders taking their argument by value and one for those
// taking a const reference; the ArgList appender must match one of them for this to compile.
void ArgMap::insertBool(qint16 key, bool value) { insertValue(key, value, &ArgList::appendBool); }

qint8 ArgMap::getInt8(qint16 key, qint8 defaultValue) const
{
    return getOrDefault(key, defaultValue, &ArgList::getInt8);
}

void ArgMap::insertInt8(qint16 key, qint8 value) { insertValue(key, value, &ArgList::appendInt8); }

quint8 ArgMap::getUInt8(qint16 key, quint8 defaultValue) const
{
    return getOrDefault(key, defaultValue, &ArgList::getUInt8);
}

void ArgMap::insertUInt8(qint16 key, quint8 value)
{
    insertValue(key, value, &ArgList::appendUInt8);
}

qint16 ArgMap::getInt16(qint16 key, qint16 defaultValue) const
{
    return getOrDefault(key, defaultValue, &ArgList::getInt16);
}

void ArgMap::insertInt16(qint16 key, qint16 value)
{
    insertValue(key, value, &ArgList::appendInt16);
}

// A stored value equal to the default looks the same as a missing key here. Callers that must tell
// them apart need the form with an out-pointer.
quint16 ArgMap::getUInt16(qint16 key, quint16 defaultValue) const
{
    return getOrDefault(key, defaultValue, &ArgList::getUInt16);
}

void ArgMap::insertUInt16(qint16 key, quint16 value)
{
    insertValue(key, value, &ArgList::appendUInt16);
}

qint32 ArgMap::getInt32(qint16 key, qint32 defaultValue) const
{
    return getOrDefault(key, defaultValue, &ArgList::getInt32);
}

void ArgMap::insertInt32(qint16 key, qint32 value)
{
    insertValue(key, value, &ArgList::appendInt32);
}

quint32 ArgMap::getUInt32(qint16 key, quint32 defaultValue) const
{
    return getOrDefault(key, defaultValue, &ArgList::getUInt32);
}

void ArgMap::insertUInt32(qint16 key, quint32 value)
{
    insertValue(key, value, &ArgList::appendUInt32);
}

// The kind has to match exactly, even where the number would fit: after insertInt32(7, 5),
// getInt64(7, -1) gives -1.
qint64 ArgMap::getInt64(qint16 key, qint64 defaultValue) const
{
    return getOrDefault(key, defaultValue, &ArgList::getInt64);
}

void ArgMap::insertInt64(qint16 key, qint64 value)
{
    insertValue(key, value, &ArgList::appendInt64);
}

quint64 ArgMap::getUInt64(qint16 key, quint64 defaultValue) const
{
    return getOrDefault(key, defaultValue, &ArgList::getUInt64);
}

void ArgMap::insertUInt64(qint16 key, quint64 value)
{
    insertValue(key, value, &ArgList::appendUInt64);
}

float ArgMap::getFloat(qint16 key, float defaultValue) const
{
    return getOrDefault(key, defaultValue, &ArgList::getFloat);
}

void ArgMap::insertFloat(qint16 key, float value)
{
    insertValue(key, value, &ArgList::appendFloat);
}

double ArgMap::getDouble(qint16 key, double defaultValue) const
{
    return getOrDefault(key, defaultValue, &ArgList::getDouble);
}

void ArgMap::insertDouble(qint16 key, double value)
{
    insertValue(key, value, &ArgList::appendDouble);
}

// As with the scalars, the default stands in for a missing or mistyped key, not for an empty list:
// a list that was stored empty comes back empty.
QList<qint8> ArgMap::getInt8List(qint16 key, const QList<qint8>& defaultValue) const
{
    return getOrDefault(key, defaultValue, &ArgList::getInt8List);
}

void ArgMap::insertInt8List(qint16 key, const QList<qint8>& value)
{
    insertValue(key, value, &ArgList::appendInt8List);
}

QList<quint8> ArgMap::getUInt8List(qint16 key, const QList<quint8>& defaultValue) const
{
    return getOrDefault(key, defaultValue, &ArgList::getUInt8List);
}

void ArgMap::insertUInt8List(qint16 key, const QList<quint8>& value)
{
    insertValue(key, value, &ArgList::appendUInt8List);
}

QList<qint16> ArgMap::getInt16List(qint16 key, const QList<qint16>& defaultValue) const
{
    return getOrDefault(key, defaultValue, &ArgList::getInt16List);
}

void ArgMap::insertInt16List(qint16 key, const QList<qint16>& value)
{
    insertValue(key, value, &ArgList::appendInt16List);
}

QList<quint16> ArgMap::getUInt16List(qint16 key, const QList<quint16>& defaultValue) const
{
    return getOrDefault(key, defaultValue, &ArgList::getUInt16List);
}

void ArgMap::insertUInt16List(qint16 key, const QList<quint16>& value)
{
    insertValue(key, value, &ArgList::appendUInt16List);
}

QList<qint32> ArgMap::getInt32List(qint16 key, const QList<qint32>& defaultValue) const
{
    return getOrDefault(key, defaultValue, &ArgList::getInt32List);
}

void ArgMap::insertInt32List(qint16 key, const QList<qint32>& value)
{
    insertValue(key, value, &ArgList::appendInt32List);
}

QList<quint32> ArgMap::getUInt32List(qint16 key, const QList<quint32>& defaultValue) const
{
    return getOrDefault(key, defaultValue, &ArgList::getUInt32List);
}

void ArgMap::insertUInt32List(qint16 key, const QList<quint32>& value)
{
    insertValue(key, value, &ArgList::appendUInt32List);
}

QList<qint64> ArgMap::getInt64List(qint16 key, const QList<qint64>& defaultValue) const
{
    return getOrDefault(key, defaultValue, &ArgList::getInt64List);
}

void ArgMap::insertInt64List(qint16 key, const QList<qint64>& value)
{
    insertValue(key, value, &ArgList::appendInt64List);
}

QList<quint64> ArgMap::getUInt64List(qint16 key, const QList<quint64>& defaultValue) const
{
    return getOrDefault(key, defaultValue, &ArgList::getUInt64List);
}

void ArgMap::insertUInt64List(qint16 key, const QList<quint64>& value)
{
    insertValue(key, value, &ArgList::appendUInt64List);
}

QList<float> ArgMap::getFloatList(qint16 key, const QList<float>& defaultValue) const
{
    return getOrDefault(key, defaultValue, &ArgList::getFloatList);
}

void ArgMap::insertFloatList(qint16 key, const QList<float>& value)
{
    insertValue(key, value, &ArgList::appendFloatList);
}

QList<double> ArgMap::getDoubleList(qint16 key, const QList<double>& defaultValue) const
{
    return getOrDefault(key, defaultValue, &ArgList::getDoubleList);
}

void ArgMap::insertDoubleList(qint16 key, const QList<double>& value)
{
    insertValue(key, value, &ArgList::appendDoubleList);
}

ArgList ArgMap::getArgList(qint16 key, const ArgList& defaultValue) const
{
    return getOrDefault(key, defaultValue, &ArgList::getArgList);
}

// The whole list has to go in as one nested element. Appending its items one by one would break
// the rule of one element per value, which fromByteArray() checks.
void ArgMap::insertArgList(qint16 key, const ArgList& value)
{
    insertValue(key, value, &ArgList::appendArgList);
}

QByteArray ArgMap::getByteArray(qint16 key, const QByteArray& defaultValue) const
{
    return getOrDefault(key, defaultValue, &ArgList::getByteArray);
}

// In the byte form such a value is wrapped twice: once as its own element, and again in the
// ByteArray that toByteArray() puts around every value.
void ArgMap::insertByteArray(qint16 key, const QByteArray& value)
{
    insertValue(key, value, &ArgList::appendByteArray);
}

QString ArgMap::getString(qint16 key, const QString& defaultValue) const
{
    return getOrDefault(key, defaultValue, &ArgList::getString);
}

void ArgMap::insertString(qint16 key, const QString& value)
{
    insertValue(key, value, &ArgList::appendString);
}

QStringList ArgMap::getStringList(qint16 key, const QStringList& defaultValue) const
{
    return getOrDefault(key, defaultValue, &ArgList::getStringList);
}

void ArgMap::insertStringList(qint16 key, const QStringList& value)
{
    insertValue(key, value, &ArgList::appendStringList);
}

QPoint ArgMap::getPoint(qint16 key, const QPoint& defaultValue) const
{
    return getOrDefault(key, defaultValue, &ArgList::getPoint);
}

void ArgMap::insertPoint(qint16 key, const QPoint& value)
{
    insertValue(key, value, &ArgList::appendPoint);
}

// The value-initialized QSize inside getOrDefault(), which is -1 by -1, never leaks out for a
// missing key; the caller's default is returned instead.
QSize ArgMap::getSize(qint16 key, const QSize& defaultValue) const
{
    return getOrDefault(key, defaultValue, &ArgList::getSize);
}

void ArgMap::insertSize(qint16 key, const QSize& value)
{
    insertValue(key, value, &ArgList::appendSize);
}

QRect ArgMap::getRect(qint16 key, const QRect& defaultValue) const
{
    return getOrDefault(key, defaultValue, &ArgList::getRect);
}

void ArgMap::insertRect(qint16 key, const QRect& value)
{
    insertValue(key, value, &ArgList::appendRect);
}

// The pointer leads into m_entries, so it holds only until the map next changes. With keys 2, 5
// and 9, a search for 6 stops at 9 and gives null because the keys differ; a search for 10 stops
// at the end, which must be tested before the entry is read.
const ArgMap::Entry* ArgMap::find(qint16 key) const
{
    const auto it = std::lower_bound(m_entries.cbegin(), m_entries.cend(), key,
        [](const Entry& entry, qint16 wanted) { return entry.key < wanted; });
    return it != m_entries.cend() && it->key == key ? &*it : nullptr;
}

void ArgMap::insertElement(qint16 key, ArgList&& element)
{
    // Keys arriving in ascending order, as toByteArray() writes them, are appended without a
    // search. The empty test has to come first, since constLast() needs an element.
    if (m_entries.isEmpty() || m_entries.constLast().key < key) {
        m_entries.append(Entry { key, std::move(element) });
        return;
    }
    // The non-const begin() and end() detach a list still shared with a copy of this map, so the
    // change below does not show up in that copy.
    const auto it = std::lower_bound(m_entries.begin(), m_entries.end(), key,
        [](const Entry& entry, qint16 wanted) { return entry.key < wanted; });
    if (it != m_entries.end() && it->key == key) {
        it->value = std::move(element);
        return;
    }
    // The iterator stands at the first greater key, so inserting before it keeps the order: 5
    // added to 2 and 9 lands before 9.
    m_entries.insert(it, Entry { key, std::move(element) });
}

// Entries are written in key order, so the order of insertion does not affect the bytes. Three
// entries become six elements, with keys at even indexes and values at odd ones.
QByteArray ArgMap::toByteArray() const
{
    ArgList pairs;
    for (const Entry& entry : m_entries) {
        pairs.appendInt16(entry.key);
        // The value's bytes are already encoded with their kind, so they are wrapped as they are
        // and no switch over kinds is needed.
        pairs.appendByteArray(entry.value.data());
    }
    return pairs.data();
}

bool ArgMap::fromByteArray(const QByteArray& bytes, ArgMap* map)
{
    ArgList pairs;
    // An odd count would leave a last key without its value.
    if (!ArgList::fromByteArray(bytes, &pairs) || pairs.size() % 2 != 0) {
        return false;
    }
    // Pairs are collected in a local map, so that a bad pair found late can still return without
    // *map having been touched.
    ArgMap result;
    result.m_entries.reserve(pairs.size() / 2);
    for (qint64 i = 0; i < pairs.size(); i += 2) {
        qint16 key = 0;
        QByteArray valueBytes;
        ArgList value;
        // The checks run left to right, each relying on the one before: the value bytes are parsed
        // only once they have been read. Exactly one element is required because the getters look
        // only at index 0.
        if (!pairs.getInt16(i, &key) || !pairs.getByteArray(i + 1, &valueBytes)
            || !ArgList::fromByteArray(std::move(valueBytes), &value) || value.size() != 1) {
            return false;
        }
        // Going through insertElement() sorts pairs that come out of order and lets a later
        // duplicate replace the earlier one.
        result.insertElement(key, std::move(value));
    }
    map->m_entries = std::move(result.m_entries);
    return true;
}

QString ArgMap::toString() const
{
    QString text = QStringLiteral("ArgMap[");
    for (const Entry& entry : m_entries) {
        // The loop variable is a reference, so comparing addresses singles out the first entry,
        // which gets no separator. An empty map never enters the loop, so constFirst() is not
        // called on it and the text is "ArgMap[]".
        if (&entry != &m_entries.constFirst()) {
            text += QLatin1String(", ");
        }
        text += QString::number(entry.key) + QLatin1Char('=') + entry.value.toString();
    }
    text += QLatin1Char(']');
    return text;
}
