#include "serialization/src/ArgList.h"
#include "serialization/src/BoundedText.h"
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

using serialization_impl::numberText;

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

/// Byte width of the payload of the fixed-size kinds, else 0.
int fixedPayloadWidth(quint8 tag)
{
    switch (tag) {
    case ArgType::Bool:
    case ArgType::Int8:
    case ArgType::UInt8:
        return 1;
    case ArgType::Int16:
    case ArgType::UInt16:
        return 2;
    case ArgType::Int32:
    case ArgType::UInt32:
    case ArgType::Float:
        return 4;
    case ArgType::Int64:
    case ArgType::UInt64:
    case ArgType::Double:
    case ArgType::Point:
    case ArgType::Size:
        return 8;
    case ArgType::Rect:
        return 16;
    default:
        return 0;
    }
}

/// Where the element at pos of an encoded list of n bytes ends, or -1 when its bytes do not
/// hold it. Lists are valid by construction (appends) or by validation (fromByteArray), so -1
/// only guards the text form against a list it was never meant to see.
qint64 elementEnd(const char* data, qint64 pos, qint64 n)
{
    const quint8 tag = quint8(data[pos]);
    if (const int width = fixedPayloadWidth(tag); width > 0) {
        return pos + 1 + width <= n ? pos + 1 + width : -1;
    }
    if (pos + kHeaderSize > n) {
        return -1;
    }
    const qint32 length = readLength(data + pos + 1);
    if (length < 0) {
        return -1;
    }
    if (tag == ArgType::ArgList) {
        return pos + kHeaderSize + length <= n ? pos + kHeaderSize + length : -1;
    }
    if (tag == ArgType::StringList) {
        qint64 at = pos + kHeaderSize;
        for (qint32 i = 0; i < length; ++i) {
            if (at + kLengthFieldSize > n) {
                return -1;
            }
            const qint32 textLength = readLength(data + at);
            if (textLength < 0) {
                return -1;
            }
            at += kLengthFieldSize + textLength;
        }
        return at <= n ? at : -1;
    }
    const qint64 width = countedValueWidth(tag);
    const qint64 end = pos + kHeaderSize + qint64(length) * width;
    return width > 0 && end <= n ? end : -1;
}

/// The first UTF-16 units of UTF-8 bytes, as many as the text still has room for: a unit takes
/// at most three bytes, so the units decoded from that many bytes (and three more, for a
/// sequence cut at the end) begin exactly as those of the whole text.
void appendUtf8(BoundedText* text, const char* bytes, qint64 length)
{
    const qint64 room = text->room();
    const qint64 taken = room < length / 3 ? room * 3 + 3 : length;
    text->append(QStringView(QString::fromUtf8(bytes, qMin(taken, length))));
}

/// The list text of count values of width bytes at values (after the count field), valueText
/// reading one value from its bytes; only the values shown are read.
template <typename T>
QString numericListText(QLatin1String kindWord, const char* values, qint32 count)
{
    return serialization_impl::ArgListToStringHelper::listText(
        kindWord, count, [values](qsizetype i) {
            return numberText(readLittleEndian<T>(values + i * qsizetype(sizeof(T))));
        });
}

/// The size a masked element shows: the count or length field where the kind has one, else
/// the payload width.
qint64 maskedSize(quint8 tag, const char* data, qint64 payloadBegin, qint64 payloadSize)
{
    if (countedValueWidth(tag) > 0 || tag == ArgType::ArgList || tag == ArgType::StringList) {
        return payloadSize >= kLengthFieldSize ? qMax<qint32>(0, readLength(data + payloadBegin))
                                               : 0;
    }
    return payloadSize;
}

void appendListText(BoundedText* text, const char* data, qint64 n, const QList<int>& secretIndexes);

