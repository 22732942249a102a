#pragma once

#include "client_server_protocol/src/core/ResponseError.h"
#include "client_server_protocol/src/text_message/update/SetIssueAssigneesRequest.h"
#include "client_server_protocol/src/text_message/update/SetIssueStatusRequest.h"
#include "client_server_protocol/src/text_message/update/SetIssueTypeRequest.h"
#include "client_server_protocol/src/text_message/update/SetMeetingDateTimeDurationRequest.h"
#include "client_server_protocol/src/text_message/update/SetTextMessagePriorityRequest.h"
#include "client_server_protocol/src/text_message/update/SetTextMessageTypeRequest.h"
#include "client_server_protocol/src/text_message/update/SetTextMessageUserReactionRequest.h"
#include "client_server_protocol/src/text_message/update/UpdateTextMessageRequest.h"
#include "network_message_processor/src/RequestHandler.h"

#include <functional>

class TextMessage;

namespace network_message_processor_impl {

/// The one road of every change to a stored message: look it up, change a copy, store it.
class TextMessageChange
{
public:
    /// How a missing message is reported: the engine's text ("...=5."), or without the final
    /// full stop ("...=5").
    enum class NotFoundText { Long, Short };
    /// Whether the change makes the message unread for everybody but the requester.
    enum class ReadState { MakeUnreadForOthers, Keep };
    /// Changes the copy; returns a refusal text that ends the change unstored, or an empty one.
    using Change = std::function<QString(TextMessage* textMessage)>;

    /// The empty error once the changed message went to the engine; otherwise the not-found
    /// text or the change's refusal, and nothing is stored.
    static client_server_protocol::ResponseError apply(const RequestHandler& handler,
        qint64 textMessageId, NotFoundText notFoundText, ReadState readState, const Change& change);

    static QString msgNotFound(qint64 textMessageId, NotFoundText notFoundText);
};

/// Edits a message: type, markup, text and six of its properties; read times and reactions stay
/// as stored. Answers with the message's id, or -1 with the error.
class UpdateTextMessageRequestHandler : public RequestHandler
{
public:
    explicit UpdateTextMessageRequestHandler(
        const client_server_protocol::UpdateTextMessageRequest& request);
    client_server_protocol::Response* handle() override;

private:
    client_server_protocol::UpdateTextMessageRequest m_request;
};

/// Changes a message's type; an issue is assigned to the requester alone, a meeting starts now
/// and lasts 30 minutes.
class SetTextMessageTypeRequestHandler : public RequestHandler
{
public:
    explicit SetTextMessageTypeRequestHandler(
        const client_server_protocol::SetTextMessageTypeRequest& request);
    client_server_protocol::Response* handle() override;

    /// The length of a meeting made from a message.
    static constexpr qint64 NewMeetingDurationMillis = 1800000;

private:
    client_server_protocol::SetTextMessageTypeRequest m_request;
};

class SetTextMessagePriorityRequestHandler : public RequestHandler
{
public:
    explicit SetTextMessagePriorityRequestHandler(
        const client_server_protocol::SetTextMessagePriorityRequest& request);
    client_server_protocol::Response* handle() override;

private:
    client_server_protocol::SetTextMessagePriorityRequest m_request;
};

class SetIssueTypeRequestHandler : public RequestHandler
{
public:
    explicit SetIssueTypeRequestHandler(const client_server_protocol::SetIssueTypeRequest& request);
    client_server_protocol::Response* handle() override;

private:
    client_server_protocol::SetIssueTypeRequest m_request;
};

class SetIssueStatusRequestHandler : public RequestHandler
{
public:
    explicit SetIssueStatusRequestHandler(
        const client_server_protocol::SetIssueStatusRequest& request);
    client_server_protocol::Response* handle() override;

private:
    client_server_protocol::SetIssueStatusRequest m_request;
};

/// Replaces the issue's assignees with the requested set.
class SetIssueAssigneesRequestHandler : public RequestHandler
{
public:
    explicit SetIssueAssigneesRequestHandler(
        const client_server_protocol::SetIssueAssigneesRequest& request);
    client_server_protocol::Response* handle() override;

private:
    client_server_protocol::SetIssueAssigneesRequest m_request;
};

class SetMeetingDateTimeDurationRequestHandler : public RequestHandler
{
public:
    explicit SetMeetingDateTimeDurationRequestHandler(
        const client_server_protocol::SetMeetingDateTimeDurationRequest& request);
    client_server_protocol::Response* handle() override;

private:
    client_server_protocol::SetMeetingDateTimeDurationRequest m_request;
};

/// Toggles the requester's reaction to a message of a room the requester may read; nobody's
/// read state changes.
class SetTextMessageUserReactionRequestHandler : public RequestHandler
{
public:
    explicit SetTextMessageUserReactionRequestHandler(
        const client_server_protocol::SetTextMessageUserReactionRequest& request);
    client_server_protocol::Response* handle() override;

private:
    client_server_protocol::SetTextMessageUserReactionRequest m_request;
};

} // namespace network_message_processor_impl
