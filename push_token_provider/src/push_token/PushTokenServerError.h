#pragma once

#include <QString>
#include <QtGlobal>

/// The error code in a reply of the push-token service.
class PushTokenServerError
{
public:
    enum Value : qint8 {
        NoError = 0,
        ServerTooBusy = 1,
        TooManyRequests = 2,
        BadRequest = 3,
        InternalServerError = 5,
        UnspecifiedError = 100,
    };

    PushTokenServerError(Value value = NoError)
        : m_value(value)
    { }

    Value value() const { return m_value; }
    /// The enumerator's name; a value outside the enumeration logs critical and gives its number.
    QString name() const;

    /// Numbers outside the enumeration give UnspecifiedError with a critical log line.
    static PushTokenServerError fromInt(int value);

    bool operator==(const PushTokenServerError& other) const { return m_value == other.m_value; }
    bool operator!=(const PushTokenServerError& other) const { return m_value != other.m_value; }

private:
    Value m_value;
};
