#pragma once

#include "model/users_rooms/src/UserSet.h"
#include "model/users_rooms/src/UsersToRoomsChart.h"

#include <QtGlobal>

class Engine;

/// Sums up users and rooms for one user. The master chart covers that user's rooms (and, for a
/// user who is not an administrator, only the users connected to them); the slave chart covers
/// everything the engine holds. Every build reads the engine anew.
class UsersToRoomsChartBuilder
{
public:
    UsersToRoomsChartBuilder(qint64 targetUserId, Engine* engine);

    UserSet users(bool master) const;
    UsersToRoomsChart build(bool master) const;
    UsersToRoomsChart buildMasterChart() const { return build(true); }
    UsersToRoomsChart buildSlaveChart() const { return build(false); }

private:
    qint64 m_targetUserId;
    Engine* m_engine;
};
