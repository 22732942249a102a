#pragma once

#include "serialization/src/FlatSet.h"

#include <QString>
#include <QtGlobal>

/// One user's intercom rooms: where the user hears and sees others and where the user's own
/// audio and camera video go.
class UserIntercomSummary
{
public:
    UserIntercomSummary() = default;
    UserIntercomSummary(qint64 userId, const FlatSet<qint64>& roomIdsToReceiveAudioFrom,
        const FlatSet<qint64>& roomIdsToStreamAudioTo,
        const FlatSet<qint64>& roomIdsToReceiveCameraFrom,
        const FlatSet<qint64>& roomIdsToStreamCameraTo);

    bool isNull() const { return m_isNull; }
    qint64 userId() const { return m_userId; }
    const FlatSet<qint64>& roomIdsToReceiveAudioFrom() const { return m_roomIdsToReceiveAudioFrom; }
    const FlatSet<qint64>& roomIdsToStreamAudioTo() const { return m_roomIdsToStreamAudioTo; }
    const FlatSet<qint64>& roomIdsToReceiveCameraFrom() const
    {
        return m_roomIdsToReceiveCameraFrom;
    }
    const FlatSet<qint64>& roomIdsToStreamCameraTo() const { return m_roomIdsToStreamCameraTo; }

    bool isAnyIntercomOnInRoom(qint64 roomId) const;
    bool isAudioIntercomOnInRoom(qint64 roomId) const;

    /// The rooms listed in one summary's set and not in the other's, over all four sets; user
    /// ids and null flags play no part.
    static FlatSet<qint64> affectedRoomIds(
        const UserIntercomSummary& before, const UserIntercomSummary& after);

    bool operator==(const UserIntercomSummary& other) const;
    bool operator!=(const UserIntercomSummary& other) const { return !(*this == other); }

    QString toString() const;

private:
    bool m_isNull = true;
    qint64 m_userId = 0;
    FlatSet<qint64> m_roomIdsToReceiveAudioFrom;
    FlatSet<qint64> m_roomIdsToStreamAudioTo;
    FlatSet<qint64> m_roomIdsToReceiveCameraFrom;
    FlatSet<qint64> m_roomIdsToStreamCameraTo;
};
