#pragma once

#include "client_server_protocol/src/core/Request.h"
#include "serialization/src/FlatSet.h"

class ArgList;

namespace client_server_protocol {

class UserThumbnailsRequest : public Request
{
public:
    UserThumbnailsRequest();
    UserThumbnailsRequest(int requestId, const FlatSet<qint64>& userIds);
    ~UserThumbnailsRequest() override;

    ArgList toArgs() const override;
    /// The null message, after one critical "Wrong args:" log, when the list does not decode.
    static UserThumbnailsRequest fromArgs(const ArgList& args);
    QString toString() const override;

    const FlatSet<qint64>& userIds() const { return m_userIds; }

private:
    FlatSet<qint64> m_userIds;
};

} // namespace client_server_protocol
