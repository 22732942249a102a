/*
 * Reads and stores the SMTP options without showing the password to clients. The answer carries a
 * copy with a blank password, and a request that comes back with the blank gets the stored
 * password put in before it is saved. Both directions use the shared helper for the exchange.
 */
#include "network_message_processor/server_settings/src/impl/SmtpServerOptionsRequestHandlers.h"

#include "client_server_protocol/src/server_property/smtp_server_options/SmtpServerOptionsResponse.h"
#include "engine/src/Engine.h"
#include "engine/src/ServerPropertyEngine.h"
#include "model/permissions_options/src/SmtpServerOptions.h"
#include "network_message_processor/server_settings/src/impl/SmtpServerOptionsUtil.h"
#include "server/src/OrlimoServer.h"

namespace network_message_processor_impl {

using namespace client_server_protocol;

SmtpServerOptionsRequestHandler::SmtpServerOptionsRequestHandler(
    const SmtpServerOptionsRequest& request)
    : m_request(request)
{ }

Response* SmtpServerOptionsRequestHandler::handle()
{
    // No null check is needed here, because withPassword returns a null record as it is.
    const SmtpServerOptions options = SmtpServerOptionsUtil::withPassword(
        server()->engine()->serverPropertyEngine()->smtpServerOptions(), QString());
    return new SmtpServerOptionsResponse(m_request.requestId(), ResponseError(), options);
}

SetSmtpServerOptionsRequestHandler::SetSmtpServerOptionsRequestHandler(
    const SetSmtpServerOptionsRequest& request)
    : m_request(request)
{ }

Response* SetSmtpServerOptionsRequestHandler::handle()
{
    ServerPropertyEngine* properties = server()->engine()->serverPropertyEngine();
    SmtpServerOptions options = m_request.smtpServerOptions();
    // Clients never see the stored password, so an unchanged one is not sent back.
    if (options.password().isEmpty()) {
        options = SmtpServerOptionsUtil::withPassword(
            options, properties->smtpServerOptions().password());
    }
    properties->setSmtpServerOptions(options);
    return new SetSmtpServerOptionsResponse(m_request.requestId(), ResponseError());
}

} // namespace network_message_processor_impl
