#pragma once

#include <QByteArray>
#include <QLatin1String>
#include <QList>
#include <QString>
#include <QtGlobal>

#include <type_traits>

namespace serialization_impl {

/// The text of one number of a list or a scalar: integers in decimal, floating-point values with
/// six significant digits.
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

/// Log texts of numeric lists and byte arrays: "<Kind>List(<count>)[values]", cut to the first
/// and last three values (" .. " between) once a list holds 8 values or more.
class ArgListToStringHelper
{
public:
    static QString toStringInt8List(const QList<qint8>& values);
    static QString toStringUInt8List(const QList<quint8>& values);
    static QString toStringInt16List(const QList<qint16>& values);
    static QString toStringUInt16List(const QList<quint16>& values);
    static QString toStringInt32List(const QList<qint32>& values);
    static QString toStringUInt32List(const QList<quint32>& values);
    static QString toStringInt64List(const QList<qint64>& values);
    static QString toStringUInt64List(const QList<quint64>& values);
    static QString toStringFloatList(const QList<float>& values);
    static QString toStringDoubleList(const QList<double>& values);
    /// The bytes as signed decimals, under the kind word "ByteArray".
    static QString toStringByteArray(const QByteArray& bytes);

    /// The list text of count values, valueText(i) giving the text of value i; only the values
    /// shown are asked for.
    template <typename ValueText>
    static QString listText(QLatin1String kindWord, qsizetype count, ValueText valueText)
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
        if (count < CutFrom) {
            appendRange(0, count);
        } else {
            appendRange(0, ShownAtEachEnd);
            text += QLatin1String(" .. ");
            appendRange(count - ShownAtEachEnd, count);
        }
        text += QLatin1Char(']');
        return text;
    }

private:
    // Lists of this many values or more show only their first and last three.
    static constexpr qsizetype CutFrom = 8;
    static constexpr qsizetype ShownAtEachEnd = 3;
};

} // namespace serialization_impl
