#include "serialization/src/ArgList.h"
#include "serialization/src/ByteArraySlice.h"

#include "serialization/src/FlatSet.h"
#include "serialization/src/impl/ArgListToStringHelper.h"

#include <QPoint>
#include <QRect>
#include <QSize>
#include <QtEndian>

#include <cstring>
#include <type_traits>

namespace {

constexpr qint64 kLengthFieldSize = 4;
constexpr qint64 kHeaderSize = 1 + kLengthFieldSize;

template <typename T> T readLittleEndian(const char* bytes)
{
    T value;
    std::memcpy(&value, bytes, sizeof(T));
    return qFromLittleEndian(value);
}

qint32 readLength(const char* bytes) { return readLittleEndian<qint32>(bytes); }

/// Width of one value of the count-prefixed kinds (numeric lists, ByteArray, String), else 0.
int countedValueWidth(quint8 tag)
{
    switch (tag) {
    case ArgType::Int8List:
    case ArgType::UInt8List:
    case ArgType::ByteArray:
    case ArgType::String:
        return 1;
    case ArgType::Int16List:
    case ArgType::UInt16List:
        return 2;
    case ArgType::Int32List:
    case ArgType::UInt32List:
    case ArgType::FloatList:
        return 4;
    case ArgType::Int64List:
    case ArgType::UInt64List:
    case ArgType::DoubleList:
        return 8;
    default:
        return 0;
    }
}

/// Where validate() writes the top-level offsets: a cursor into the array's storage, with the
/// size set once at the end, instead of a size kept in memory and reloaded for every element.
/// The storage within the capacity is written before the size covers it, which is sound for
/// the plain integers it holds.
class OffsetWriter
{
public:
    /// The array must be empty; it is the caller's again after finish() or fail().
    explicit OffsetWriter(QVarLengthArray<qint64, 8>* offsets)
        : m_offsets(offsets)
        , m_begin(offsets->data())
        , m_cursor(m_begin)
        , m_end(m_begin + offsets->capacity())
    { }

    void push(qint64 offset)
    {
        if (Q_UNLIKELY(m_cursor == m_end)) {
            grow();
        }
        *m_cursor++ = offset;
    }

    void finish() { m_offsets->resize(m_cursor - m_begin); }
    void fail() { m_offsets->clear(); }

private:
    Q_NEVER_INLINE void grow()
    {
        const qsizetype used = m_cursor - m_begin;
        // The written offsets become the array's elements, so that the larger storage takes them.
        m_offsets->resize(used);
        m_offsets->reserve(used * 2);
        m_begin = m_offsets->data();
        m_cursor = m_begin + used;
        m_end = m_begin + m_offsets->capacity();
    }

