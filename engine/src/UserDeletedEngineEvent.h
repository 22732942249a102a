#pragma once

#include "engine/src/EngineEvent.h"
#include "serialization/src/FlatSet.h"

#include <QString>
#include <QtGlobal>

/// A user and everything that was only theirs are gone. `m_usersToNotify` was gathered before
/// the first deletion, while the memberships that name those users still existed.
class UserDeletedEngineEvent : public EngineEvent
{
public:
    UserDeletedEngineEvent(qint64 userId, const FlatSet<qint64>& deletedAttachmentIds,
        const FlatSet<qint64>& usersToNotify);

    QString toString() const override;

    qint64 m_userId;
    FlatSet<qint64> m_deletedAttachmentIds;
    FlatSet<qint64> m_usersToNotify;
};
