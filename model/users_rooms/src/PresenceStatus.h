#pragma once

#include <QString>

template <typename T> class FlatSet;

/// How a user is shown to the others. The numbers travel in the protocol and in the push
/// options, so they are fixed, with the hole at 4.
class PresenceStatus
{
public:
    enum Value : qint8 {
        Undefined = 0,
        Offline = 1,
        Available = 2,
        Away = 3,
        BusyWorking = 5,
        Sleeping = 6,
        BusyMeeting = 7,
    };

    PresenceStatus(Value value);

    Value value() const { return static_cast<Value>(m_value); }
    /// True for every status above Offline.
    bool isLoggedIn() const;
    static PresenceStatus fromInt(int value);
    QString name() const;
    /// The translated text of the current display language.
    QString displayName() const;
    static const FlatSet<PresenceStatus>& all();

    bool operator==(const PresenceStatus& other) const { return m_value == other.m_value; }
    bool operator!=(const PresenceStatus& other) const { return m_value != other.m_value; }
    bool operator<(const PresenceStatus& other) const { return m_value < other.m_value; }

private:
    qint8 m_value;
};
