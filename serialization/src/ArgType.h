#pragma once

#include <QList>
#include <QString>
#include <QtGlobal>

/// The tag byte of one element of an encoded argument list. The enumerators bear the names that
/// name() returns. Tags without an element form (Invalid, BitArray, ByteArrayList, PointF, SizeF,
/// Line, LineF, RectF) are never written, and the parse refuses them.
class ArgType
{
public:
    enum Value : qint8 {
        Invalid = 0,
        Bool = 1,
        Int8 = 2,
        UInt8 = 3,
        Int16 = 4,
        UInt16 = 5,
        Int32 = 6,
        UInt32 = 7,
        Int64 = 8,
        UInt64 = 9,
        Float = 10,
        Double = 11,
        Int8List = 12,
        UInt8List = 13,
        Int16List = 14,
        UInt16List = 15,
        Int32List = 16,
        UInt32List = 17,
        Int64List = 18,
        UInt64List = 19,
        FloatList = 20,
        DoubleList = 21,
        ArgList = 22,
        BitArray = 23,
        ByteArray = 24,
        ByteArrayList = 25,
        String = 26,
        StringList = 27,
        Point = 28,
        PointF = 29,
        Size = 30,
        SizeF = 31,
        Line = 32,
        LineF = 33,
        Rect = 34,
        RectF = 35,
    };

    /// Invalid.
    constexpr ArgType() = default;
    constexpr ArgType(Value value)
        : m_value(value)
    { }

    constexpr Value value() const { return static_cast<Value>(m_value); }

    /// The type name; for a stored number outside 0..35 that number, read as a signed byte.
    QString name() const;

    /// 0..35 give that tag, anything else Invalid. Logs nothing.
    static ArgType fromInt(int value);

    /// All 36 tags in ascending order, the refused ones included.
    static QList<ArgType> all();

    constexpr bool operator==(const ArgType& other) const { return m_value == other.m_value; }
    constexpr bool operator!=(const ArgType& other) const { return m_value != other.m_value; }

private:
    qint8 m_value = Invalid;
};
