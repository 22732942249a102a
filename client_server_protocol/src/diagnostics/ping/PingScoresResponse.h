#pragma once

#include "client_server_protocol/src/core/Response.h"
#include "model/sessions_health/src/PingScore.h"

#include <QByteArray>
#include <QMultiMap>

namespace client_server_protocol {

/// One PingScore per user session, keyed by the session's user id. Carries no error on the
/// wire.
class PingScoresResponse : public Response
{
public:
    PingScoresResponse();
    PingScoresResponse(int requestId, const QMultiMap<qint64, PingScore>& pingScores);

    ArgList toArgs() const override;
    static PingScoresResponse fromArgs(const ArgList& args);
    QString toString() const override;

    /// 12 bytes per entry in map order: key (8), latency (2), jitter (2), little-endian.
    static QByteArray toByteArray(const QMultiMap<qint64, PingScore>& pingScores);
    /// Never fails: a tail shorter than 12 bytes is ignored. Each record goes in front of the
    /// values its key already holds, as multimap insertion does.
    static QMultiMap<qint64, PingScore> fromByteArray(const QByteArray& serializedPingScores);

    const QMultiMap<qint64, PingScore>& pingScores() const { return m_pingScores; }

private:
    QMultiMap<qint64, PingScore> m_pingScores;
};

} // namespace client_server_protocol
