/*
 * Tags the event as UserPictureCreated and keeps the user id.
 */
#include "engine/src/UserPictureCreatedEngineEvent.h"

UserPictureCreatedEngineEvent::UserPictureCreatedEngineEvent(qint64 userId)
    : EngineEvent(EngineEventType::UserPictureCreated)
    , m_userId(userId)
{ }
