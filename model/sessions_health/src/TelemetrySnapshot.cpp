/*
 * Converts a telemetry sample to bytes and back through a map, so the count is found by key and
 * not by position.
 */
#include "model/sessions_health/src/TelemetrySnapshot.h"

#include "foundation/prime/src/ToStringHelper.h"
#include "serialization/src/ArgMap.h"

#include <QDebug>

namespace {

// Part of the byte form: with another value, bytes written earlier would read as 0.
constexpr qint16 kTcpConnectionCountKey = 0;

} // namespace

TelemetrySnapshot::TelemetrySnapshot(qint32 tcpConnectionCount)
    : m_tcpConnectionCount(tcpConnectionCount)
{ }

QByteArray TelemetrySnapshot::toByteArray() const
{
    ArgMap map;
    map.insertInt32(kTcpConnectionCountKey, m_tcpConnectionCount);
    return map.toByteArray();
}

TelemetrySnapshot TelemetrySnapshot::fromByteArray(const QByteArray& bytes)
{
    ArgMap map;
    if (!ArgMap::fromByteArray(bytes, &map)) {
        qCritical() << "Wrong serializedTelemetrySnapshot format";
        return TelemetrySnapshot();
    }
    // A readable map without the key also gives 0, so 0 alone does not prove a measured count.
    return TelemetrySnapshot(map.getInt32(kTcpConnectionCountKey, 0));
}

QString TelemetrySnapshot::toString() const
{
    ToStringHelper helper(ToStringHelper::classNameOf(Q_FUNC_INFO), QString());
    helper.append(QStringLiteral("m_tcpConnectionCount"), m_tcpConnectionCount);
    return helper.toString();
}
