// The attachment handlers in the factory's tables.

#include "client_server_protocol/src/attachment/AttachmentIdToLastModifiedRequest.h"
#include "client_server_protocol/src/attachment/AttachmentPagesRequest.h"
#include "client_server_protocol/src/attachment/AttachmentSummaryChecksumsRequest.h"
#include "client_server_protocol/src/attachment/AttachmentsRequest.h"
#include "client_server_protocol/src/core/NetworkMessageType.h"
#include "network_message_processor/attachments/src/impl/AppendAttachmentChunkRequestHandler.h"
#include "network_message_processor/attachments/src/impl/AttachmentChecksumCalculationProgressBroadcastHandler.h"
#include "network_message_processor/attachments/src/impl/AttachmentChunkRequestHandler.h"
#include "network_message_processor/attachments/src/impl/AttachmentFileInfoRequestHandler.h"
#include "network_message_processor/attachments/src/impl/AttachmentIdToLastModifiedRequestHandler.h"
#include "network_message_processor/attachments/src/impl/AttachmentPagesRequestHandler.h"
#include "network_message_processor/attachments/src/impl/AttachmentSummaryChecksumsRequestHandler.h"
#include "network_message_processor/attachments/src/impl/AttachmentThumbnailRequestHandler.h"
#include "network_message_processor/attachments/src/impl/AttachmentsRequestHandler.h"
#include "network_message_processor/attachments/src/impl/CreateAttachmentRequestHandler.h"
#include "network_message_processor/attachments/src/impl/DeleteAttachmentRequestHandler.h"
#include "network_message_processor/attachments/src/impl/MoveAttachmentToAnotherTextMessageRequestHandler.h"
#include "network_message_processor/attachments/src/impl/RenameAttachmentRequestHandler.h"
#include "network_message_processor/attachments/src/impl/SetAttachmentFileChecksumRequestHandler.h"
#include "network_message_processor/attachments/src/impl/SetAttachmentThumbnailRequestHandler.h"
#include "network_message_processor/attachments/src/impl/UpdateAttachmentStateRequestHandler.h"
#include "network_message_processor/src/impl/RequestHandlerFactory.h"

namespace network_message_processor_impl {

using namespace client_server_protocol;

// Fills the tables that map a message type to the code that handles it. Request types go into
// loggedIn, each with an instantiation of createRequestHandler for its handler and request class;
// the one broadcast goes into staticHandlers. The key is a plain enum value that the compiler does
// not compare with the template arguments, so a key paired with the wrong classes still compiles.
// A new attachment request needs an entry here as well as its handler class.
void addAttachmentsRequestHandlers(RequestHandlerTables& tables)
{
    auto& loggedIn = tables.loggedIn;
    loggedIn.insert(NetworkMessageType::CreateAttachmentRequest,
        &createRequestHandler<CreateAttachmentRequestHandler, CreateAttachmentRequest>);
    loggedIn.insert(NetworkMessageType::SetAttachmentFileChecksumRequest,
        &createRequestHandler<SetAttachmentFileChecksumRequestHandler,
            SetAttachmentFileChecksumRequest>);
    loggedIn.insert(NetworkMessageType::UpdateAttachmentStateRequest,
        &createRequestHandler<UpdateAttachmentStateRequestHandler, UpdateAttachmentStateRequest>);
    // This handler takes a chunk only while the attachment is in the in-progress upload state, so
    // a client must have brought it there before sending the first one. Its answer may come after
    // the start call has returned, yet it is registered like the handlers that answer directly.
    loggedIn.insert(NetworkMessageType::AppendAttachmentChunkRequest,
        &createRequestHandler<AppendAttachmentChunkRequestHandler, AppendAttachmentChunkRequest>);
    // Answered within handle(), without changing the attachment, so a client can ask for the size
    // held before it goes on sending chunks.
    loggedIn.insert(NetworkMessageType::AttachmentFileInfoRequest,
        &createRequestHandler<AttachmentFileInfoRequestHandler, AttachmentFileInfoRequest>);
    // Serves the opposite direction to AppendAttachmentChunkRequest: the client reads a piece of
    // the file. The two type names are close, and swapping their handlers would not be caught by
    // the key.
    loggedIn.insert(NetworkMessageType::AttachmentChunkRequest,
        &createRequestHandler<AttachmentChunkRequestHandler, AttachmentChunkRequest>);
    loggedIn.insert(NetworkMessageType::AttachmentThumbnailRequest,
        &createRequestHandler<AttachmentThumbnailRequestHandler, AttachmentThumbnailRequest>);
    loggedIn.insert(NetworkMessageType::SetAttachmentThumbnailRequest,
        &createRequestHandler<SetAttachmentThumbnailRequestHandler, SetAttachmentThumbnailRequest>);
    loggedIn.insert(NetworkMessageType::AttachmentsRequest,
        &createRequestHandler<AttachmentsRequestHandler, AttachmentsRequest>);
    // This handler and the one for AttachmentIdToLastModifiedRequest mark themselves in their
    // constructors as holding the connection, so the entry needs no extra setting for it.
    loggedIn.insert(NetworkMessageType::AttachmentPagesRequest,
        &createRequestHandler<AttachmentPagesRequestHandler, AttachmentPagesRequest>);
    loggedIn.insert(NetworkMessageType::AttachmentIdToLastModifiedRequest,
        &createRequestHandler<AttachmentIdToLastModifiedRequestHandler,
            AttachmentIdToLastModifiedRequest>);
    loggedIn.insert(NetworkMessageType::AttachmentSummaryChecksumsRequest,
        &createRequestHandler<AttachmentSummaryChecksumsRequestHandler,
            AttachmentSummaryChecksumsRequest>);
    loggedIn.insert(NetworkMessageType::RenameAttachmentRequest,
        &createRequestHandler<RenameAttachmentRequestHandler, RenameAttachmentRequest>);
    loggedIn.insert(NetworkMessageType::MoveAttachmentToAnotherTextMessageRequest,
        &createRequestHandler<MoveAttachmentToAnotherTextMessageRequestHandler,
            MoveAttachmentToAnotherTextMessageRequest>);
    loggedIn.insert(NetworkMessageType::DeleteAttachmentRequest,
        &createRequestHandler<DeleteAttachmentRequestHandler, DeleteAttachmentRequest>);
    // Stored as a plain function, with no handler object and no request id to answer. The session
    // and connection arrive as arguments, and handle() itself drops a message that has no session,
    // so nothing is kept between two broadcasts.
    tables.staticHandlers.insert(NetworkMessageType::AttachmentChecksumCalculationProgressBroadcast,
        &AttachmentChecksumCalculationProgressBroadcastHandler::handle);
}

} // namespace network_message_processor_impl
