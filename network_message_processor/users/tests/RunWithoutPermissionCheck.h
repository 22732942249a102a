#pragma once

// Runs a request's handler as the processor would once the permission rules granted it, but
// without asking them: for the handler's own refusals, which the rules normally answer first
// (a target that is gone by the time the handler runs).

#include "client_server_protocol/src/core/Request.h"
#include "client_server_protocol/src/core/Response.h"
#include "network_message_processor/src/RequestHandler.h"
#include "network_message_processor/src/impl/RequestHandlerFactory.h"
#include "test_support/src/WaitUntil.h"

#include <QObject>

#include <gtest/gtest.h>

#include <memory>

namespace users_test {

/// The handler's answer, cast to its class; null when none came or it is of another class.
/// The handler runs as for the web API: for the user, with no session and no connection.
template <typename ResponseType>
std::unique_ptr<ResponseType> runWithoutPermissionCheck(
    const client_server_protocol::Request& request, qint64 requesterUserId, OrlimoServer* server)
{
    using network_message_processor_impl::RequestHandlerFactory;
    RequestHandler* handler = RequestHandlerFactory::tryCreateRequestHandler(
        request, requesterUserId, QByteArray(), server, QByteArray());
    EXPECT_NE(handler, nullptr);
    if (!handler)
        return nullptr;
    std::unique_ptr<client_server_protocol::Response> response;
    // Ends the connection with this call, should an answer come after the wait gave up.
    const QObject receiver;
    QObject::connect(handler, &RequestHandler::responseCreated, &receiver,
        [&response](client_server_protocol::Response* answer) { response.reset(answer); });
    handler->startAndDeleteLater();
    EXPECT_TRUE(test_support::waitUntil([&response] { return response != nullptr; }));
    auto* typed = dynamic_cast<ResponseType*>(response.get());
    if (!typed)
        return nullptr;
    response.release();
    return std::unique_ptr<ResponseType>(typed);
}

} // namespace users_test
