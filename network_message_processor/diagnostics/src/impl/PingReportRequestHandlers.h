#pragma once

#include "client_server_protocol/src/diagnostics/ping/PingScoresRequest.h"
#include "client_server_protocol/src/diagnostics/ping/PingTimesRequest.h"
#include "network_message_processor/src/RequestHandler.h"

#include <QList>

namespace network_message_processor_impl {

/// The sessions both ping reports cover: every session of every user who shares at least one
/// room with the requester (the requester among them when he is in any room), by ascending user
/// id.
QList<UserSession*> sessionsMeasuredFor(const RequestHandler& handler);

/// The latency and jitter of every connected session among those the requester shares rooms
/// with; one entry per session, so a user with two connected sessions has two.
class PingScoresRequestHandler : public RequestHandler
{
public:
    explicit PingScoresRequestHandler(const client_server_protocol::PingScoresRequest& request);

    client_server_protocol::Response* handle() override;

    /// True when the session has at least one TCP connection.
    static bool hasTcpConnections(const UserSession* session);

private:
    client_server_protocol::PingScoresRequest m_request;
};

/// The latest raw round-trip times of every session among those the requester shares rooms
/// with, connected or not; at most the request's maximum per session.
class PingTimesRequestHandler : public RequestHandler
{
public:
    explicit PingTimesRequestHandler(const client_server_protocol::PingTimesRequest& request);

    client_server_protocol::Response* handle() override;

private:
    client_server_protocol::PingTimesRequest m_request;
};

} // namespace network_message_processor_impl
