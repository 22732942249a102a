/*
 * Carries ping scores as [Int32 request id, ByteArray records]. toArgs() and fromArgs() handle the
 * two arguments, toByteArray() and fromByteArray() the records packed inside the second. The
 * records have no count or separator, so their number follows from the length alone. The error of
 * the base class is not written.
 */
#include "client_server_protocol/src/diagnostics/ping/PingScoresResponse.h"

#include "foundation/prime/src/ToStringHelper.h"
#include "serialization/src/ArgList.h"
#include "serialization/src/ArgReader.h"
#include "serialization/src/ByteArrayReader.h"
#include "serialization/src/ByteArrayWriter.h"

#include <QDebug>

namespace client_server_protocol {

namespace {

// 8 bytes of key, 2 of latency and 2 of jitter. It must change together with the writes in
// toByteArray() and the reads in fromByteArray().
constexpr qint64 PingScoreRecordSize = 12;

} // namespace

PingScoresResponse::PingScoresResponse()
    : Response(NetworkMessageType::PingScoresResponse)
{ }

PingScoresResponse::PingScoresResponse(
    int requestId, const QMultiMap<qint64, PingScore>& pingScores)
    : Response(NetworkMessageType::PingScoresResponse, requestId, ResponseError())
    , m_pingScores(pingScores)
{ }

ArgList PingScoresResponse::toArgs() const
{
    ArgList args;
    args.appendInt32(requestId());
    args.appendByteArray(toByteArray(m_pingScores));
    return args;
}

PingScoresResponse PingScoresResponse::fromArgs(const ArgList& args)
{
    qint32 requestId = 0;
    QByteArray serializedPingScores;
    // Both arguments must be present, but the length of the byte array is not judged: an empty one
    // gives a non-null response without scores.
    if (!args.getInt32(0, &requestId) || !args.getByteArray(1, &serializedPingScores)) {
        qCritical() << "Wrong args:" << args.toStringBounded();
        return PingScoresResponse();
    }
    return PingScoresResponse(requestId, fromByteArray(serializedPingScores));
}

QString PingScoresResponse::toString() const
{
    ToStringHelper helper(ToStringHelper::classNameOf(Q_FUNC_INFO), Response::toString());
    // A user with several sessions appears once for each of them, under the same key.
    for (auto it = m_pingScores.cbegin(); it != m_pingScores.cend(); ++it)
        helper.append(QString::number(it.key()), it.value().toString());
    return helper.toString();
}

QByteArray PingScoresResponse::toByteArray(const QMultiMap<qint64, PingScore>& pingScores)
{
    ByteArrayWriter writer;
    for (auto it = pingScores.cbegin(); it != pingScores.cend(); ++it) {
        writer.writeInt64(it.key());
        writer.writeInt16(it.value().latencyInMillis());
        writer.writeInt16(it.value().jitterInMillis());
    }
    return writer.data();
}

QMultiMap<qint64, PingScore> PingScoresResponse::fromByteArray(
    const QByteArray& serializedPingScores)
{
    QMultiMap<qint64, PingScore> pingScores;
    ByteArrayReader reader(&serializedPingScores);
    // A full record is known to be left, so the three reads below need no checks of their own.
    // With 30 bytes the loop runs at 30 and at 18, then stops with 6 left.
    while (reader.bytesLeft() >= PingScoreRecordSize) {
        qint64 userId = 0;
        qint16 latencyInMillis = 0;
        qint16 jitterInMillis = 0;
        reader.readInt64(&userId);
        reader.readInt16(&latencyInMillis);
        reader.readInt16(&jitterInMillis);
        // Because equal keys are inserted in front, scores of one user written as A, B are held as
        // B, A after decoding.
        pingScores.insert(userId, PingScore(latencyInMillis, jitterInMillis));
    }
    return pingScores;
}

} // namespace client_server_protocol
