/*
 * Declares the request that sets four groups of rooms at once, to listen in, talk to, watch video
 * in and stream video to, and the response that answers it. A group without rooms is sent as an
 * empty set, not left out. The response has no data of its own beyond its base.
 */
#pragma once

#include "client_server_protocol/src/core/ErrorOnlyResponse.h"
#include "client_server_protocol/src/core/Request.h"
#include "serialization/src/FlatSet.h"

class ArgList;

namespace client_server_protocol {

/// Carries no user id: the summary is that of the requesting session's user.
class SetUserIntercomSummaryRequest : public Request
{
public:
    SetUserIntercomSummaryRequest();
    // The compiler accepts the four sets in any order, as they have one type. The expected order
    // is listen, talk, watch, stream, the same as in the argument list.
    SetUserIntercomSummaryRequest(int requestId, const FlatSet<qint64>& listenInRoomIds,
        const FlatSet<qint64>& talkToRoomIds, const FlatSet<qint64>& watchVideoInRoomIds,
        const FlatSet<qint64>& streamVideoToRoomIds);
    ~SetUserIntercomSummaryRequest() override;

    ArgList toArgs() const override;
    /// The null message, after one critical "Wrong args:" log, when the list does not decode.
    static SetUserIntercomSummaryRequest fromArgs(const ArgList& args);
    QString toString() const override;

    // These accessors return references into the request; a caller that needs a set after the
    // request is gone has to copy it.
    const FlatSet<qint64>& listenInRoomIds() const { return m_listenInRoomIds; }
    const FlatSet<qint64>& talkToRoomIds() const { return m_talkToRoomIds; }
    const FlatSet<qint64>& watchVideoInRoomIds() const { return m_watchVideoInRoomIds; }
    const FlatSet<qint64>& streamVideoToRoomIds() const { return m_streamVideoToRoomIds; }

private:
    FlatSet<qint64> m_listenInRoomIds;
    FlatSet<qint64> m_talkToRoomIds;
    FlatSet<qint64> m_watchVideoInRoomIds;
    FlatSet<qint64> m_streamVideoToRoomIds;
};

class SetUserIntercomSummaryResponse : public ErrorOnlyResponse<SetUserIntercomSummaryResponse,
                                           NetworkMessageType::SetUserIntercomSummaryResponse>
{
public:
    using ErrorOnlyResponse::ErrorOnlyResponse;
    static SetUserIntercomSummaryResponse fromArgs(const ArgList& args)
    {
        return decode(args, QT_MESSAGELOG_FILE, QT_MESSAGELOG_LINE, QT_MESSAGELOG_FUNC);
    }
};

} // namespace client_server_protocol
