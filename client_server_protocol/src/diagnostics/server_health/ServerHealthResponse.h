#pragma once

#include "client_server_protocol/src/core/Response.h"
#include "model/sessions_health/src/OrlimoServerHealth.h"

#include <QString>

namespace client_server_protocol {

/// The latest health sample with the server's version, protocol range, uptime and counts of
/// connections and sessions. Carries no error on the wire.
class ServerHealthResponse : public Response
{
public:
    ServerHealthResponse();
    ServerHealthResponse(int requestId, const OrlimoServerHealth& orlimoServerHealth,
        const QString& orlimoServerVersion, short minProtocolVersion, short maxProtocolVersion,
        qint64 uptimeInMillis, int numberOfTcpConnections, int numberOfUserSessions);

    ArgList toArgs() const override;
    /// Uptime and the two counts are read only as a group, from lists of 8 or more elements.
    /// Empty or unreadable health bytes make the whole message undecodable.
    static ServerHealthResponse fromArgs(const ArgList& args);
    QString toString() const override;

    const OrlimoServerHealth& orlimoServerHealth() const { return m_orlimoServerHealth; }
    const QString& orlimoServerVersion() const { return m_orlimoServerVersion; }
    qint16 orlimoServerMinProtocolVersion() const { return m_orlimoServerMinProtocolVersion; }
    qint16 orlimoServerMaxProtocolVersion() const { return m_orlimoServerMaxProtocolVersion; }
    qint64 orlimoServerUptimeInMillis() const { return m_orlimoServerUptimeInMillis; }
    qint32 numberOfTcpConnections() const { return m_numberOfTcpConnections; }
    qint32 numberOfUserSessions() const { return m_numberOfUserSessions; }

private:
    OrlimoServerHealth m_orlimoServerHealth;
    QString m_orlimoServerVersion;
    qint16 m_orlimoServerMinProtocolVersion;
    qint16 m_orlimoServerMaxProtocolVersion;
    qint64 m_orlimoServerUptimeInMillis;
    qint32 m_numberOfTcpConnections;
    qint32 m_numberOfUserSessions;
};

} // namespace client_server_protocol
