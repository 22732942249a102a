#pragma once

#include "client_server_protocol/src/server_property/smtp_server_options/SetSmtpServerOptionsRequest.h"
#include "client_server_protocol/src/server_property/smtp_server_options/SmtpServerOptionsRequest.h"
#include "network_message_processor/src/RequestHandler.h"

namespace network_message_processor_impl {

/// Answers the stored SMTP options without the account's password.
class SmtpServerOptionsRequestHandler : public RequestHandler
{
public:
    explicit SmtpServerOptionsRequestHandler(
        const client_server_protocol::SmtpServerOptionsRequest& request);

    client_server_protocol::Response* handle() override;

private:
    client_server_protocol::SmtpServerOptionsRequest m_request;
};

/// Stores the request's SMTP options unchecked; an empty password keeps the stored one.
class SetSmtpServerOptionsRequestHandler : public RequestHandler
{
public:
    explicit SetSmtpServerOptionsRequestHandler(
        const client_server_protocol::SetSmtpServerOptionsRequest& request);

    client_server_protocol::Response* handle() override;

private:
    client_server_protocol::SetSmtpServerOptionsRequest m_request;
};

} // namespace network_message_processor_impl
