/*
 * Serializes, parses and prints the request to ring a set of room members. The body is the request
 * id, the room id and a list of Int64 user ids. The ids are held as a FlatSet, but arrive as a
 * QList that fromArgs converts.
 */
#include "client_server_protocol/src/call/StartCallRequest.h"

#include "foundation/prime/src/ToStringHelper.h"
#include "serialization/src/ArgList.h"
#include "serialization/src/ArgReader.h"

#include <QDebug>

namespace client_server_protocol {

// The set of callees starts out empty through its own default constructor.
StartCallRequest::StartCallRequest()
    : Request(NetworkMessageType::StartCallRequest)
    , m_roomId(0)
{ }

StartCallRequest::StartCallRequest(
    int requestId, long long roomId, const FlatSet<long long>& calleeUserIds)
    : Request(NetworkMessageType::StartCallRequest, requestId)
    , m_roomId(roomId)
    , m_calleeUserIds(calleeUserIds)
{ }

ArgList StartCallRequest::toArgs() const
{
    ArgList args;
    args.appendInt32(requestId());
    args.appendInt64(m_roomId);
    args.appendInt64List(m_calleeUserIds);
    return args;
}

StartCallRequest StartCallRequest::fromArgs(const ArgList& args)
{
    ArgReader reader(args);
    const qint32 requestId = reader.nextInt32();
    const qint64 roomId = reader.nextInt64();
    const QList<qint64> calleeUserIds = reader.nextInt64List();
    if (reader.hasError()) {
        qCritical() << "Wrong args:" << args.toStringBounded();
        return StartCallRequest();
    }
    // The conversion to a set happens only once the reader has reported no error, so a damaged
    // list never reaches the request.
    return StartCallRequest(requestId, roomId, FlatSet<long long>(calleeUserIds));
}

QString StartCallRequest::toString() const
{
    // Appends the null flag and request id itself, where the accept and end requests hand
    // Request::toString() to the helper.
    ToStringHelper helper(ToStringHelper::classNameOf(Q_FUNC_INFO), QString());
    helper.append(QStringLiteral("m_isNull"), isNull());
    helper.append(QStringLiteral("requestId()"), requestId());
    helper.append(QStringLiteral("m_roomId"), m_roomId);
    helper.append(QStringLiteral("m_calleeUserIds"), m_calleeUserIds);
    return helper.toString();
}

} // namespace client_server_protocol
