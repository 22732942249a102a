#pragma once

#include "serialization/src/ArgType.h"
#include "serialization/src/BoundedText.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QVarLengthArray>
#include <QtEndian>
#include <QtGlobal>

#include <cstring>

class QPoint;
class QRect;
class QSize;
template <typename T> class FlatSet;

/// An encoded argument list: tagged elements laid end to end in data(), with the start offset of
/// every top-level element kept beside them so that the typed getters reach any element without
/// decoding the ones before it. A value type; copies share their data until one side changes.
///
/// Appends cannot fail. Getters return false, leave *out untouched and log nothing when the index
/// is out of range or the element carries another tag: there is no conversion between kinds.
/// No locking: distinct objects may be used on different threads at once.
class ArgList
{
public:
    /// Deepest chain of nested lists that fromByteArray() accepts; a deeper one is refused, so
    /// that no input can exhaust the stack of a parsing thread.
    static constexpr int MaxNestingDepth = 64;

    ArgList() = default;

    void appendBool(bool value);
    void appendInt8(qint8 value);
    void appendUInt8(quint8 value);
    void appendInt16(qint16 value);
    void appendUInt16(quint16 value);
    void appendInt32(qint32 value);
    void appendUInt32(quint32 value);
    void appendInt64(qint64 value);
    void appendUInt64(quint64 value);
    void appendFloat(float value);
    void appendDouble(double value);
    void appendInt8List(const QList<qint8>& values);
    void appendUInt8List(const QList<quint8>& values);
    void appendInt16List(const QList<qint16>& values);
    void appendUInt16List(const QList<quint16>& values);
    void appendInt32List(const QList<qint32>& values);
    void appendUInt32List(const QList<quint32>& values);
    void appendInt64List(const QList<qint64>& values);
    /// The set's values in ascending order: the same bytes as the list form.
    void appendInt64List(const FlatSet<qint64>& values);
    void appendUInt64List(const QList<quint64>& values);
    void appendFloatList(const QList<float>& values);
    void appendDoubleList(const QList<double>& values);
    /// One nested element holding the other list's data().
    void appendArgList(const ArgList& other);
    void appendByteArray(const QByteArray& value);
    /// UTF-8; a null and an empty text both write length 0.
    void appendString(const QString& value);
    void appendStringList(const QList<QString>& values);
    void appendPoint(const QPoint& value);
    void appendSize(const QSize& value);
    void appendRect(const QRect& value);

    bool getBool(qint64 index, bool* out) const;
    bool getInt8(qint64 index, qint8* out) const;
    bool getUInt8(qint64 index, quint8* out) const;
    bool getInt16(qint64 index, qint16* out) const;
    bool getUInt16(qint64 index, quint16* out) const;
    bool getInt32(qint64 index, qint32* out) const;
    bool getUInt32(qint64 index, quint32* out) const;
    bool getInt64(qint64 index, qint64* out) const;
    bool getUInt64(qint64 index, quint64* out) const;
    bool getFloat(qint64 index, float* out) const;
    bool getDouble(qint64 index, double* out) const;
    bool getInt8List(qint64 index, QList<qint8>* out) const;
    bool getUInt8List(qint64 index, QList<quint8>* out) const;
    bool getInt16List(qint64 index, QList<qint16>* out) const;
    bool getUInt16List(qint64 index, QList<quint16>* out) const;
    bool getInt32List(qint64 index, QList<qint32>* out) const;
    bool getUInt32List(qint64 index, QList<quint32>* out) const;
    bool getInt64List(qint64 index, QList<qint64>* out) const;
    bool getUInt64List(qint64 index, QList<quint64>* out) const;
    bool getFloatList(qint64 index, QList<float>* out) const;
    bool getDoubleList(qint64 index, QList<double>* out) const;
    /// Copies and parses the nested bytes; the result is a list of its own.
    bool getArgList(qint64 index, ArgList* out) const;
    bool getByteArray(qint64 index, QByteArray* out) const;
    /// The payload of a ByteArray element where it lies, with no copy: valid while this list's
    /// data lives unchanged.
    bool getByteArrayView(qint64 index, QByteArrayView* out) const;
    bool getString(qint64 index, QString* out) const;
    bool getStringList(qint64 index, QList<QString>* out) const;
    bool getPoint(qint64 index, QPoint* out) const;
    bool getSize(qint64 index, QSize* out) const;
    bool getRect(qint64 index, QRect* out) const;

    /// The number of top-level elements.
    qint64 size() const { return m_offsets.size(); }
    /// The tag of the element at index; Invalid for an index out of range.
    ArgType argTypeAt(qint64 index) const;
    /// The encoded elements, with no count or length in front.
    const QByteArray& data() const { return m_data; }

    void clear();
    /// False, with nothing changed, for an index out of range.
    bool removeAt(qint64 index);
    bool removeLast();

    bool operator==(const ArgList& other) const;
    bool operator!=(const ArgList& other) const { return !(*this == other); }

    /// Validates bytes as an encoded list (structure only, not payload values). On success *out
    /// becomes that list, sharing the bytes, and the result is true; otherwise *out keeps what it
    /// held. Logs nothing. Empty bytes are a valid list of no elements.
    static bool fromByteArray(const QByteArray& bytes, ArgList* out);
    /// fromByteArray() taking over the bytes.
    static bool fromByteArray(QByteArray&& bytes, ArgList* out);

