/*
 * Carries two memory readings as [Int32 request id, Int64 before, Int64 after]. toArgs() and
 * fromArgs() must keep the same order: both readings are Int64, so swapping them on one side would
 * decode without any error. The error of the base class is not written, and a decoded response
 * gets a default ResponseError.
 */
#include "client_server_protocol/src/diagnostics/ClearStorageCacheResponse.h"

#include "foundation/prime/src/ToStringHelper.h"
#include "serialization/src/ArgList.h"
#include "serialization/src/ArgReader.h"

#include <QDebug>

namespace client_server_protocol {

ClearStorageCacheResponse::ClearStorageCacheResponse()
    : Response(NetworkMessageType::ClearStorageCacheResponse)
    , m_ramUseInBytesBefore(0)
    , m_ramUseInBytesAfter(0)
{ }

ClearStorageCacheResponse::ClearStorageCacheResponse(
    int requestId, qint64 ramUseInBytesBefore, qint64 ramUseInBytesAfter)
    : Response(NetworkMessageType::ClearStorageCacheResponse, requestId, ResponseError())
    , m_ramUseInBytesBefore(ramUseInBytesBefore)
    , m_ramUseInBytesAfter(ramUseInBytesAfter)
{ }

ArgList ClearStorageCacheResponse::toArgs() const
{
    ArgList args;
    args.appendInt32(requestId());
    args.appendInt64(m_ramUseInBytesBefore);
    args.appendInt64(m_ramUseInBytesAfter);
    return args;
}

ClearStorageCacheResponse ClearStorageCacheResponse::fromArgs(const ArgList& args)
{
    ArgReader reader(args);
    const qint32 requestId = reader.nextInt32();
    const qint64 ramUseInBytesBefore = reader.nextInt64();
    const qint64 ramUseInBytesAfter = reader.nextInt64();
    // One check covers the three reads. If it reports an error, the whole message is replaced by a
    // null response, so an id that was read correctly is dropped too.
    if (reader.hasError()) {
        qCritical() << "Wrong args:" << args.toStringBounded();
        return ClearStorageCacheResponse();
    }
    return ClearStorageCacheResponse(requestId, ramUseInBytesBefore, ramUseInBytesAfter);
}

QString ClearStorageCacheResponse::toString() const
{
    // The base text already holds the null flag, the id and the error, so only the two readings
    // are appended here.
    ToStringHelper helper(ToStringHelper::classNameOf(Q_FUNC_INFO), Response::toString());
    helper.append(QStringLiteral("m_ramUseInBytesBefore"), m_ramUseInBytesBefore);
    helper.append(QStringLiteral("m_ramUseInBytesAfter"), m_ramUseInBytesAfter);
    return helper.toString();
}

} // namespace client_server_protocol
