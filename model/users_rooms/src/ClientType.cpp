/*
 * Converts between client platform numbers, typed values and fixed English names. Numbers enter
 * through fromInt, which checks them before the cast to Value.
 */
#include "model/users_rooms/src/ClientType.h"

#include <QDebug>

ClientType::ClientType(Value value)
    : m_value(static_cast<qint8>(value))
{ }

ClientType ClientType::fromInt(int value)
{
    // The enum runs from 0 to 6 without holes, so two comparisons are enough: 6 passes as Web,
    // while 7 or -1 is logged and becomes Unknown.
    if (value < Unknown || value > Web) {
        qCritical() << "Unexpected intValue:" << value;
        return ClientType(Unknown);
    }
    return ClientType(static_cast<Value>(value));
}

QString ClientType::name() const
{
    switch (m_value) {
    case Unknown:
        return QStringLiteral("Unknown");
    case Windows:
        return QStringLiteral("Windows");
    case MacOS:
        return QStringLiteral("MacOS");
    case LinuxDesktop:
        return QStringLiteral("LinuxDesktop");
    case Android:
        return QStringLiteral("Android");
    case iOS:
        return QStringLiteral("iOS");
    case Web:
        return QStringLiteral("Web");
    default:
        // Numbers from fromInt do not get here; an unchecked cast to Value can.
        qCritical() << "Unexpected m_value:" << int(m_value);
        return QString::number(int(m_value));
    }
}

bool ClientType::isMobile() const { return m_value == Android || m_value == iOS; }

ClientType ClientType::currentType() { return ClientType(LinuxDesktop); }
