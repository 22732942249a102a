#pragma once

#include "client_server_protocol/src/text_message/read_timestamps/SetTextMessagesReadTimestampsRequest.h"
#include "network_message_processor/src/RequestHandler.h"

#include <QMap>

namespace network_message_processor_impl {

/// Records when the requester read messages; the answer is always a success.
class SetTextMessagesReadTimestampsRequestHandler : public RequestHandler
{
public:
    explicit SetTextMessagesReadTimestampsRequestHandler(
        const client_server_protocol::SetTextMessagesReadTimestampsRequest& request);

    client_server_protocol::Response* handle() override;

    /// No read time lies before this moment (2022-07-23 21:00:00 UTC).
    static constexpr qint64 MinReadUtcMillis = 1658610000000;

    /// The read time of each id, clamped to now..MinReadUtcMillis; every id read now when no
    /// times are given; empty when the lists differ in length. An id given twice keeps its last
    /// pair.
    static QMap<qint64, qint64> readTimestampsById(
        const QList<qint64>& textMessageIds, const QList<qint64>& readTimestamps, qint64 now);

private:
    client_server_protocol::SetTextMessagesReadTimestampsRequest m_request;
};

} // namespace network_message_processor_impl