/// The text of the element between pos and end (end -1: unreadable).
void appendElementText(BoundedText* text, const char* data, qint64 pos, qint64 end)
{
    const quint8 tag = quint8(data[pos]);
    const QString name = ArgType::fromInt(tag).name();
    if (end < 0) {
        const bool hasBracketForm = (tag >= ArgType::Int8List && tag <= ArgType::ArgList)
            || tag == ArgType::ByteArray || tag == ArgType::String || tag == ArgType::StringList
            || tag == ArgType::Point || tag == ArgType::Size || tag == ArgType::Rect;
        text->append(QStringView(name));
        text->append(hasBracketForm ? QLatin1String("[?]") : QLatin1String(":?"));
        return;
    }
    const char* payload = data + pos + 1;
    const auto scalar = [&](const QString& value) {
        text->append(QStringView(name));
        text->append(QLatin1Char(':'));
        text->append(QStringView(value));
    };
    const auto counted = [&](auto kindWord, auto typeTag) {
        using T = typename decltype(typeTag)::type;
        text->append(QStringView(
            numericListText<T>(kindWord, payload + kLengthFieldSize, readLength(payload))));
    };
    switch (tag) {
    case ArgType::Bool:
        text->append(QStringView(name));
        text->append(payload[0] != 0 ? QLatin1String(":true") : QLatin1String(":false"));
        return;
    case ArgType::Int8:
        return scalar(numberText(readLittleEndian<qint8>(payload)));
    case ArgType::UInt8:
        return scalar(numberText(readLittleEndian<quint8>(payload)));
    case ArgType::Int16:
        return scalar(numberText(readLittleEndian<qint16>(payload)));
    case ArgType::UInt16:
        return scalar(numberText(readLittleEndian<quint16>(payload)));
    case ArgType::Int32:
        return scalar(numberText(readLittleEndian<qint32>(payload)));
    case ArgType::UInt32:
        return scalar(numberText(readLittleEndian<quint32>(payload)));
    case ArgType::Int64:
        return scalar(numberText(readLittleEndian<qint64>(payload)));
    case ArgType::UInt64:
        return scalar(numberText(readLittleEndian<quint64>(payload)));
    case ArgType::Float:
        return scalar(numberText(readLittleEndian<float>(payload)));
    case ArgType::Double:
        return scalar(numberText(readLittleEndian<double>(payload)));
    case ArgType::Int8List:
        return counted(QLatin1String("Int8List"), std::type_identity<qint8>());
    case ArgType::UInt8List:
        return counted(QLatin1String("UInt8List"), std::type_identity<quint8>());
    case ArgType::Int16List:
        return counted(QLatin1String("Int16List"), std::type_identity<qint16>());
    case ArgType::UInt16List:
        return counted(QLatin1String("UInt16List"), std::type_identity<quint16>());
    case ArgType::Int32List:
        return counted(QLatin1String("Int32List"), std::type_identity<qint32>());
    case ArgType::UInt32List:
        return counted(QLatin1String("UInt32List"), std::type_identity<quint32>());
    case ArgType::Int64List:
        return counted(QLatin1String("Int64List"), std::type_identity<qint64>());
    case ArgType::UInt64List:
        return counted(QLatin1String("UInt64List"), std::type_identity<quint64>());
    case ArgType::FloatList:
        return counted(QLatin1String("FloatList"), std::type_identity<float>());
    case ArgType::DoubleList:
        return counted(QLatin1String("DoubleList"), std::type_identity<double>());
    case ArgType::ByteArray:
        // The bytes as the Int8List text of the same bytes, under their own kind word.
        return counted(QLatin1String("ByteArray"), std::type_identity<qint8>());
    case ArgType::ArgList:
        appendListText(text, payload + kLengthFieldSize, readLength(payload), {});
        return;
    case ArgType::String:
        text->append(QStringView(name));
        text->append(QLatin1Char('['));
        appendUtf8(text, payload + kLengthFieldSize, readLength(payload));
        text->append(QLatin1Char(']'));
        return;
    case ArgType::StringList: {
        text->append(QStringView(name));
        text->append(QLatin1Char('['));
        const qint32 count = readLength(payload);
        const char* at = payload + kLengthFieldSize;
        for (qint32 i = 0; i < count && !text->isFull(); ++i) {
            if (i > 0) {
                text->append(QLatin1String(", "));
            }
            const qint32 length = readLength(at);
            appendUtf8(text, at + kLengthFieldSize, length);
            at += kLengthFieldSize + length;
        }
        text->append(QLatin1Char(']'));
        return;
    }
    case ArgType::Point:
    case ArgType::Size:
        text->append(QStringView(name));
        text->append(QStringView(QLatin1Char('[') + numberText(readLength(payload))
            + QLatin1String(", ") + numberText(readLength(payload + 4)) + QLatin1Char(']')));
        return;
    case ArgType::Rect:
        // The wire holds left, top, width and height, which is what the text shows.
        text->append(QStringView(name));
        text->append(QStringView(QLatin1Char('[') + numberText(readLength(payload))
            + QLatin1String(", ") + numberText(readLength(payload + 4)) + QLatin1String(", ")
            + numberText(readLength(payload + 8)) + QLatin1Char('x')
            + numberText(readLength(payload + 12)) + QLatin1Char(']')));
        return;
    default:
        text->append(QStringView(name));
        text->append(QLatin1String(":?"));
        return;
    }
}

/// "ArgList[" + the element texts separated by ", " + "]", walking the n bytes in order and
/// stopping as soon as the text is full.
void appendListText(BoundedText* text, const char* data, qint64 n, const QList<int>& secretIndexes)
{
    text->append(QLatin1String("ArgList["));
    qint64 pos = 0;
    for (int index = 0; pos < n && !text->isFull(); ++index) {
        if (index > 0) {
            text->append(QLatin1String(", "));
        }
        const qint64 end = elementEnd(data, pos, n);
        if (secretIndexes.contains(index)) {
            const quint8 tag = quint8(data[pos]);
            const qint64 payloadSize = end < 0 ? 0 : end - pos - 1;
            text->append(QStringView(ArgType::fromInt(tag).name() + QLatin1Char('(')
                + QString::number(maskedSize(tag, data, pos + 1, payloadSize)) + QLatin1Char(')')));
        } else {
            appendElementText(text, data, pos, end);
        }
        if (end < 0) {
            break;
        }
        pos = end;
    }
    text->append(QLatin1Char(']'));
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

QString ArgList::toString() const { return toStringMasked({}); }

QString ArgList::toStringMasked(const QList<int>& secretIndexes) const
{
    return toStringMaskedBounded(secretIndexes, -1);
}

QString ArgList::toStringBounded(qsizetype maxLength) const
{
    return toStringMaskedBounded({}, maxLength);
}

QString ArgList::toStringMaskedBounded(const QList<int>& secretIndexes, qsizetype maxLength) const
{
    BoundedText text(maxLength);
    appendListText(&text, m_data.constData(), m_data.size(), secretIndexes);
    return text.toString();
}