    /// One line for the logs: "ArgList[" + element texts separated by ", " + "]".
    QString toString() const;
    /// toString() with the top-level elements at secretIndexes shown only as their type name and
    /// size, e.g. "String(8)", for lists that carry passwords, codes, keys, session ids or
    /// tokens. The size is the byte length for String, ByteArray and a nested ArgList, the
    /// number of values for the list kinds, and the payload width in bytes for the fixed kinds.
    /// Indexes out of range are ignored.
    QString toStringMasked(const QList<int>& secretIndexes) const;
    /// The forms above for log lines and answers that show what a peer sent: the same text when
    /// it is no longer than maxLength (BoundedText; a negative one means no bound), else its
    /// beginning cut with BoundedText::CutMark. Rendering stops at the bound, so a list of any
    /// size costs no more than the text it shows.
    QString toStringBounded(qsizetype maxLength = BoundedText::DefaultMaxLength) const;
    QString toStringMaskedBounded(
        const QList<int>& secretIndexes, qsizetype maxLength = BoundedText::DefaultMaxLength) const;

private:
    /// Records the offset, writes the tag and makes room for the payload; returns where the
    /// payload goes.
    char* startElement(ArgType type, qint64 payloadSize);
    template <typename T> void appendScalar(ArgType type, T value);
    template <typename T> void appendNumericList(ArgType type, const QList<T>& values);
    void appendSized(ArgType type, const char* bytes, qint64 length);

    // The element lookups are inline: decoding a message is a run of one getter per field, and
    // out of line the calls cost more than the reads themselves.
    template <typename T> bool getScalar(qint64 index, ArgType type, T* out) const;
    template <typename T> bool getNumericList(qint64 index, ArgType type, QList<T>* out) const;
    /// The payload of a length-prefixed element (ByteArray, String, nested list) in place.
    bool getSized(qint64 index, ArgType type, const char** bytes, qint64* length) const;
    /// Start of the element's payload (after the tag) and its end, or false for a bad index or
    /// a tag other than type.
    bool payloadOf(qint64 index, ArgType type, qint64* begin, qint64* end) const;
    qint64 elementEnd(qint64 index) const;

    // Inline for the handful of elements most lists have: parsing a message allocates nothing
    // for them.
    QVarLengthArray<qint64, 8> m_offsets;
    QByteArray m_data;
};

inline qint64 ArgList::elementEnd(qint64 index) const
{
    return index + 1 < m_offsets.size() ? m_offsets.data()[index + 1] : m_data.size();
}

inline bool ArgList::payloadOf(qint64 index, ArgType type, qint64* begin, qint64* end) const
{
    if (index < 0 || index >= m_offsets.size()) {
        return false;
    }
    const qint64 offset = m_offsets.data()[index];
    if (quint8(m_data.constData()[offset]) != quint8(type.value())) {
        return false;
    }
    *begin = offset + 1;
    *end = elementEnd(index);
    return true;
}

template <typename T> inline bool ArgList::getScalar(qint64 index, ArgType type, T* out) const
{
    qint64 begin = 0;
    qint64 end = 0;
    if (!payloadOf(index, type, &begin, &end) || end - begin != qint64(sizeof(T))) {
        return false;
    }
    T value;
    memcpy(&value, m_data.constData() + begin, sizeof(T));
    *out = qFromLittleEndian(value);
    return true;
}

inline bool ArgList::getSized(qint64 index, ArgType type, const char** bytes, qint64* length) const
{
    constexpr qint64 lengthFieldSize = 4;
    qint64 begin = 0;
    qint64 end = 0;
    if (!payloadOf(index, type, &begin, &end) || end - begin < lengthFieldSize) {
        return false;
    }
    const qint32 stored = qFromLittleEndian<qint32>(m_data.constData() + begin);
    if (stored < 0 || lengthFieldSize + qint64(stored) != end - begin) {
        return false;
    }
    *bytes = m_data.constData() + begin + lengthFieldSize;
    *length = stored;
    return true;
}

inline bool ArgList::getBool(qint64 index, bool* out) const
{
    quint8 byte = 0;
    if (!getScalar(index, ArgType::Bool, &byte)) {
        return false;
    }
    *out = byte != 0;
    return true;
}

inline bool ArgList::getInt8(qint64 index, qint8* out) const
{
    return getScalar(index, ArgType::Int8, out);
}

inline bool ArgList::getUInt8(qint64 index, quint8* out) const
{
    return getScalar(index, ArgType::UInt8, out);
}

inline bool ArgList::getInt16(qint64 index, qint16* out) const
{
    return getScalar(index, ArgType::Int16, out);
}

inline bool ArgList::getUInt16(qint64 index, quint16* out) const
{
    return getScalar(index, ArgType::UInt16, out);
}

inline bool ArgList::getInt32(qint64 index, qint32* out) const
{
    return getScalar(index, ArgType::Int32, out);
}

inline bool ArgList::getUInt32(qint64 index, quint32* out) const
{
    return getScalar(index, ArgType::UInt32, out);
}

inline bool ArgList::getInt64(qint64 index, qint64* out) const
{
    return getScalar(index, ArgType::Int64, out);
}

inline bool ArgList::getUInt64(qint64 index, quint64* out) const
{
    return getScalar(index, ArgType::UInt64, out);
}

inline bool ArgList::getFloat(qint64 index, float* out) const
{
    return getScalar(index, ArgType::Float, out);
}

inline bool ArgList::getDouble(qint64 index, double* out) const
{
    return getScalar(index, ArgType::Double, out);
}
