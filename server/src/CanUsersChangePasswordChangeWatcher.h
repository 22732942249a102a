#pragma once

#include <QObject>

class EngineEvent;
class OrlimoServer;

/// Lifts the forced password change of every user as soon as changing one's password becomes
/// Denied in the basic global permissions: such users could never satisfy it. A child of the
/// server; main thread only.
class CanUsersChangePasswordChangeWatcher : public QObject
{
    Q_OBJECT

public:
    explicit CanUsersChangePasswordChangeWatcher(OrlimoServer* server);

public slots:
    void onEngineEvent(const EngineEvent& event);

private:
    OrlimoServer* m_server;
};
