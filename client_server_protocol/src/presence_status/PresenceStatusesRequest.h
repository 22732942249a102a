#pragma once

#include "client_server_protocol/src/core/Request.h"
#include "serialization/src/FlatSet.h"

namespace client_server_protocol {

/// Asks for the presence statuses of users; no ids means every user the caller may see.
class PresenceStatusesRequest : public Request
{
public:
    PresenceStatusesRequest();
    PresenceStatusesRequest(int requestId, const FlatSet<long long>& userIds);

    ArgList toArgs() const override;
    /// The id list is optional.
    static PresenceStatusesRequest fromArgs(const ArgList& args);
    QString toString() const override;

    const FlatSet<long long>& userIds() const { return m_userIds; }

private:
    FlatSet<long long> m_userIds;
};

} // namespace client_server_protocol