    QVarLengthArray<qint64, 8>* m_offsets;
    qint64* m_begin;
    qint64* m_cursor;
    qint64* m_end;
};

/// One pass over n bytes. Every position is a qint64 and grows by at most 5 + 2^31 * 8 per
/// step from a value not above n, so the sums cannot wrap; a step past n ends the loop, and
/// the list is valid only when the last element ends exactly at n. Offsets are collected only
/// for the top level (offsets non-null); nested lists are checked in place, without copying.
///
/// Each fixed-size tag has a case of its own that adds a constant: the next element's start
/// then waits only for a predicted branch, not for the tag and a table entry to be loaded,
/// which made every element one dependent chain of two loads. (The compiler would merge the
/// constants into such a table again; for GCC the function is kept from doing so.)
#if defined(__GNUC__) && !defined(__clang__)
__attribute__((optimize("no-tree-switch-conversion")))
#endif
bool validate(const char* data, qint64 n, int depth, OffsetWriter* offsets)
{
    qint64 pos = 0;
    while (pos < n) {
        if (offsets) {
            offsets->push(pos);
        }
        const quint8 tag = quint8(data[pos]);
        switch (tag) {
        case ArgType::Bool:
        case ArgType::Int8:
        case ArgType::UInt8:
            pos += 1 + 1;
            continue;
        case ArgType::Int16:
        case ArgType::UInt16:
            pos += 1 + 2;
            continue;
        case ArgType::Int32:
        case ArgType::UInt32:
        case ArgType::Float:
            pos += 1 + 4;
            continue;
        case ArgType::Int64:
        case ArgType::UInt64:
        case ArgType::Double:
        case ArgType::Point:
        case ArgType::Size:
            pos += 1 + 8;
            continue;
        case ArgType::Rect:
            pos += 1 + 16;
            continue;
        case ArgType::ArgList: {
            if (pos + kHeaderSize > n) {
                return false;
            }
            const qint32 length = readLength(data + pos + 1);
            if (length < 0 || pos + kHeaderSize + length > n) {
                return false;
            }
            if (depth >= ArgList::MaxNestingDepth
                || !validate(data + pos + kHeaderSize, length, depth + 1, nullptr)) {
                return false;
            }
            pos += kHeaderSize + length;
            continue;
        }
        case ArgType::StringList: {
            if (pos + kHeaderSize > n) {
                return false;
            }
            const qint32 count = readLength(data + pos + 1);
            pos += kHeaderSize;
            // Each string costs at least its 4 length bytes, so the loop ends within n / 4
            // turns whatever count says.
            for (qint32 i = 0; i < count; ++i) {
                if (pos + kLengthFieldSize > n) {
                    return false;
                }
                const qint32 length = readLength(data + pos);
                if (length < 0) {
                    return false;
                }
                pos += kLengthFieldSize + length;
            }
            continue;
        }
        default:
            break;
        }
        // The count-prefixed kinds: count values of the width; any other tag has no element form.
        const qint64 width = countedValueWidth(tag);
        if (width == 0 || pos + kHeaderSize > n) {
            return false;
        }
        const qint32 count = readLength(data + pos + 1);
        if (count < 0) {
            return false;
        }
        pos += kHeaderSize + qint64(count) * width;
    }
    return pos == n;
}

/// The framework's rectangle keeps its corners; width and height are right - left + 1 and
/// bottom - top + 1. Computed in wrapping 32-bit arithmetic, because both the rectangles that
/// callers build and those that arrive from outside may lie at the ends of the int range,
/// where the framework's own int sums would overflow.
qint32 wrappedExtent(int first, int last) { return qint32(quint32(last) - quint32(first) + 1u); }

int wrappedLast(qint32 first, qint32 extent) { return int(quint32(first) + quint32(extent) - 1u); }

QRect rectFromWire(qint32 left, qint32 top, qint32 width, qint32 height)
{
    return QRect(QPoint(left, top), QPoint(wrappedLast(left, width), wrappedLast(top, height)));
}

template <typename T> using Getter = bool (ArgList::*)(qint64, T*) const;

template <typename T> QString numberText(T value)
{
    if constexpr (std::is_floating_point_v<T>) {
        return QString::number(double(value), 'g', 6);
    } else if constexpr (std::is_signed_v<T>) {
        return QString::number(qint64(value));
    } else {
        return QString::number(quint64(value));
    }
}

template <typename T>
QString scalarText(const ArgList& list, qint64 index, Getter<T> getter, const QString& name)
{
    T value {};
    return (list.*getter)(index, &value) ? name + QLatin1Char(':') + numberText(value)
                                         : name + QLatin1String(":?");
}

template <typename T>
QString listText(const ArgList& list, qint64 index, Getter<QList<T>> getter,
    QString (*format)(const QList<T>&), const QString& name)
{
    QList<T> values;
    return (list.*getter)(index, &values) ? format(values) : name + QLatin1String("[?]");
}

} // namespace

// ---- append family ----

char* ArgList::startElement(ArgType type, qint64 payloadSize)
{
    // Growing by resize() keeps the framework's geometric growth and spares the aliasing
    // checks of append(); the caller fills the payload in place.
    const qint64 start = m_data.size();
    m_offsets.append(start);
    m_data.resize(start + 1 + payloadSize);
    char* element = m_data.data() + start;
    element[0] = char(type.value());
    return element + 1;
}

