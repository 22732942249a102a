#pragma once

#include "client_server_protocol/src/core/Request.h"
#include "client_server_protocol/src/core/Response.h"
#include "serialization/src/FlatSet.h"

namespace client_server_protocol {

/// Rings the listed members of a room.
class StartCallRequest : public Request
{
public:
    StartCallRequest();
    StartCallRequest(int requestId, long long roomId, const FlatSet<long long>& calleeUserIds);

    ArgList toArgs() const override;
    static StartCallRequest fromArgs(const ArgList& args);
    QString toString() const override;

    long long roomId() const { return m_roomId; }
    const FlatSet<long long>& calleeUserIds() const { return m_calleeUserIds; }

private:
    qint64 m_roomId;
    FlatSet<long long> m_calleeUserIds;
};

class StartCallResponse : public Response
{
public:
    StartCallResponse();
    StartCallResponse(int requestId, const ResponseError& error);

    ArgList toArgs() const override;
    static StartCallResponse fromArgs(const ArgList& args);
    QString toString() const override;
};

} // namespace client_server_protocol
