/*
 * Names the messages to clear in a room through one of two sources: a minimum age or a
 * creation-time range. An age of -1 means that the range counts, and both constructors and the
 * wire format follow this rule. The list has five values in either case, so fromArgs reads them
 * all and then picks the constructor by the age. An age becomes a range only when
 * toLocalTimeTopLevelTextMessageCreatedTimeRange is called, against the clock of the machine that
 * calls it.
 */
#include "client_server_protocol/src/room/ClearChatHistoryRequest.h"

#include "foundation/prime/src/ToStringHelper.h"
#include "serialization/src/ArgList.h"
#include "serialization/src/ArgReader.h"

#include <QDateTime>
#include <QDebug>
#include <limits>

namespace {

// The age comes from the wire: an extreme one must not overflow, and clamps to the widest range.
qint64 saturatingSubtract(qint64 a, qint64 b)
{
    qint64 result = 0;
    // A subtraction overflows only when the signs of a and b differ, so the sign of b tells the
    // direction: 1 minus the lowest value goes past the maximum, and -2 minus the highest value
    // goes below the minimum.
    if (__builtin_sub_overflow(a, b, &result))
        return b < 0 ? std::numeric_limits<qint64>::max() : std::numeric_limits<qint64>::min();
    return result;
}

} // namespace

namespace client_server_protocol {

ClearChatHistoryRequest::ClearChatHistoryRequest()
    : Request(NetworkMessageType::ClearChatHistoryRequest)
    , m_roomId(0)
    , m_minAgeInMillis(-1)
    , m_topLevelTextMessageCreatedTimeRange()
{ }

// Leaves the range default-constructed, so that the age is the only source.
ClearChatHistoryRequest::ClearChatHistoryRequest(
    int requestId, qint64 roomId, qint64 minAgeInMillis)
    : Request(NetworkMessageType::ClearChatHistoryRequest, requestId)
    , m_roomId(roomId)
    , m_minAgeInMillis(minAgeInMillis)
{ }

ClearChatHistoryRequest::ClearChatHistoryRequest(
    int requestId, qint64 roomId, const TimeRange& topLevelTextMessageCreatedTimeRange)
    : Request(NetworkMessageType::ClearChatHistoryRequest, requestId)
    , m_roomId(roomId)
    , m_minAgeInMillis(-1)
    , m_topLevelTextMessageCreatedTimeRange(topLevelTextMessageCreatedTimeRange)
{ }

ClearChatHistoryRequest::~ClearChatHistoryRequest() = default;

TimeRange ClearChatHistoryRequest::toLocalTimeTopLevelTextMessageCreatedTimeRange() const
{
    // Must come first: the default request has neither source and would otherwise be logged as an
    // error below.
    if (isNull())
        return TimeRange();
    const bool hasAge = m_minAgeInMillis != -1;
    const bool hasRange = !m_topLevelTextMessageCreatedTimeRange.isNull();
    if (!hasAge && !hasRange) {
        qCritical() << "No source of truth";
        return TimeRange();
    }
    if (hasAge && hasRange) {
        qCritical() << "Two different sources of truth";
        return TimeRange();
    }
    if (hasRange)
        return m_topLevelTextMessageCreatedTimeRange;
    // The clock is read on each call, so a later call gives a later end. With the clock at
    // 1700000000000 and an age of 86400000 (one day), the range is 0 to 1699913600000.
    return TimeRange(0, saturatingSubtract(QDateTime::currentMSecsSinceEpoch(), m_minAgeInMillis));
}

ArgList ClearChatHistoryRequest::toArgs() const
{
    ArgList args;
    args.appendInt32(requestId());
    args.appendInt64(m_roomId);
    args.appendInt64(m_minAgeInMillis);
    // An age request sends the bounds of its unused range too, which keeps the positions fixed.
    args.appendInt64(m_topLevelTextMessageCreatedTimeRange.fromUtcInMillis());
    args.appendInt64(m_topLevelTextMessageCreatedTimeRange.toUtcInMillis());
    return args;
}

QString ClearChatHistoryRequest::toString() const
{
    ToStringHelper helper(ToStringHelper::classNameOf(Q_FUNC_INFO), QString());
    helper.append(QStringLiteral("m_isNull"), isNull());
    helper.append(QStringLiteral("m_roomId"), m_roomId);
    helper.append(QStringLiteral("m_topLevelTextMessageCreatedTimeRange.toString()"),
        m_topLevelTextMessageCreatedTimeRange.toString());
    return helper.toString();
}

ClearChatHistoryRequest ClearChatHistoryRequest::fromArgs(const ArgList& args)
{
    ArgReader reader(args);
    const qint32 requestId = reader.nextInt32();
    const qint64 roomId = reader.nextInt64();
    const qint64 minAgeInMillis = reader.nextInt64();
    const qint64 fromUtcInMillis = reader.nextInt64();
    const qint64 toUtcInMillis = reader.nextInt64();
    if (reader.hasError()) {
        qCritical() << "Wrong args:" << args.toStringBounded();
        return ClearChatHistoryRequest();
    }
    // The values 7, 42, -1, 1000, 2000 give the range 1000 to 2000 for room 42. With 60000 in
    // place of -1 they give an age of one minute, and the two bounds are dropped, so a decoded
    // request cannot hold both sources.
    if (minAgeInMillis == -1)
        return ClearChatHistoryRequest(
            requestId, roomId, TimeRange(fromUtcInMillis, toUtcInMillis));
    return ClearChatHistoryRequest(requestId, roomId, minAgeInMillis);
}

} // namespace client_server_protocol