template <typename T> void ArgList::appendScalar(ArgType type, T value)
{
    qToLittleEndian<T>(value, startElement(type, sizeof(T)));
}

template <typename T> void ArgList::appendNumericList(ArgType type, const QList<T>& values)
{
    const qint64 count = values.size();
    char* payload = startElement(type, kLengthFieldSize + count * qint64(sizeof(T)));
    qToLittleEndian<qint32>(qint32(count), payload);
    if (count > 0) {
        qToLittleEndian<T>(values.constData(), count, payload + kLengthFieldSize);
    }
}

void ArgList::appendSized(ArgType type, const char* bytes, qint64 length)
{
    char* payload = startElement(type, kLengthFieldSize + length);
    qToLittleEndian<qint32>(qint32(length), payload);
    if (length > 0) {
        std::memcpy(payload + kLengthFieldSize, bytes, size_t(length));
    }
}

void ArgList::appendBool(bool value) { appendScalar<quint8>(ArgType::Bool, value ? 1 : 0); }

void ArgList::appendInt8(qint8 value) { appendScalar(ArgType::Int8, value); }

void ArgList::appendUInt8(quint8 value) { appendScalar(ArgType::UInt8, value); }

void ArgList::appendInt16(qint16 value) { appendScalar(ArgType::Int16, value); }

void ArgList::appendUInt16(quint16 value) { appendScalar(ArgType::UInt16, value); }

void ArgList::appendInt32(qint32 value) { appendScalar(ArgType::Int32, value); }

void ArgList::appendUInt32(quint32 value) { appendScalar(ArgType::UInt32, value); }

void ArgList::appendInt64(qint64 value) { appendScalar(ArgType::Int64, value); }

void ArgList::appendUInt64(quint64 value) { appendScalar(ArgType::UInt64, value); }

void ArgList::appendFloat(float value) { appendScalar(ArgType::Float, value); }

void ArgList::appendDouble(double value) { appendScalar(ArgType::Double, value); }

void ArgList::appendInt8List(const QList<qint8>& values)
{
    appendNumericList(ArgType::Int8List, values);
}

void ArgList::appendUInt8List(const QList<quint8>& values)
{
    appendNumericList(ArgType::UInt8List, values);
}

void ArgList::appendInt16List(const QList<qint16>& values)
{
    appendNumericList(ArgType::Int16List, values);
}

void ArgList::appendUInt16List(const QList<quint16>& values)
{
    appendNumericList(ArgType::UInt16List, values);
}

void ArgList::appendInt32List(const QList<qint32>& values)
{
    appendNumericList(ArgType::Int32List, values);
}

void ArgList::appendUInt32List(const QList<quint32>& values)
{
    appendNumericList(ArgType::UInt32List, values);
}

void ArgList::appendInt64List(const QList<qint64>& values)
{
    appendNumericList(ArgType::Int64List, values);
}

void ArgList::appendInt64List(const FlatSet<qint64>& values)
{
    appendNumericList(ArgType::Int64List, values.list());
}

void ArgList::appendUInt64List(const QList<quint64>& values)
{
    appendNumericList(ArgType::UInt64List, values);
}

void ArgList::appendFloatList(const QList<float>& values)
{
    appendNumericList(ArgType::FloatList, values);
}

void ArgList::appendDoubleList(const QList<double>& values)
{
    appendNumericList(ArgType::DoubleList, values);
}

void ArgList::appendArgList(const ArgList& other)
{
    appendSized(ArgType::ArgList, other.m_data.constData(), other.m_data.size());
}

void ArgList::appendByteArray(const QByteArray& value)
{
    appendSized(ArgType::ByteArray, value.constData(), value.size());
}

void ArgList::appendString(const QString& value)
{
    const QByteArray utf8 = value.toUtf8();
    appendSized(ArgType::String, utf8.constData(), utf8.size());
}

