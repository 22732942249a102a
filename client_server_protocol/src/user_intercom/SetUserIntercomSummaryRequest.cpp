/*
 * Transports four sets of room ids, for listening, talking, watching video and streaming video,
 * behind one request id. toArgs gives each set one list element and fromArgs turns each element
 * back into a set. The sets share one type, so their order in both methods and in the constructor
 * call is all that tells them apart.
 */
#include "client_server_protocol/src/user_intercom/SetUserIntercomSummaryRequest.h"

#include "foundation/prime/src/ToStringHelper.h"
#include "serialization/src/ArgList.h"
#include "serialization/src/ArgReader.h"

#include <QDebug>

namespace client_server_protocol {

SetUserIntercomSummaryRequest::SetUserIntercomSummaryRequest()
    : Request(NetworkMessageType::SetUserIntercomSummaryRequest)
{ }

SetUserIntercomSummaryRequest::SetUserIntercomSummaryRequest(int requestId,
    const FlatSet<qint64>& listenInRoomIds, const FlatSet<qint64>& talkToRoomIds,
    const FlatSet<qint64>& watchVideoInRoomIds, const FlatSet<qint64>& streamVideoToRoomIds)
    : Request(NetworkMessageType::SetUserIntercomSummaryRequest, requestId)
    , m_listenInRoomIds(listenInRoomIds)
    , m_talkToRoomIds(talkToRoomIds)
    , m_watchVideoInRoomIds(watchVideoInRoomIds)
    , m_streamVideoToRoomIds(streamVideoToRoomIds)
{ }

SetUserIntercomSummaryRequest::~SetUserIntercomSummaryRequest() = default;

ArgList SetUserIntercomSummaryRequest::toArgs() const
{
    ArgList args;
    // For request 7 with the sets {1, 2}, {}, {3} and {}, the list becomes 7, [1, 2], [], [3], [].
    // The empty sets hold their places, so [3] is still read as the rooms to watch video in.
    args.appendInt32(requestId());
    // Swapping two of these lines would still compile and decode without error, but rooms to
    // listen in would arrive as rooms to talk to.
    args.appendInt64List(m_listenInRoomIds);
    args.appendInt64List(m_talkToRoomIds);
    args.appendInt64List(m_watchVideoInRoomIds);
    args.appendInt64List(m_streamVideoToRoomIds);
    return args;
}

SetUserIntercomSummaryRequest SetUserIntercomSummaryRequest::fromArgs(const ArgList& args)
{
    ArgReader reader(args);
    const qint32 requestId = reader.nextInt32();
    // The lists are turned into sets before the error check; they are locals, so a failed decode
    // simply drops them.
    const FlatSet<qint64> listenInRoomIds = FlatSet<qint64>(reader.nextInt64List());
    const FlatSet<qint64> talkToRoomIds = FlatSet<qint64>(reader.nextInt64List());
    const FlatSet<qint64> watchVideoInRoomIds = FlatSet<qint64>(reader.nextInt64List());
    const FlatSet<qint64> streamVideoToRoomIds = FlatSet<qint64>(reader.nextInt64List());
    if (reader.hasError()) {
        qCritical() << "Wrong args:" << args.toStringBounded();
        return SetUserIntercomSummaryRequest();
    }
    return SetUserIntercomSummaryRequest(
        requestId, listenInRoomIds, talkToRoomIds, watchVideoInRoomIds, streamVideoToRoomIds);
}

QString SetUserIntercomSummaryRequest::toString() const
{
    ToStringHelper helper(ToStringHelper::classNameOf(Q_FUNC_INFO), QString());
    helper.append(QStringLiteral("m_isNull"), isNull());
    // With no user id in the message, the request id is what ties this text to a particular
    // exchange.
    helper.append(QStringLiteral("requestId()"), requestId());
    helper.append(QStringLiteral("m_listenInRoomIds"), m_listenInRoomIds);
    helper.append(QStringLiteral("m_talkToRoomIds"), m_talkToRoomIds);
    helper.append(QStringLiteral("m_watchVideoInRoomIds"), m_watchVideoInRoomIds);
    helper.append(QStringLiteral("m_streamVideoToRoomIds"), m_streamVideoToRoomIds);
    return helper.toString();
}

} // namespace client_server_protocol
