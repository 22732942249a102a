#pragma once

#include <QString>
#include <QtGlobal>

template <typename T> class FlatSet;

/// The codec of an encoded video frame.
class VideoCodingFormat
{
public:
    enum Value : qint8 {
        Undefined = 0,
        H264 = 1,
        H265 = 2,
        VP9 = 3,
        AV1 = 4,
    };

    VideoCodingFormat(Value value);

    Value value() const { return m_value; }
    /// Logs critically and gives Undefined for a number outside the enumeration.
    static VideoCodingFormat fromInt(int intValue);
    QString name() const;
    /// All five formats in ascending order; built once, shared for the life of the process.
    static const FlatSet<VideoCodingFormat>& all();

    bool operator==(const VideoCodingFormat& other) const = default;
    auto operator<=>(const VideoCodingFormat& other) const = default;

private:
    Value m_value;
};
