// The text message handlers in the factory's tables.

#include "client_server_protocol/src/core/NetworkMessageType.h"
#include "network_message_processor/src/impl/RequestHandlerFactory.h"
#include "network_message_processor/text_messages/src/impl/CreateTextMessageRequestHandler.h"
#include "network_message_processor/text_messages/src/impl/DeleteTextMessageRequestHandler.h"
#include "network_message_processor/text_messages/src/impl/LatestTextMessagesInRoomRequestHandler.h"
#include "network_message_processor/text_messages/src/impl/SetTextMessagesReadTimestampsRequestHandler.h"
#include "network_message_processor/text_messages/src/impl/TextMessageBundleRequestHandler.h"
#include "network_message_processor/text_messages/src/impl/TextMessageChangeRequestHandlers.h"
#include "network_message_processor/text_messages/src/impl/TextMessageChecksumRequestHandlers.h"
#include "network_message_processor/text_messages/src/impl/TextMessagePagesRequestHandler.h"
#include "network_message_processor/text_messages/src/impl/TextMessagesInRoomRequestHandler.h"
#include "network_message_processor/text_messages/src/impl/TextMessagesRequestHandler.h"

namespace network_message_processor_impl {

using namespace client_server_protocol;

// Pairs each request type with a factory function made from two classes: the handler and the
// request it takes. Type, handler and request have to name the same message. The functions are
// stored as values of one table, so a key set beside the wrong pair would still compile and would
// show only when such a request arrives.
void addTextMessagesRequestHandlers(RequestHandlerTables& tables)
{
    // A reference, so that the entries land in the caller's table; a plain auto would fill a copy
    // that is dropped at the end. The entries go into loggedIn and into no other table here.
    auto& t = tables.loggedIn;
    t.insert(NetworkMessageType::CreateTextMessageRequest,
        &createRequestHandler<CreateTextMessageRequestHandler, CreateTextMessageRequest>);
    t.insert(NetworkMessageType::UpdateTextMessageRequest,
        &createRequestHandler<UpdateTextMessageRequestHandler, UpdateTextMessageRequest>);
    t.insert(NetworkMessageType::DeleteTextMessageRequest,
        &createRequestHandler<DeleteTextMessageRequestHandler, DeleteTextMessageRequest>);
    // This handler overrides handle() and returns its response, while others, such as
    // TextMessagesInRoomRequestHandler below, override startAndDeleteLater() and end in finalize.
    // Both kinds are registered alike, so the entry does not show which way a type is answered.
    t.insert(NetworkMessageType::SetTextMessageTypeRequest,
        &createRequestHandler<SetTextMessageTypeRequestHandler, SetTextMessageTypeRequest>);
    t.insert(NetworkMessageType::SetTextMessagePriorityRequest,
        &createRequestHandler<SetTextMessagePriorityRequestHandler, SetTextMessagePriorityRequest>);
    t.insert(NetworkMessageType::SetIssueTypeRequest,
        &createRequestHandler<SetIssueTypeRequestHandler, SetIssueTypeRequest>);
    t.insert(NetworkMessageType::SetIssueStatusRequest,
        &createRequestHandler<SetIssueStatusRequestHandler, SetIssueStatusRequest>);
    t.insert(NetworkMessageType::SetIssueAssigneesRequest,
        &createRequestHandler<SetIssueAssigneesRequestHandler, SetIssueAssigneesRequest>);
    t.insert(NetworkMessageType::SetMeetingDateTimeDurationRequest,
        &createRequestHandler<SetMeetingDateTimeDurationRequestHandler,
            SetMeetingDateTimeDurationRequest>);
    // Access to the room is part of this handler's own work, so the entry needs no extra condition
    // here.
    t.insert(NetworkMessageType::SetTextMessageUserReactionRequest,
        &createRequestHandler<SetTextMessageUserReactionRequestHandler,
            SetTextMessageUserReactionRequest>);
    t.insert(NetworkMessageType::SetTextMessagesReadTimestampsRequest,
        &createRequestHandler<SetTextMessagesReadTimestampsRequestHandler,
            SetTextMessagesReadTimestampsRequest>);

    t.insert(NetworkMessageType::TextMessagesInRoomRequest,
        &createRequestHandler<TextMessagesInRoomRequestHandler, TextMessagesInRoomRequest>);
    t.insert(NetworkMessageType::LatestTextMessagesInRoomRequest,
        &createRequestHandler<LatestTextMessagesInRoomRequestHandler,
            LatestTextMessagesInRoomRequest>);
    t.insert(NetworkMessageType::TextMessageBundleRequest,
        &createRequestHandler<TextMessageBundleRequestHandler, TextMessageBundleRequest>);
    t.insert(NetworkMessageType::TextMessagesRequest,
        &createRequestHandler<TextMessagesRequestHandler, TextMessagesRequest>);
    // This handler and the two after it hold the connection from their constructors on, so the
    // hold is in place before the work starts and needs no mark in the table.
    t.insert(NetworkMessageType::TextMessageIdToLastModifiedRequest,
        &createRequestHandler<TextMessageIdToLastModifiedRequestHandler,
            TextMessageIdToLastModifiedRequest>);
    t.insert(NetworkMessageType::TextMessageSummaryChecksumsRequest,
        &createRequestHandler<TextMessageSummaryChecksumsRequestHandler,
            TextMessageSummaryChecksumsRequest>);
    t.insert(NetworkMessageType::TextMessagePagesRequest,
        &createRequestHandler<TextMessagePagesRequestHandler, TextMessagePagesRequest>);
}

} // namespace network_message_processor_impl
