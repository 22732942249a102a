/*
 * Carries a user's new and old state together, so receivers can compare the two.
 */
#pragma once

#include "engine/src/EngineEvent.h"
#include "model/users_rooms/src/User.h"

#include <QString>
#include <QtGlobal>

class UserUpdatedEngineEvent : public EngineEvent
{
public:
    UserUpdatedEngineEvent(const User& user, const User& oldUser);

    User m_user;
    User m_oldUser;
};
