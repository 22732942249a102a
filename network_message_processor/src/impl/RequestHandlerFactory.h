#pragma once

#include "client_server_protocol/src/core/NetworkMessageType.h"

#include <QByteArray>
#include <QHash>
#include <QtGlobal>

class OrlimoServer;
class RequestHandler;
class TcpConnection;
class UserSession;

namespace client_server_protocol {
class NetworkMessage;
class Request;
} // namespace client_server_protocol

namespace network_message_processor_impl {

/// Builds a handler from its request; the handler keeps its own copy of the request.
using RequestHandlerCreator = RequestHandler* (*)(const client_server_protocol::Request& request);
/// Serves a granted message that no request handler takes (relayed broadcasts, commands,
/// client events): the message, the server, the sender's session and its connection.
using StaticMessageHandler = void (*)(const client_server_protocol::NetworkMessage& message,
    OrlimoServer* server, UserSession* session, TcpConnection* connection);

/// The handler of each request type, in the two forms the factory knows.
struct RequestHandlerTables
{
    /// Requests served before login (and whether or not the connection has a session).
    QHash<client_server_protocol::NetworkMessageType::Value, RequestHandlerCreator> sessionFree;
    /// Requests of a logged-in user.
    QHash<client_server_protocol::NetworkMessageType::Value, RequestHandlerCreator> loggedIn;
    /// The static handlers of the processor's last step, by message type.
    QHash<client_server_protocol::NetworkMessageType::Value, StaticMessageHandler> staticHandlers;
};

/// The creator for Handler, constructed from the request as its concrete class RequestType.
/// A request whose object is not of that class (a mismatch between type number and class)
/// gets no handler.
template <typename Handler, typename RequestType>
RequestHandler* createRequestHandler(const client_server_protocol::Request& request)
{
    const auto* typedRequest = dynamic_cast<const RequestType*>(&request);
    if (!typedRequest) {
        return nullptr;
    }
    return new Handler(*typedRequest);
}

/// Each handler area adds its handlers in a function of its own, named in its list file as
///     list(APPEND NMP_HANDLER_AREAS <AreaName>)
/// and defined in the area's sources as
///     void network_message_processor_impl::add<AreaName>RequestHandlers(RequestHandlerTables&);
/// for example, for the area HandshakeLoginLogout:
///     tables.sessionFree.insert(NetworkMessageType::HandshakeRequest,
///         &createRequestHandler<HandshakeRequestHandler, HandshakeRequest>);
///     tables.loggedIn.insert(NetworkMessageType::LogoutRequest,
///         &createRequestHandler<LogoutRequestHandler, LogoutRequest>);
///     tables.staticHandlers.insert(NetworkMessageType::TypingStateBroadcast,
///         &TypingStateBroadcastHandler::handle);
/// The build calls every listed function once, when the tables are first used.
void addAllRequestHandlers(RequestHandlerTables& tables);

/// Creates the handler of a request: new, initialised, not yet started; null when the request's
/// type has no handler in that form. Main thread only; the caller owns the handler until it
/// starts it.
class RequestHandlerFactory
{
public:
    /// The session-free form: user id -1 and an empty session id.
    static RequestHandler* tryCreateRequestHandler(const client_server_protocol::Request& request,
        OrlimoServer* server, const QByteArray& connectionId);
    /// The logged-in form.
    static RequestHandler* tryCreateRequestHandler(const client_server_protocol::Request& request,
        qint64 userId, const QByteArray& userSessionId, OrlimoServer* server,
        const QByteArray& connectionId);

    /// The tables, built on first use.
    static const RequestHandlerTables& tables();
};

} // namespace network_message_processor_impl
