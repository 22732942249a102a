/*
 * Changes stored messages on request. Each handler describes its change as a callback and passes
 * it to TextMessageChange::apply(), which loads the message, runs the callback, marks the message
 * unread for others if asked, and saves it. Handlers that set a single property share one template
 * that builds the callback from a setter. The error that comes back, empty on success, goes
 * straight into the response.
 */
#include "network_message_processor/text_messages/src/impl/TextMessageChangeRequestHandlers.h"

#include "client_server_protocol/src/text_message/update/UpdateTextMessageResponse.h"
#include "engine/src/Engine.h"
#include "engine/src/EngineError.h"
#include "engine/src/TextMessageEngine.h"
#include "model/media_attachments/src/DateTimeDuration.h"
#include "model/text_messages/src/TextMessage.h"
#include "model/text_messages/src/TextMessageProperties.h"
#include "permissions/src/ReadRoomContentPermissionWatcher.h"
#include "serialization/src/FlatSet.h"
#include "server/src/OrlimoServer.h"

#include <QDateTime>

namespace network_message_processor_impl {

using namespace client_server_protocol;

namespace {

/// One property of the stored message set to the requested value; unread for others.
template <typename Value>
ResponseError setPropertyOfStoredMessage(const RequestHandler& handler, qint64 textMessageId,
    TextMessageChange::NotFoundText notFoundText, const Value& value,
    void (TextMessageProperties::*setter)(const Value&))
{
    // The callback holds the value by reference, which is sound because apply() runs it before
    // returning. It always accepts, and it leaves the last-edited time alone.
    return TextMessageChange::apply(handler, textMessageId, notFoundText,
        TextMessageChange::ReadState::MakeUnreadForOthers,
        [&value, setter](TextMessage* textMessage) {
            (textMessage->properties().*setter)(value);
            return QString();
        });
}

} // namespace

// Two wordings exist for the same failure; each handler picks the one its answer carries.
QString TextMessageChange::msgNotFound(qint64 textMessageId, NotFoundText notFoundText)
{
    if (notFoundText == NotFoundText::Long) {
        return EngineError::msgTextMessageNotFoundByTextMessageId(textMessageId);
    }
    return QStringLiteral("TextMessage not found by textMessageId=")
        + QString::number(textMessageId);
}

// The change is made on the local message and reaches the engine only through the final update, so
// an early return leaves nothing to undo.
ResponseError TextMessageChange::apply(const RequestHandler& handler, qint64 textMessageId,
    NotFoundText notFoundText, ReadState readState, const Change& change)
{
    TextMessageEngine* const textMessages = handler.server()->engine()->textMessageEngine();
    TextMessage textMessage = textMessages->findTextMessageByTextMessageId(textMessageId);
    if (textMessage.isNull()) {
        return ResponseError(msgNotFound(textMessageId, notFoundText));
    }
    // An empty string means the change was accepted; any other text refuses it and becomes the
    // error. A callback that refuses must therefore never return an empty text.
    const QString refusal = change(&textMessage);
    if (!refusal.isEmpty()) {
        return ResponseError(refusal);
    }
    // Comes after the change was accepted and before the update, so the unread state is saved
    // together with the change.
    if (readState == ReadState::MakeUnreadForOthers) {
        textMessage.makeUnread(handler.userId());
    }
    textMessages->updateTextMessage(textMessage);
    return ResponseError();
}

UpdateTextMessageRequestHandler::UpdateTextMessageRequestHandler(
    const UpdateTextMessageRequest& request)
    : m_request(request)
{ }

// Replaces type, markup, text and a chosen part of the properties in one update, and answers with
// the message id, or with -1 on an error.
Response* UpdateTextMessageRequestHandler::handle()
{
    const UpdateTextMessageRequest& request = m_request;
    const ResponseError error = TextMessageChange::apply(*this, request.textMessageId(),
        TextMessageChange::NotFoundText::Long, TextMessageChange::ReadState::MakeUnreadForOthers,
        [&request](TextMessage* textMessage) {
            textMessage->setTextMessageType(request.textMessageType());
            textMessage->setTextMarkupType(request.textMarkupType());
            textMessage->setText(request.text());
            // The client's read times, reactions and edit time are not its to set.
            const TextMessageProperties sent
                = TextMessageProperties::fromByteArray(request.properties());
            // A reference into the loaded message: what is not set below, such as reactions, keeps
            // its stored value. The six properties taken from the client are copied without
            // comparing, so a client that changes one of them has to send the others as well.
            TextMessageProperties& properties = textMessage->properties();
            // The server's clock, not the time the client sent.
            properties.setLastEditedUtcMillis(QDateTime::currentMSecsSinceEpoch());
            properties.setPriority(sent.priority());
            properties.setIssueType(sent.issueType());
            properties.setIssueStatus(sent.issueStatus());
            properties.setIssueAssignees(sent.issueAssignees());
            properties.setDateTimeDuration(sent.dateTimeDuration());
            properties.setRepliedToTextMessageId(sent.repliedToTextMessageId());
            return QString();
        });
    if (error.hasError()) {
        return new UpdateTextMessageResponse(request.requestId(), error, -1);
    }
    return new UpdateTextMessageResponse(request.requestId(), error, request.textMessageId());
}

SetTextMessageTypeRequestHandler::SetTextMessageTypeRequestHandler(
    const SetTextMessageTypeRequest& request)
    : m_request(request)
{ }

// Changes the type and gives the new type the properties it starts with. Properties left from the
// former type are not cleared: an issue turned into a meeting keeps its assignees.
Response* SetTextMessageTypeRequestHandler::handle()
{
    const TextMessageType type = m_request.textMessageType();
    const qint64 requester = userId();
    const ResponseError error = TextMessageChange::apply(*this, m_request.textMessageId(),
        TextMessageChange::NotFoundText::Short, TextMessageChange::ReadState::MakeUnreadForOthers,
        [type, requester](TextMessage* textMessage) {
            textMessage->setTextMessageType(type);
            // The requester becomes the sole assignee. This also happens when the message is an
            // issue already, so sending the type again resets its assignees.
            if (type == TextMessageType::Issue) {
                FlatSet<qint64> assignees;
                assignees.insert(requester);
                textMessage->properties().setIssueAssignees(assignees);
            } else if (type == TextMessageType::Meeting) {
                // A new meeting starts at the moment of the request, with a fixed duration, until
                // another request sets its real time.
                textMessage->properties().setDateTimeDuration(DateTimeDuration(
                    QDateTime::currentMSecsSinceEpoch(), NewMeetingDurationMillis));
            }
            return QString();
        });
    return new SetTextMessageTypeResponse(m_request.requestId(), error);
}

SetTextMessagePriorityRequestHandler::SetTextMessagePriorityRequestHandler(
    const SetTextMessagePriorityRequest& request)
    : m_request(request)
{ }

Response* SetTextMessagePriorityRequestHandler::handle()
{
    // The setter's parameter must be a const reference to the very type the request returns, since
    // the template deduces one Value from both.
    return new SetTextMessagePriorityResponse(m_request.requestId(),
        setPropertyOfStoredMessage(*this, m_request.textMessageId(),
            TextMessageChange::NotFoundText::Short, m_request.textMessagePriority(),
            &TextMessageProperties::setPriority));
}

SetIssueTypeRequestHandler::SetIssueTypeRequestHandler(const SetIssueTypeRequest& request)
    : m_request(request)
{ }

Response* SetIssueTypeRequestHandler::handle()
{
    // Sets the kind of issue only; the message's own type stays as it is.
    return new SetIssueTypeResponse(m_request.requestId(),
        setPropertyOfStoredMessage(*this, m_request.textMessageId(),
            TextMessageChange::NotFoundText::Short, m_request.issueType(),
            &TextMessageProperties::setIssueType));
}

SetIssueStatusRequestHandler::SetIssueStatusRequestHandler(const SetIssueStatusRequest& request)
    : m_request(request)
{ }

Response* SetIssueStatusRequestHandler::handle()
{
    // The new status is stored without comparing it to the former one, so setting the same status
    // again still marks the message unread for others.
    return new SetIssueStatusResponse(m_request.requestId(),
        setPropertyOfStoredMessage(*this, m_request.textMessageId(),
            TextMessageChange::NotFoundText::Short, m_request.issueStatus(),
            &TextMessageProperties::setIssueStatus));
}

SetIssueAssigneesRequestHandler::SetIssueAssigneesRequestHandler(
    const SetIssueAssigneesRequest& request)
    : m_request(request)
{ }

Response* SetIssueAssigneesRequestHandler::handle()
{
    // Stores the set as sent: the requester is not added, unlike when a message is turned into an
    // issue.
    return new SetIssueAssigneesResponse(m_request.requestId(),
        setPropertyOfStoredMessage(*this, m_request.textMessageId(),
            TextMessageChange::NotFoundText::Long, m_request.issueAssigneesUserIds(),
            &TextMessageProperties::setIssueAssignees));
}

SetMeetingDateTimeDurationRequestHandler::SetMeetingDateTimeDurationRequestHandler(
    const SetMeetingDateTimeDurationRequest& request)
    : m_request(request)
{ }

Response* SetMeetingDateTimeDurationRequestHandler::handle()
{
    // Takes start and duration together as one value, in place of the default given when the
    // message became a meeting.
    return new SetMeetingDateTimeDurationResponse(m_request.requestId(),
        setPropertyOfStoredMessage(*this, m_request.textMessageId(),
            TextMessageChange::NotFoundText::Short, m_request.meetingDateTimeDuration(),
            &TextMessageProperties::setDateTimeDuration));
}

SetTextMessageUserReactionRequestHandler::SetTextMessageUserReactionRequestHandler(
    const SetTextMessageUserReactionRequest& request)
    : m_request(request)
{ }

// Toggles the requester's reaction. Read states are kept, so a reaction does not make the message
// unread for others.
Response* SetTextMessageUserReactionRequestHandler::handle()
{
    const qint64 requester = userId();
    Engine* const engine = server()->engine();
    const QString& reaction = m_request.reactionUnicodeText();
    // The permission check sits inside the callback because the room is known only once the
    // message is loaded. The reaction text is held by reference to the request, which outlives the
    // call.
    const ResponseError error = TextMessageChange::apply(*this, m_request.textMessageId(),
        TextMessageChange::NotFoundText::Long, TextMessageChange::ReadState::Keep,
        [requester, engine, &reaction](TextMessage* textMessage) {
            // Every logged-in user passes the guard; only a reader of the room may react.
            const ReadRoomContentPermissionWatcher watcher(
                textMessage->roomId(), requester, engine);
            // The refusal text makes apply() return before the update, so the message stays
            // untouched.
            if (watcher.permission().isDenied()) {
                return watcher.permission().displayText();
            }
            textMessage->properties().textMessageUserReactions().toggleUserReaction(
                requester, reaction);
            // Only the modification time moves; the last-edited time in the properties stays, as a
            // reaction is not an edit of the text.
            textMessage->setLastModifiedUtcMillis(QDateTime::currentMSecsSinceEpoch());
            return QString();
        });
    return new SetTextMessageUserReactionResponse(m_request.requestId(), error);
}

} // namespace network_message_processor_impl
