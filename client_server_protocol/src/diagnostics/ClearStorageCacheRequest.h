#pragma once

#include "client_server_protocol/src/core/Request.h"

namespace client_server_protocol {

/// Asks the server to empty its storage cache.
class ClearStorageCacheRequest : public Request
{
public:
    ClearStorageCacheRequest();
    explicit ClearStorageCacheRequest(int requestId);

    ArgList toArgs() const override;
    /// Never fails: an unreadable request id reads as 0.
    static ClearStorageCacheRequest fromArgs(const ArgList& args);
    QString toString() const override;
};

} // namespace client_server_protocol
