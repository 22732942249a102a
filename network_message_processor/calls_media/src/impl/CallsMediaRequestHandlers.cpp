// The call, screen-sharing, remote-control and camera-video handlers in the factory's tables.

#include "client_server_protocol/src/core/NetworkMessageType.h"
#include "network_message_processor/calls_media/src/impl/AcceptCallRequestHandler.h"
#include "network_message_processor/calls_media/src/impl/EndCallRequestHandler.h"
#include "network_message_processor/calls_media/src/impl/KeyFrameForScreenSharingRequiredRequestHandler.h"
#include "network_message_processor/calls_media/src/impl/NotifyScreenSharingFinishedCommandHandler.h"
#include "network_message_processor/calls_media/src/impl/RemoteUserInputEventHandler.h"
#include "network_message_processor/calls_media/src/impl/SendScreenVideoFrameRequestHandler.h"
#include "network_message_processor/calls_media/src/impl/SetRemoteControlEnabledRequestHandler.h"
#include "network_message_processor/calls_media/src/impl/StartCallRequestHandler.h"
#include "network_message_processor/calls_media/src/impl/SvcVideoFrameEventConfirmationCommandHandler.h"
#include "network_message_processor/calls_media/src/impl/TransmitSvcVideoFrameRequestHandler.h"
#include "network_message_processor/calls_media/src/impl/TransmitVideoFrameRequestHandler.h"
#include "network_message_processor/src/impl/RequestHandlerFactory.h"

namespace network_message_processor_impl {

using namespace client_server_protocol;

// Fills two tables keyed by message type. The eight types named Request go into loggedIn as
// createRequestHandler instantiations, so a handler object serves them; the two commands and the
// input event go into staticHandlers as plain handle functions. A new message type needs an entry
// here besides its handler class.
void addCallsMediaRequestHandlers(RequestHandlerTables& tables)
{
    // The key and the two template arguments have to name the same message. Entries of this table
    // share one value type, so a key paired with another message's handler would still compile and
    // route that message wrongly.
    tables.loggedIn.insert(NetworkMessageType::StartCallRequest,
        &createRequestHandler<StartCallRequestHandler, StartCallRequest>);
    tables.loggedIn.insert(NetworkMessageType::AcceptCallRequest,
        &createRequestHandler<AcceptCallRequestHandler, AcceptCallRequest>);
    tables.loggedIn.insert(NetworkMessageType::EndCallRequest,
        &createRequestHandler<EndCallRequestHandler, EndCallRequest>);

    tables.loggedIn.insert(NetworkMessageType::SendScreenVideoFrameRequest,
        &createRequestHandler<SendScreenVideoFrameRequestHandler, SendScreenVideoFrameRequest>);
    tables.loggedIn.insert(NetworkMessageType::KeyFrameForScreenSharingRequiredRequest,
        &createRequestHandler<KeyFrameForScreenSharingRequiredRequestHandler,
            KeyFrameForScreenSharingRequiredRequest>);
    // Switching remote control on or off is a request with its own handler object, while the input
    // events themselves are registered in the static table below.
    tables.loggedIn.insert(NetworkMessageType::SetRemoteControlEnabledRequest,
        &createRequestHandler<SetRemoteControlEnabledRequestHandler,
            SetRemoteControlEnabledRequest>);
    tables.loggedIn.insert(NetworkMessageType::TransmitVideoFrameRequest,
        &createRequestHandler<TransmitVideoFrameRequestHandler, TransmitVideoFrameRequest>);
    // The SVC frames have a separate key and handler from the plain video frames above; the two
    // names differ by three letters, so check both when editing either entry.
    tables.loggedIn.insert(NetworkMessageType::TransmitSvcVideoFrameRequest,
        &createRequestHandler<TransmitSvcVideoFrameRequestHandler, TransmitSvcVideoFrameRequest>);

    // No request class is named in these entries: the address of handle is stored directly, so its
    // signature must fit the table's function type.
    tables.staticHandlers.insert(NetworkMessageType::NotifyScreenSharingFinishedCommand,
        &NotifyScreenSharingFinishedCommandHandler::handle);
    tables.staticHandlers.insert(
        NetworkMessageType::RemoteUserInputEvent, &RemoteUserInputEventHandler::handle);
    // The confirmation belongs to the SVC frame path but sits in a different table from the
    // request that transmits the frames.
    tables.staticHandlers.insert(NetworkMessageType::SvcVideoFrameEventConfirmationCommand,
        &SvcVideoFrameEventConfirmationCommandHandler::handle);
}

} // namespace network_message_processor_impl
