/*
 * Carries the new user's id, not the user's data.
 */
#pragma once

#include "engine/src/EngineEvent.h"

#include <QString>
#include <QtGlobal>

class UserCreatedEngineEvent : public EngineEvent
{
public:
    explicit UserCreatedEngineEvent(qint64 userId);

    qint64 m_userId;
};
