#pragma once

#include <QString>
#include <QtGlobal>

namespace client_server_protocol {

/// Why a call ended: 1 to 5 are set by clients, 6 and 7 by the server.
class CallEndReason
{
public:
    enum Value : qint8 {
        Unknown = 0,
        DialingCanceled = 1,
        ResponseTimedOut = 2,
        CallDeclined = 3,
        CallCompleted = 4,
        CalleeIsBusy = 5,
        CalleeIsNotLoggedInError = 6,
        CalleeIsWrongError = 7,
    };

    CallEndReason(Value value = Unknown);

    Value value() const { return m_value; }
    /// A number outside 0 to 7 logs at critical level and gives Unknown.
    static CallEndReason fromInt(int value);
    QString name() const;
    /// The text for a client to show, in the display language; name() for 0, 6 and 7.
    QString displayText() const;

    bool operator==(const CallEndReason& other) const { return m_value == other.m_value; }
    bool operator!=(const CallEndReason& other) const { return m_value != other.m_value; }

private:
    Value m_value;
};

} // namespace client_server_protocol
