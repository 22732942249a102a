/*
 * Finds the sessions a camera frame is relayed to by matching both directions: the sender's rooms
 * to stream to select the candidates, and a candidate stays only if it receives from at least one
 * of those same rooms. The summaries are read anew on each call and nothing is kept between calls.
 */
#include "network_message_processor/calls_media/src/impl/CameraVideoReceivers.h"

#include "serialization/src/FlatSet.h"
#include "server/src/OrlimoServer.h"
#include "server/src/UserSession.h"
#include "server/src/UserSessionPool.h"

namespace network_message_processor_impl {

namespace {

/// Both sets are sorted ascending, so one pass over both decides.
bool shareAnyRoom(const FlatSet<qint64>& a, const FlatSet<qint64>& b)
{
    auto ia = a.begin();
    auto ib = b.begin();
    while (ia != a.end() && ib != b.end()) {
        if (*ia == *ib)
            return true;
        // The smaller head cannot occur in the rest of the other set, so it is skipped: {2, 5}
        // against {3, 5} advances a, then b, and matches at 5.
        if (*ia < *ib)
            ++ia;
        else
            ++ib;
    }
    return false;
}

} // namespace

QList<UserSession*> CameraVideoReceivers::of(UserSession* senderSession, OrlimoServer* server)
{
    const FlatSet<qint64>& streamRoomIds
        = senderSession->userIntercomSummary().roomIdsToStreamCameraTo();
    QList<UserSession*> receivers;
    if (streamRoomIds.isEmpty())
        return receivers;
    const bool isEchoEnabled = senderSession->userSessionDiagnosticSettings().isVideoEchoEnabled();
    for (UserSession* candidate : server->userSessionPool()->userSessionsByRoomIds(streamRoomIds)) {
        if (candidate == senderSession && !isEchoEnabled)
            continue;
        if (shareAnyRoom(
                candidate->userIntercomSummary().roomIdsToReceiveCameraFrom(), streamRoomIds)) {
            receivers.append(candidate);
        }
    }
    return receivers;
}

} // namespace network_message_processor_impl
