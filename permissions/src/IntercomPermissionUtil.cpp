/*
 * Cuts a user's intercom summary down to the rooms in which the intercom rules grant the matching
 * action. Each of the four room sets goes through grantedRoomIds with the rule class for its
 * direction and medium. The results form a new summary for the same user, and the one passed in
 * stays unchanged.
 */
#include "permissions/src/IntercomPermissionUtil.h"

#include "permissions/src/IntercomListenPermissionWatcher.h"
#include "permissions/src/IntercomStreamVideoPermissionWatcher.h"
#include "permissions/src/IntercomTalkPermissionWatcher.h"
#include "permissions/src/IntercomWatchVideoPermissionWatcher.h"
#include "serialization/src/FlatSet.h"

#include <QList>

namespace {

template <typename Rule>
FlatSet<qint64> grantedRoomIds(Engine* engine, qint64 userId, const FlatSet<qint64>& roomIds)
{
    QList<qint64> granted;
    for (const qint64 roomId : roomIds.list()) {
        // Rule must take these four constructor arguments. The watcher is a temporary without a
        // parent, gone after this expression, so its decision must already be made by the
        // refresh() in its constructor.
        if (Rule(roomId, userId, engine, nullptr).permission().isGranted())
            granted.append(roomId);
    }
    return FlatSet<qint64>(granted);
}

} // namespace

UserIntercomSummary IntercomPermissionUtil::removeNonGrantedIntercomSummary(
    Engine* engine, const UserIntercomSummary& summary)
{
    // Returns before the user id is read, so no rule runs for a null summary.
    if (summary.isNull())
        return UserIntercomSummary();
    const qint64 userId = summary.userId();
    const FlatSet<qint64> receiveAudio = grantedRoomIds<IntercomListenPermissionWatcher>(
        engine, userId, summary.roomIdsToReceiveAudioFrom());
    const FlatSet<qint64> streamAudio = grantedRoomIds<IntercomTalkPermissionWatcher>(
        engine, userId, summary.roomIdsToStreamAudioTo());
    const FlatSet<qint64> receiveCamera = grantedRoomIds<IntercomWatchVideoPermissionWatcher>(
        engine, userId, summary.roomIdsToReceiveCameraFrom());
    const FlatSet<qint64> streamCamera = grantedRoomIds<IntercomStreamVideoPermissionWatcher>(
        engine, userId, summary.roomIdsToStreamCameraTo());
    // The four sets share one type, so the compiler would not notice if two of them changed
    // places.
    return UserIntercomSummary(userId, receiveAudio, streamAudio, receiveCamera, streamCamera);
}
