#include "serialization/src/impl/ArgListToStringHelper.h"

#include <type_traits>

namespace serialization_impl {

namespace {

// Lists of this many values or more show only their first and last three.
constexpr qsizetype kCutFrom = 8;
constexpr qsizetype kShownAtEachEnd = 3;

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

/// valueText(i) gives the text of value i of count values.
template <typename ValueText>
QString listText(QLatin1String kindWord, qsizetype count, ValueText valueText)
{
    QString text = kindWord + QLatin1Char('(') + QString::number(count) + QLatin1String(")[");
    const auto appendRange = [&](qsizetype from, qsizetype to) {
        for (qsizetype i = from; i < to; ++i) {
            if (i > from) {
                text += QLatin1String(", ");
            }
            text += valueText(i);
        }
    };
    if (count < kCutFrom) {
        appendRange(0, count);
    } else {
        appendRange(0, kShownAtEachEnd);
        text += QLatin1String(" .. ");
        appendRange(count - kShownAtEachEnd, count);
    }
    text += QLatin1Char(']');
    return text;
}

template <typename T> QString listText(QLatin1String kindWord, const QList<T>& values)
{
    return listText(kindWord, values.size(), [&](qsizetype i) { return numberText(values.at(i)); });
}

} // namespace

QString ArgListToStringHelper::toStringInt8List(const QList<qint8>& values)
{
    return listText(QLatin1String("Int8List"), values);
}

QString ArgListToStringHelper::toStringUInt8List(const QList<quint8>& values)
{
    return listText(QLatin1String("UInt8List"), values);
}

QString ArgListToStringHelper::toStringInt16List(const QList<qint16>& values)
{
    return listText(QLatin1String("Int16List"), values);
}

QString ArgListToStringHelper::toStringUInt16List(const QList<quint16>& values)
{
    return listText(QLatin1String("UInt16List"), values);
}

QString ArgListToStringHelper::toStringInt32List(const QList<qint32>& values)
{
    return listText(QLatin1String("Int32List"), values);
}

QString ArgListToStringHelper::toStringUInt32List(const QList<quint32>& values)
{
    return listText(QLatin1String("UInt32List"), values);
}

QString ArgListToStringHelper::toStringInt64List(const QList<qint64>& values)
{
    return listText(QLatin1String("Int64List"), values);
}

QString ArgListToStringHelper::toStringUInt64List(const QList<quint64>& values)
{
    return listText(QLatin1String("UInt64List"), values);
}

QString ArgListToStringHelper::toStringFloatList(const QList<float>& values)
{
    return listText(QLatin1String("FloatList"), values);
}

QString ArgListToStringHelper::toStringDoubleList(const QList<double>& values)
{
    return listText(QLatin1String("DoubleList"), values);
}

QString ArgListToStringHelper::toStringByteArray(const QByteArray& bytes)
{
    return listText(QLatin1String("ByteArray"), bytes.size(),
        [&](qsizetype i) { return QString::number(int(qint8(bytes.at(i)))); });
}

} // namespace serialization_impl
