#pragma once

#include <QList>
#include <QString>

/// The state of a user account and the rule of allowed state changes.
class UserStatus
{
public:
    enum Value : qint8 {
        Active = 0,
        Suspended = 1,
        DeletionInProgress = 2,
    };

    UserStatus(Value value);

    Value value() const { return static_cast<Value>(m_value); }
    /// Unknown numbers log and give Suspended, the safe side for an account of unclear state.
    static UserStatus fromInt(int value);
    QString name() const;
    static const QList<UserStatus>& all();
    bool isTransitionAllowed(Value newValue) const;

    bool operator==(const UserStatus& other) const { return m_value == other.m_value; }
    bool operator!=(const UserStatus& other) const { return m_value != other.m_value; }
    bool operator<(const UserStatus& other) const { return m_value < other.m_value; }

private:
    qint8 m_value;
};