void ArgList::appendStringList(const QList<QString>& values)
{
    QList<QByteArray> texts;
    texts.reserve(values.size());
    qint64 payloadSize = kLengthFieldSize;
    for (const QString& value : values) {
        texts.append(value.toUtf8());
        payloadSize += kLengthFieldSize + texts.constLast().size();
    }
    char* out = startElement(ArgType::StringList, payloadSize);
    qToLittleEndian<qint32>(qint32(texts.size()), out);
    out += kLengthFieldSize;
    for (const QByteArray& text : texts) {
        qToLittleEndian<qint32>(qint32(text.size()), out);
        out += kLengthFieldSize;
        if (!text.isEmpty()) {
            std::memcpy(out, text.constData(), size_t(text.size()));
            out += text.size();
        }
    }
}

void ArgList::appendPoint(const QPoint& value)
{
    char* payload = startElement(ArgType::Point, 8);
    qToLittleEndian<qint32>(value.x(), payload);
    qToLittleEndian<qint32>(value.y(), payload + 4);
}

void ArgList::appendSize(const QSize& value)
{
    char* payload = startElement(ArgType::Size, 8);
    qToLittleEndian<qint32>(value.width(), payload);
    qToLittleEndian<qint32>(value.height(), payload + 4);
}

void ArgList::appendRect(const QRect& value)
{
    char* payload = startElement(ArgType::Rect, 16);
    qToLittleEndian<qint32>(value.left(), payload);
    qToLittleEndian<qint32>(value.top(), payload + 4);
    qToLittleEndian<qint32>(wrappedExtent(value.left(), value.right()), payload + 8);
    qToLittleEndian<qint32>(wrappedExtent(value.top(), value.bottom()), payload + 12);
}

// ---- get family ----

template <typename T> bool ArgList::getNumericList(qint64 index, ArgType type, QList<T>* out) const
{
    qint64 begin = 0;
    qint64 end = 0;
    if (!payloadOf(index, type, &begin, &end) || end - begin < kLengthFieldSize) {
        return false;
    }
    const qint32 count = readLength(m_data.constData() + begin);
    if (count < 0 || kLengthFieldSize + qint64(count) * qint64(sizeof(T)) != end - begin) {
        return false;
    }
    // A fresh list of exactly count values: no spare capacity is kept from *out.
    QList<T> values(count);
    if (count > 0) {
        qFromLittleEndian<T>(m_data.constData() + begin + kLengthFieldSize, count, values.data());
    }
    *out = std::move(values);
    return true;
}

bool ArgList::getInt8List(qint64 index, QList<qint8>* out) const
{
    return getNumericList(index, ArgType::Int8List, out);
}

bool ArgList::getUInt8List(qint64 index, QList<quint8>* out) const
{
    return getNumericList(index, ArgType::UInt8List, out);
}

bool ArgList::getInt16List(qint64 index, QList<qint16>* out) const
{
    return getNumericList(index, ArgType::Int16List, out);
}

bool ArgList::getUInt16List(qint64 index, QList<quint16>* out) const
{
    return getNumericList(index, ArgType::UInt16List, out);
}

bool ArgList::getInt32List(qint64 index, QList<qint32>* out) const
{
    return getNumericList(index, ArgType::Int32List, out);
}

bool ArgList::getUInt32List(qint64 index, QList<quint32>* out) const
{
    return getNumericList(index, ArgType::UInt32List, out);
}

bool ArgList::getInt64List(qint64 index, QList<qint64>* out) const
{
    return getNumericList(index, ArgType::Int64List, out);
}

bool ArgList::getUInt64List(qint64 index, QList<quint64>* out) const
{
    return getNumericList(index, ArgType::UInt64List, out);
}

bool ArgList::getFloatList(qint64 index, QList<float>* out) const
{
    return getNumericList(index, ArgType::FloatList, out);
}

