#include "network_message_processor/rooms/src/impl/ClearChatHistoryRequestHandler.h"

#include "engine/src/Engine.h"
#include "engine/src/RoomEngine.h"
#include "foundation/prime/src/TimeRange.h"
#include "server/src/OrlimoServer.h"

#include <QTimer>

namespace network_message_processor_impl {

using namespace client_server_protocol;

namespace {

/// The pause between the answer and the clearing: the requester's client has its answer before
/// the members' resync that the clearing causes.
constexpr int ClearDelayMillis = 100;

} // namespace

ClearChatHistoryRequestHandler::ClearChatHistoryRequestHandler(
    const ClearChatHistoryRequest& request)
    : m_request(request)
{ }

Response* ClearChatHistoryRequestHandler::handle()
{
    const TimeRange range = m_request.toLocalTimeTopLevelTextMessageCreatedTimeRange();
    if (range.isNull()) {
        // Neither an age nor a range (the request logged it): nothing would be cleared, and a
        // success would let the client drop history that the server keeps.
        return new ClearChatHistoryResponse(
            m_request.requestId(), ResponseError(QStringLiteral("No source of truth")));
    }
    OrlimoServer* orlimoServer = server();
    const qint64 roomId = m_request.roomId();
    // The server is the context: the clearing is dropped if the server goes first.
    QTimer::singleShot(ClearDelayMillis, orlimoServer, [orlimoServer, roomId, range]() {
        orlimoServer->engine()->roomEngine()->clearChatHistory(roomId, range);
    });
    return new ClearChatHistoryResponse(m_request.requestId(), ResponseError());
}

} // namespace network_message_processor_impl
