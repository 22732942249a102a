/*
 * Wraps a three-valued permission state, with conversions to a name and from a number, and the
 * rule by which a later level overrides an earlier one.
 */
#include "model/permissions_options/src/PermissionState.h"

#include <QDebug>

PermissionState::PermissionState(Value value)
    : m_value(value)
{ }

QString PermissionState::name() const
{
    switch (m_value) {
    case Denied:
        return QStringLiteral("Denied");
    case Granted:
        return QStringLiteral("Granted");
    case Inherited:
        return QStringLiteral("Inherited");
    }
    // Reached only when the object was built from a number cast to Value, since the constructor
    // does not check its argument.
    qCritical() << "Unexpected m_value:" << int(m_value);
    return QString::number(m_value);
}

PermissionState PermissionState::fromInt(int intValue)
{
    switch (intValue) {
    case Denied:
        return PermissionState(Denied);
    case Granted:
        return PermissionState(Granted);
    case Inherited:
        return PermissionState(Inherited);
    }
    qCritical() << "Unexpected intValue:" << intValue;
    return PermissionState(Inherited);
}

const QList<PermissionState>& PermissionState::all()
{
    static const QList<PermissionState> values { PermissionState(Denied), PermissionState(Granted),
        PermissionState(Inherited) };
    return values;
}

PermissionState PermissionState::overriddenBy(const PermissionState& other) const
{
    // Granted overridden by Inherited stays Granted; Granted overridden by Denied becomes Denied.
    return other.m_value == Inherited ? *this : other;
}