bool ArgList::getDoubleList(qint64 index, QList<double>* out) const
{
    return getNumericList(index, ArgType::DoubleList, out);
}

bool ArgList::getArgList(qint64 index, ArgList* out) const
{
    const char* bytes = nullptr;
    qint64 length = 0;
    if (!getSized(index, ArgType::ArgList, &bytes, &length)) {
        return false;
    }
    return fromByteArray(
        ByteArraySlice::sharedIfLarge(m_data, bytes - m_data.constData(), length), out);
}

bool ArgList::getByteArrayView(qint64 index, QByteArrayView* out) const
{
    const char* bytes = nullptr;
    qint64 length = 0;
    if (!getSized(index, ArgType::ByteArray, &bytes, &length)) {
        return false;
    }
    *out = QByteArrayView(bytes, length);
    return true;
}

bool ArgList::getByteArray(qint64 index, QByteArray* out) const
{
    const char* bytes = nullptr;
    qint64 length = 0;
    if (!getSized(index, ArgType::ByteArray, &bytes, &length)) {
        return false;
    }
    if (length == 0) {
        // Empty and not null, as a cut of no bytes is, without a call: most messages carry their
        // optional byte fields empty. The raw data is a literal, so it never dangles.
        *out = QByteArray::fromRawData("", 0);
        return true;
    }
    *out = ByteArraySlice::sharedIfLarge(m_data, bytes - m_data.constData(), length);
    return true;
}

bool ArgList::getString(qint64 index, QString* out) const
{
    const char* bytes = nullptr;
    qint64 length = 0;
    if (!getSized(index, ArgType::String, &bytes, &length)) {
        return false;
    }
    *out = QString::fromUtf8(bytes, length);
    return true;
}

bool ArgList::getStringList(qint64 index, QList<QString>* out) const
{
    qint64 begin = 0;
    qint64 end = 0;
    if (!payloadOf(index, ArgType::StringList, &begin, &end) || end - begin < kLengthFieldSize) {
        return false;
    }
    const char* data = m_data.constData();
    const qint32 count = readLength(data + begin);
    QList<QString> texts;
    qint64 pos = begin + kLengthFieldSize;
    for (qint32 i = 0; i < count; ++i) {
        if (pos + kLengthFieldSize > end) {
            return false;
        }
        const qint32 length = readLength(data + pos);
        pos += kLengthFieldSize;
        if (length < 0 || pos + length > end) {
            return false;
        }
        texts.append(QString::fromUtf8(data + pos, length));
        pos += length;
    }
    *out = std::move(texts);
    return true;
}

bool ArgList::getPoint(qint64 index, QPoint* out) const
{
    qint64 begin = 0;
    qint64 end = 0;
    if (!payloadOf(index, ArgType::Point, &begin, &end) || end - begin != 8) {
        return false;
    }
    const char* payload = m_data.constData() + begin;
    *out = QPoint(readLength(payload), readLength(payload + 4));
    return true;
}

bool ArgList::getSize(qint64 index, QSize* out) const
{
    qint64 begin = 0;
    qint64 end = 0;
    if (!payloadOf(index, ArgType::Size, &begin, &end) || end - begin != 8) {
        return false;
    }
    const char* payload = m_data.constData() + begin;
    *out = QSize(readLength(payload), readLength(payload + 4));
    return true;
}

bool ArgList::getRect(qint64 index, QRect* out) const
{
    qint64 begin = 0;
    qint64 end = 0;
    if (!payloadOf(index, ArgType::Rect, &begin, &end) || end - begin != 16) {
        return false;
    }
    const char* payload = m_data.constData() + begin;
    *out = rectFromWire(readLength(payload), readLength(payload + 4), readLength(payload + 8),
        readLength(payload + 12));
    return true;
}

// ---- other operations ----

ArgType ArgList::argTypeAt(qint64 index) const
{
    if (index < 0 || index >= m_offsets.size()) {
        return ArgType(ArgType::Invalid);
    }
    return ArgType::fromInt(qint8(m_data.at(m_offsets.at(index))));
}

