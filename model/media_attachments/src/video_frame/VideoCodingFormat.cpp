/*
 * Turns numbers into codec values and values into names, and lists the known codecs. A new codec
 * needs a case in both switches and an entry in the list of all(), as the three are kept in step
 * by hand.
 */
#include "model/media_attachments/src/video_frame/VideoCodingFormat.h"

#include "serialization/src/FlatSet.h"

#include <QDebug>

VideoCodingFormat::VideoCodingFormat(Value value)
    : m_value(value)
{ }

VideoCodingFormat VideoCodingFormat::fromInt(int intValue)
{
    switch (intValue) {
    case Undefined:
    case H264:
    case H265:
    case VP9:
    case AV1:
        return VideoCodingFormat(static_cast<Value>(intValue));
    // For example, 5 is one past AV1, so it is logged and becomes Undefined, whereas 0 gives
    // Undefined without a log.
    default:
        qCritical() << "Unexpected intValue:" << intValue;
        return VideoCodingFormat(Undefined);
    }
}

QString VideoCodingFormat::name() const
{
    switch (m_value) {
    case Undefined:
        return QStringLiteral("Undefined");
    case H264:
        return QStringLiteral("H264");
    case H265:
        return QStringLiteral("H265");
    case VP9:
        return QStringLiteral("VP9");
    case AV1:
        return QStringLiteral("AV1");
    }
    // Reached only by a number cast straight to Value, past fromInt(); 9 would give the text "9".
    qCritical() << "Unhandled case:" << static_cast<int>(m_value);
    return QString::number(static_cast<int>(m_value));
}

const FlatSet<VideoCodingFormat>& VideoCodingFormat::all()
{
    // A function-local static is built once, also when several threads ask first together.
    static const FlatSet<VideoCodingFormat> formats = [] {
        // The set's constructor sorts the list and drops repeats.
        return FlatSet<VideoCodingFormat>(
            QList<VideoCodingFormat> { Undefined, H264, H265, VP9, AV1 });
    }();
    return formats;
}
