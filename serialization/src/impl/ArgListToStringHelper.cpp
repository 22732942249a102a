/*
 * Formats numeric lists and byte arrays as log text. The numeric overloads pass their kind word to
 * valuesText, which gives listText a callback from index to text; listText decides which indices
 * to ask for, so a long list costs the formatting of six values only.
 */
#include "serialization/src/impl/ArgListToStringHelper.h"

#include <type_traits>

namespace serialization_impl {

namespace {

// The callback holds values by reference, which is enough because listText is done with it on
// return. numberText chooses the form from T, so 8-bit values print as numbers, not characters:
// qint8 { 1, -1 } gives "Int8List(2)[1, -1]".
template <typename T> QString valuesText(QLatin1String kindWord, const QList<T>& values)
{
    return ArgListToStringHelper::listText(
        kindWord, values.size(), [&](qsizetype i) { return numberText(values.at(i)); });
}

} // namespace

QString ArgListToStringHelper::toStringInt8List(const QList<qint8>& values)
{
    return valuesText(QLatin1String("Int8List"), values);
}

QString ArgListToStringHelper::toStringUInt8List(const QList<quint8>& values)
{
    return valuesText(QLatin1String("UInt8List"), values);
}

QString ArgListToStringHelper::toStringInt16List(const QList<qint16>& values)
{
    return valuesText(QLatin1String("Int16List"), values);
}

QString ArgListToStringHelper::toStringUInt16List(const QList<quint16>& values)
{
    return valuesText(QLatin1String("UInt16List"), values);
}

QString ArgListToStringHelper::toStringInt32List(const QList<qint32>& values)
{
    return valuesText(QLatin1String("Int32List"), values);
}

QString ArgListToStringHelper::toStringUInt32List(const QList<quint32>& values)
{
    return valuesText(QLatin1String("UInt32List"), values);
}

QString ArgListToStringHelper::toStringInt64List(const QList<qint64>& values)
{
    return valuesText(QLatin1String("Int64List"), values);
}

QString ArgListToStringHelper::toStringUInt64List(const QList<quint64>& values)
{
    return valuesText(QLatin1String("UInt64List"), values);
}

QString ArgListToStringHelper::toStringFloatList(const QList<float>& values)
{
    return valuesText(QLatin1String("FloatList"), values);
}

QString ArgListToStringHelper::toStringDoubleList(const QList<double>& values)
{
    return valuesText(QLatin1String("DoubleList"), values);
}

QString ArgListToStringHelper::toStringByteArray(const QByteArray& bytes)
{
    // Plain char is signed on some platforms and unsigned on others; going through qint8 makes
    // byte 0xFF print as -1 on both.
    return listText(QLatin1String("ByteArray"), bytes.size(),
        [&](qsizetype i) { return QString::number(int(qint8(bytes.at(i)))); });
}

} // namespace serialization_impl
