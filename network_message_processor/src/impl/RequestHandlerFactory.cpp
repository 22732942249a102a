/*
 * Finds a request's creator by its type in one of two tables, builds the handler and initialises
 * it before handing it back. The two overloads differ in the table they read and the identity they
 * give init. The tables are filled on the first lookup and shared from then on.
 */
#include "network_message_processor/src/impl/RequestHandlerFactory.h"

#include "client_server_protocol/src/core/Request.h"
#include "network_message_processor/src/RequestHandler.h"

namespace network_message_processor_impl {

namespace {

RequestHandler* createFrom(
    const QHash<client_server_protocol::NetworkMessageType::Value, RequestHandlerCreator>& table,
    const client_server_protocol::Request& request)
{
    // An unlisted type gives nullptr here, and a creator may itself return null on a class
    // mismatch, so both callers test the handler before init.
    const RequestHandlerCreator creator = table.value(request.type().value(), nullptr);
    return creator ? creator(request) : nullptr;
}

} // namespace

RequestHandler* RequestHandlerFactory::tryCreateRequestHandler(
    const client_server_protocol::Request& request, OrlimoServer* server,
    const QByteArray& connectionId)
{
    RequestHandler* handler = createFrom(tables().sessionFree, request);
    if (handler) {
        handler->init(-1, server, connectionId, QByteArray());
    }
    return handler;
}

RequestHandler* RequestHandlerFactory::tryCreateRequestHandler(
    const client_server_protocol::Request& request, qint64 userId, const QByteArray& userSessionId,
    OrlimoServer* server, const QByteArray& connectionId)
{
    RequestHandler* handler = createFrom(tables().loggedIn, request);
    if (handler) {
        handler->init(userId, server, connectionId, userSessionId);
    }
    return handler;
}

const RequestHandlerTables& RequestHandlerFactory::tables()
{
    static const RequestHandlerTables built = [] {
        RequestHandlerTables tables;
        addAllRequestHandlers(tables);
        return tables;
    }();
    return built;
}

} // namespace network_message_processor_impl