void ArgList::clear()
{
    m_offsets = QVarLengthArray<qint64, 8>();
    m_data = QByteArray();
}

bool ArgList::removeAt(qint64 index)
{
    if (index < 0 || index >= m_offsets.size()) {
        return false;
    }
    const qint64 offset = m_offsets.at(index);
    const qint64 length = elementEnd(index) - offset;
    m_offsets.remove(index);
    for (qint64 i = index; i < m_offsets.size(); ++i) {
        m_offsets[i] -= length;
    }
    m_data.remove(offset, length);
    return true;
}

bool ArgList::removeLast() { return removeAt(size() - 1); }

bool ArgList::operator==(const ArgList& other) const
{
    // The offsets follow from the bytes, so equal bytes mean equal offsets; comparing the
    // sizes first keeps the common mismatch cheap.
    return m_offsets.size() == other.m_offsets.size() && m_data == other.m_data;
}

bool ArgList::fromByteArray(const QByteArray& bytes, ArgList* out)
{
    return fromByteArray(QByteArray(bytes), out);
}

bool ArgList::fromByteArray(QByteArray&& bytes, ArgList* out)
{
    // A fresh list (what every decoder passes) takes the offsets straight away: on failure it
    // only has to be emptied again to hold what it held.
    if (out->m_offsets.isEmpty()) {
        OffsetWriter writer(&out->m_offsets);
        if (!validate(bytes.constData(), bytes.size(), 0, &writer)) {
            writer.fail();
            return false;
        }
        writer.finish();
        out->m_data = std::move(bytes);
        return true;
    }
    ArgList fresh;
    if (!fromByteArray(std::move(bytes), &fresh)) {
        return false;
    }
    *out = std::move(fresh);
    return true;
}

// ---- text form ----

