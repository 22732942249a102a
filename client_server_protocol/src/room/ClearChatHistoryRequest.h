#pragma once

#include "client_server_protocol/src/core/ErrorOnlyResponse.h"
#include "client_server_protocol/src/core/Request.h"
#include "foundation/prime/src/TimeRange.h"

namespace client_server_protocol {

/// Clears the top-level history of a room, chosen either by an age or by a creation-time range.
class ClearChatHistoryRequest : public Request
{
public:
    ClearChatHistoryRequest();
    /// Clears what is older than the age (-1 for none) at the time the request is handled.
    ClearChatHistoryRequest(int requestId, qint64 roomId, qint64 minAgeInMillis);
    /// Clears the top-level messages created within the range.
    ClearChatHistoryRequest(
        int requestId, qint64 roomId, const TimeRange& topLevelTextMessageCreatedTimeRange);
    ~ClearChatHistoryRequest() override;

    qint64 roomId() const { return m_roomId; }
    qint64 minAgeInMillis() const { return m_minAgeInMillis; }
    const TimeRange& topLevelTextMessageCreatedTimeRange() const
    {
        return m_topLevelTextMessageCreatedTimeRange;
    }

    /// The creation-time range (UTC milliseconds) of the top-level messages to clear: the range
    /// given, or everything up to now minus the age given. A null range when the request is null
    /// or names neither or both sources (logged).
    TimeRange toLocalTimeTopLevelTextMessageCreatedTimeRange() const;

    ArgList toArgs() const override;
    QString toString() const override;

    static ClearChatHistoryRequest fromArgs(const ArgList& args);

private:
    qint64 m_roomId;
    qint64 m_minAgeInMillis;
    TimeRange m_topLevelTextMessageCreatedTimeRange;
};

class ClearChatHistoryResponse : public ErrorOnlyResponse<ClearChatHistoryResponse,
                                     NetworkMessageType::ClearChatHistoryResponse>
{
public:
    using ErrorOnlyResponse::ErrorOnlyResponse;
    static ClearChatHistoryResponse fromArgs(const ArgList& args)
    {
        return decode(args, QT_MESSAGELOG_FILE, QT_MESSAGELOG_LINE, QT_MESSAGELOG_FUNC);
    }
};

} // namespace client_server_protocol
