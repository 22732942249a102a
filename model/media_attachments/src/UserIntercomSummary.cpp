/*
 * Keeps four sets of room ids for one user, one for each pairing of audio or camera with receiving
 * or streaming, and answers questions over them. The room queries look a single id up in the sets,
 * while affectedRoomIds() compares two summaries set by set to find the rooms whose state changed.
 * Equality is stricter than that comparison, as it also covers the user id and the null flag.
 */
#include "model/media_attachments/src/UserIntercomSummary.h"

#include "foundation/prime/src/ToStringHelper.h"

UserIntercomSummary::UserIntercomSummary(qint64 userId,
    const FlatSet<qint64>& roomIdsToReceiveAudioFrom, const FlatSet<qint64>& roomIdsToStreamAudioTo,
    const FlatSet<qint64>& roomIdsToReceiveCameraFrom,
    const FlatSet<qint64>& roomIdsToStreamCameraTo)
    : m_isNull(false)
    , m_userId(userId)
    , m_roomIdsToReceiveAudioFrom(roomIdsToReceiveAudioFrom)
    , m_roomIdsToStreamAudioTo(roomIdsToStreamAudioTo)
    , m_roomIdsToReceiveCameraFrom(roomIdsToReceiveCameraFrom)
    , m_roomIdsToStreamCameraTo(roomIdsToStreamCameraTo)
{ }

bool UserIntercomSummary::isAnyIntercomOnInRoom(qint64 roomId) const
{
    return m_roomIdsToReceiveAudioFrom.contains(roomId) || m_roomIdsToStreamAudioTo.contains(roomId)
        || m_roomIdsToReceiveCameraFrom.contains(roomId)
        || m_roomIdsToStreamCameraTo.contains(roomId);
}

bool UserIntercomSummary::isAudioIntercomOnInRoom(qint64 roomId) const
{
    return m_roomIdsToReceiveAudioFrom.contains(roomId)
        || m_roomIdsToStreamAudioTo.contains(roomId);
}

// Each set is compared only with its own counterpart, so a room that moves from receiving audio to
// streaming audio is still reported. With receive-audio going from {1, 2} to {2, 3} and
// stream-camera from {5} to empty, the result is {1, 3, 5}. Room 2 is left out because nothing
// changed for it.
FlatSet<qint64> UserIntercomSummary::affectedRoomIds(
    const UserIntercomSummary& before, const UserIntercomSummary& after)
{
    FlatSet<qint64> result = FlatSet<qint64>::symmetricDifference(
        before.m_roomIdsToReceiveAudioFrom, after.m_roomIdsToReceiveAudioFrom);
    result.unite(FlatSet<qint64>::symmetricDifference(
        before.m_roomIdsToStreamAudioTo, after.m_roomIdsToStreamAudioTo));
    result.unite(FlatSet<qint64>::symmetricDifference(
        before.m_roomIdsToReceiveCameraFrom, after.m_roomIdsToReceiveCameraFrom));
    result.unite(FlatSet<qint64>::symmetricDifference(
        before.m_roomIdsToStreamCameraTo, after.m_roomIdsToStreamCameraTo));
    return result;
}

// A default-built summary differs from one built with user id 0 and empty sets, because the null
// flags differ. The sets are compared only once flag and user id match.
bool UserIntercomSummary::operator==(const UserIntercomSummary& other) const
{
    return m_isNull == other.m_isNull && m_userId == other.m_userId
        && m_roomIdsToReceiveAudioFrom == other.m_roomIdsToReceiveAudioFrom
        && m_roomIdsToStreamAudioTo == other.m_roomIdsToStreamAudioTo
        && m_roomIdsToReceiveCameraFrom == other.m_roomIdsToReceiveCameraFrom
        && m_roomIdsToStreamCameraTo == other.m_roomIdsToStreamCameraTo;
}

QString UserIntercomSummary::toString() const
{
    ToStringHelper helper(ToStringHelper::classNameOf(Q_FUNC_INFO), QString());
    helper.append(QStringLiteral("m_isNull"), m_isNull);
    helper.append(QStringLiteral("m_userId"), m_userId);
    helper.append(
        QStringLiteral("m_roomIdsToReceiveAudioFrom.list()"), m_roomIdsToReceiveAudioFrom.list());
    helper.append(
        QStringLiteral("m_roomIdsToStreamAudioTo.list()"), m_roomIdsToStreamAudioTo.list());
    helper.append(
        QStringLiteral("m_roomIdsToReceiveCameraFrom.list()"), m_roomIdsToReceiveCameraFrom.list());
    helper.append(
        QStringLiteral("m_roomIdsToStreamCameraTo.list()"), m_roomIdsToStreamCameraTo.list());
    return helper.toString();
}