QString ArgList::elementText(qint64 index) const
{
    using serialization_impl::ArgListToStringHelper;
    const ArgType type = argTypeAt(index);
    const QString name = type.name();
    const QString unknownScalar = name + QLatin1String(":?");
    const QString unknownValue = name + QLatin1String("[?]");

    switch (type.value()) {
    case ArgType::Bool: {
        bool value = false;
        return getBool(index, &value)
            ? name + (value ? QLatin1String(":true") : QLatin1String(":false"))
            : unknownScalar;
    }
    case ArgType::Int8:
        return scalarText(*this, index, &ArgList::getInt8, name);
    case ArgType::UInt8:
        return scalarText(*this, index, &ArgList::getUInt8, name);
    case ArgType::Int16:
        return scalarText(*this, index, &ArgList::getInt16, name);
    case ArgType::UInt16:
        return scalarText(*this, index, &ArgList::getUInt16, name);
    case ArgType::Int32:
        return scalarText(*this, index, &ArgList::getInt32, name);
    case ArgType::UInt32:
        return scalarText(*this, index, &ArgList::getUInt32, name);
    case ArgType::Int64:
        return scalarText(*this, index, &ArgList::getInt64, name);
    case ArgType::UInt64:
        return scalarText(*this, index, &ArgList::getUInt64, name);
    case ArgType::Float:
        return scalarText(*this, index, &ArgList::getFloat, name);
    case ArgType::Double:
        return scalarText(*this, index, &ArgList::getDouble, name);
    case ArgType::Int8List:
        return listText(
            *this, index, &ArgList::getInt8List, &ArgListToStringHelper::toStringInt8List, name);
    case ArgType::UInt8List:
        return listText(
            *this, index, &ArgList::getUInt8List, &ArgListToStringHelper::toStringUInt8List, name);
    case ArgType::Int16List:
        return listText(
            *this, index, &ArgList::getInt16List, &ArgListToStringHelper::toStringInt16List, name);
    case ArgType::UInt16List:
        return listText(*this, index, &ArgList::getUInt16List,
            &ArgListToStringHelper::toStringUInt16List, name);
    case ArgType::Int32List:
        return listText(
            *this, index, &ArgList::getInt32List, &ArgListToStringHelper::toStringInt32List, name);
    case ArgType::UInt32List:
        return listText(*this, index, &ArgList::getUInt32List,
            &ArgListToStringHelper::toStringUInt32List, name);
    case ArgType::Int64List:
        return listText(
            *this, index, &ArgList::getInt64List, &ArgListToStringHelper::toStringInt64List, name);
    case ArgType::UInt64List:
        return listText(*this, index, &ArgList::getUInt64List,
            &ArgListToStringHelper::toStringUInt64List, name);
    case ArgType::FloatList:
        return listText(
            *this, index, &ArgList::getFloatList, &ArgListToStringHelper::toStringFloatList, name);
    case ArgType::DoubleList:
        return listText(*this, index, &ArgList::getDoubleList,
            &ArgListToStringHelper::toStringDoubleList, name);
    case ArgType::ArgList: {
        ArgList nested;
        return getArgList(index, &nested) ? nested.toString() : unknownValue;
    }
    case ArgType::ByteArray: {
        QByteArray bytes;
        return getByteArray(index, &bytes) ? ArgListToStringHelper::toStringByteArray(bytes)
                                           : unknownValue;
    }
    case ArgType::String: {
        QString text;
        return getString(index, &text) ? name + QLatin1Char('[') + text + QLatin1Char(']')
                                       : unknownValue;
    }
    case ArgType::StringList: {
        QList<QString> texts;
        return getStringList(index, &texts)
            ? name + QLatin1Char('[') + texts.join(QLatin1String(", ")) + QLatin1Char(']')
            : unknownValue;
    }
    case ArgType::Point: {
        QPoint point;
        return getPoint(index, &point) ? name + QLatin1Char('[') + QString::number(point.x())
                + QLatin1String(", ") + QString::number(point.y()) + QLatin1Char(']')
                                       : unknownValue;
    }
    case ArgType::Size: {
        QSize size;
        return getSize(index, &size) ? name + QLatin1Char('[') + QString::number(size.width())
                + QLatin1String(", ") + QString::number(size.height()) + QLatin1Char(']')
                                     : unknownValue;
    }
    case ArgType::Rect: {
        QRect rect;
        return getRect(index, &rect) ? name + QLatin1Char('[') + QString::number(rect.left())
                + QLatin1String(", ") + QString::number(rect.top()) + QLatin1String(", ")
                + QString::number(wrappedExtent(rect.left(), rect.right())) + QLatin1Char('x')
                + QString::number(wrappedExtent(rect.top(), rect.bottom())) + QLatin1Char(']')
                                     : unknownValue;
    }
    default:
        return unknownScalar;
    }
}

QString ArgList::maskedElementText(qint64 index) const
{
    const ArgType type = argTypeAt(index);
    const char* data = m_data.constData();
    const qint64 payloadBegin = m_offsets.at(index) + 1;
    const qint64 payloadSize = elementEnd(index) - payloadBegin;
    qint64 size = payloadSize;
    // The length or count field in front of the payload says what a reader would see.
    if (countedValueWidth(quint8(type.value())) > 0 || type == ArgType::ArgList
        || type == ArgType::StringList) {
        size = payloadSize >= kLengthFieldSize ? qMax<qint32>(0, readLength(data + payloadBegin))
                                               : 0;
    }
    return type.name() + QLatin1Char('(') + QString::number(size) + QLatin1Char(')');
}

QString ArgList::toString() const { return toStringMasked({}); }

QString ArgList::toStringMasked(const QList<int>& secretIndexes) const
{
    QString text = QStringLiteral("ArgList[");
    for (qint64 i = 0; i < size(); ++i) {
        if (i > 0) {
            text += QLatin1String(", ");
        }
        text += secretIndexes.contains(int(i)) ? maskedElementText(i) : elementText(i);
    }
    text += QLatin1Char(']');
    return text;
}
