#pragma once

#include <QString>
#include <QtGlobal>

/// The kind of a push payload; each number names one payload class.
class PushPayloadType
{
public:
    enum Value : qint8 {
        Unknown = 0,
        Test = 1,
        TextMessage = 2,
        Nudge = 3,
        VoIp = 4,
        Legacy = 5,
    };

    PushPayloadType(Value value);

    Value value() const { return m_value; }
    /// Logs critically and gives Unknown for a number outside the enumeration.
    static PushPayloadType fromInt(int intValue);
    QString name() const;

    bool operator==(const PushPayloadType& other) const = default;
    auto operator<=>(const PushPayloadType& other) const = default;

private:
    Value m_value;
};
