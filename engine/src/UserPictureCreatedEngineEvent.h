#pragma once

#include "engine/src/EngineEvent.h"

#include <QString>
#include <QtGlobal>

/// Declared for the event type table; a first picture is announced as UserPictureChanged.
class UserPictureCreatedEngineEvent : public EngineEvent
{
public:
    explicit UserPictureCreatedEngineEvent(qint64 userId);

    qint64 m_userId;
};
