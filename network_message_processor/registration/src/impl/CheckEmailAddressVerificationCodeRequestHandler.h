#pragma once

#include "client_server_protocol/src/user_registration/check_email_address_verification_code/CheckEmailAddressVerificationCodeRequest.h"
#include "network_message_processor/src/RequestHandler.h"

namespace network_message_processor_impl {

/// Tells a prospective user whether a code is live for exactly his user name and address.
/// Needs no login; the code stays valid whatever the answer.
class CheckEmailAddressVerificationCodeRequestHandler : public RequestHandler
{
public:
    explicit CheckEmailAddressVerificationCodeRequestHandler(
        const client_server_protocol::CheckEmailAddressVerificationCodeRequest& request);

    client_server_protocol::Response* handle() override;

private:
    client_server_protocol::CheckEmailAddressVerificationCodeRequest m_request;
};

} // namespace network_message_processor_impl
