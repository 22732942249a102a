/*
 * Hands a receiver's confirmation of a scalable-video frame to the quality manager of the session
 * it arrived on, the same manager that cuts later frames for that receiver; a message of another
 * type or without a session is ignored.
 */
#include "network_message_processor/calls_media/src/impl/SvcVideoFrameEventConfirmationCommandHandler.h"

#include "client_server_protocol/src/video/SvcVideoFrameEventConfirmationCommand.h"
#include "server/src/SvcVideoQualityManager.h"
#include "server/src/UserSession.h"

namespace network_message_processor_impl {

using namespace client_server_protocol;

void SvcVideoFrameEventConfirmationCommandHandler::handle(const NetworkMessage& message,
    OrlimoServer* /*server*/, UserSession* session, TcpConnection* /*connection*/)
{
    const auto* command = dynamic_cast<const SvcVideoFrameEventConfirmationCommand*>(&message);
    if (!command || !session)
        return;
    session->svcVideoQualityManager()->onVideoFrameConfirmation(*command);
}

} // namespace network_message_processor_impl
