/*
 * Copies both states of the user into the event.
 */
#include "engine/src/UserUpdatedEngineEvent.h"

UserUpdatedEngineEvent::UserUpdatedEngineEvent(const User& user, const User& oldUser)
    : EngineEvent(EngineEventType::UserUpdated)
    , m_user(user)
    , m_oldUser(oldUser)
{ }
