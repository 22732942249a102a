/*
 * Tags the event as UserCreated and keeps the user id.
 */
#include "engine/src/UserCreatedEngineEvent.h"

UserCreatedEngineEvent::UserCreatedEngineEvent(qint64 userId)
    : EngineEvent(EngineEventType::UserCreated)
    , m_userId(userId)
{ }
