#pragma once

#include "client_server_protocol/src/user_intercom/SetUserIntercomSummaryRequest.h"
#include "network_message_processor/src/RequestHandler.h"

namespace network_message_processor_impl {

/// Replaces the requesting session's intercom rooms with the part of the request that the
/// user's intercom permissions allow. Rooms dropped for want of a permission are not reported:
/// the client learns what was kept from the summary-changed event alone.
class SetUserIntercomSummaryRequestHandler : public RequestHandler
{
public:
    explicit SetUserIntercomSummaryRequestHandler(
        const client_server_protocol::SetUserIntercomSummaryRequest& request);

    client_server_protocol::Response* handle() override;

private:
    client_server_protocol::SetUserIntercomSummaryRequest m_request;
};

} // namespace network_message_processor_impl
