/*
 * Converts account states to and from numbers and names, and decides which changes of state are
 * allowed. isTransitionAllowed only answers; it changes nothing, so the caller has to ask before
 * replacing a status.
 */
#include "model/users_rooms/src/UserStatus.h"

#include <QDebug>

UserStatus::UserStatus(Value value)
    : m_value(static_cast<qint8>(value))
{ }

UserStatus UserStatus::fromInt(int value)
{
    switch (value) {
    case Active:
        return UserStatus(Active);
    case Suspended:
        return UserStatus(Suspended);
    case DeletionInProgress:
        return UserStatus(DeletionInProgress);
    default:
        qCritical() << "Unexpected intValue:" << value;
        return UserStatus(Suspended);
    }
}

QString UserStatus::name() const
{
    switch (m_value) {
    case Active:
        return QStringLiteral("Active");
    case Suspended:
        return QStringLiteral("Suspended");
    case DeletionInProgress:
        return QStringLiteral("DeletionInProgress");
    default:
        qCritical() << "Unexpected m_value:" << int(m_value);
        return QString::number(int(m_value));
    }
}

const QList<UserStatus>& UserStatus::all()
{
    // Kept by hand, so a new state has to be added here as well as to the switches.
    static const QList<UserStatus> values { UserStatus(Active), UserStatus(Suspended),
        UserStatus(DeletionInProgress) };
    return values;
}

bool UserStatus::isTransitionAllowed(Value newValue) const
{
    // No listed state may change to itself. DeletionInProgress can be left only for Suspended, so
    // getting back to Active takes two steps: 2 to 1, then 1 to 0.
    switch (newValue) {
    case Active:
        return m_value == Suspended;
    case Suspended:
        return m_value == Active || m_value == DeletionInProgress;
    case DeletionInProgress:
        return m_value != DeletionInProgress;
    default:
        qCritical() << "Unexpected newValue:" << int(newValue);
        return false;
    }
}
