/*
 * Turns tags into names and plain numbers into tags, with the position in kNames serving as the
 * tag's value: entry 22 is "ArgList", as is tag 22. The table's length is also the upper limit for
 * name(), fromInt() and all().
 */
#include "serialization/src/ArgType.h"

namespace {

const char* const kNames[] = {
    "Invalid",
    "Bool",
    "Int8",
    "UInt8",
    "Int16",
    "UInt16",
    "Int32",
    "UInt32",
    "Int64",
    "UInt64",
    "Float",
    "Double",
    "Int8List",
    "UInt8List",
    "Int16List",
    "UInt16List",
    "Int32List",
    "UInt32List",
    "Int64List",
    "UInt64List",
    "FloatList",
    "DoubleList",
    "ArgList",
    "BitArray",
    "ByteArray",
    "ByteArrayList",
    "String",
    "StringList",
    "Point",
    "PointF",
    "Size",
    "SizeF",
    "Line",
    "LineF",
    "Rect",
    "RectF",
};

constexpr int kTagCount = int(sizeof(kNames) / sizeof(kNames[0]));
// Catches a missing or surplus name, but not two names in swapped places.
static_assert(kTagCount == ArgType::RectF + 1);

} // namespace

QString ArgType::name() const
{
    // The constructor takes a Value unchecked, so the index is tested before the table is read.
    if (m_value >= 0 && m_value < kTagCount) {
        return QLatin1String(kNames[m_value]);
    }
    return QString::number(m_value);
}

ArgType ArgType::fromInt(int value)
{
    if (value >= 0 && value < kTagCount) {
        return ArgType(static_cast<Value>(value));
    }
    return ArgType(Invalid);
}

QList<ArgType> ArgType::all()
{
    QList<ArgType> result;
    result.reserve(kTagCount);
    for (int i = 0; i < kTagCount; ++i) {
        result.append(ArgType(static_cast<Value>(i)));
    }
    return result;
}
