#include "foundation/misc/src/IpV4Address.h"

#include "foundation/prime/src/Scalars.h"

#include <QStringList>

IpV4Address::IpV4Address(quint32 value)
    : m_isNull(false)
    , m_value(value)
{ }

QString IpV4Address::toHexString() const
{
    return QStringLiteral("%1").arg(m_value, 8, 16, QLatin1Char('0'));
}

IpV4Address IpV4Address::fromDotSeparatedString(const QString& text)
{
    // Empty parts are kept so that they count: "1.2..3.4" has five and is refused.
    const QStringList parts = text.trimmed().split(QLatin1Char('.'), Qt::KeepEmptyParts);
    if (parts.size() != 4)
        return IpV4Address();
    quint32 value = 0;
    for (const QString& part : parts) {
        quint8 byte = 0;
        if (!Scalars::fromString(part, &byte, 10))
            return IpV4Address();
        value = (value << 8) | byte;
    }
    return IpV4Address(value);
}

QString IpV4Address::toDotSeparatedString(quint32 value)
{
    return QString::number((value >> 24) & 0xff) + QLatin1Char('.')
        + QString::number((value >> 16) & 0xff) + QLatin1Char('.')
        + QString::number((value >> 8) & 0xff) + QLatin1Char('.') + QString::number(value & 0xff);
}
