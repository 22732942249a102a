#pragma once

#include <QObject>

class EngineEvent;
class OrlimoServer;
class UserSession;

/// Keeps every session's intercom summary within the rooms where its user's intercom rights
/// are granted: re-checks a user's sessions when one of his memberships is created, updated or
/// deleted, the sessions of a room's members when the room changes, and every session when the
/// basic public- or private-room intercom permissions change. A child of the server, made
/// after the engine-event fan-out; main thread only.
class UsersIntercomPermissionsChangeWatcher : public QObject
{
    Q_OBJECT

public:
    explicit UsersIntercomPermissionsChangeWatcher(OrlimoServer* server);

public slots:
    void onEngineEvent(const EngineEvent& event);

public:
    /// Stores the filtered summary only when it differs, so unchanged sessions emit nothing.
    void removeNonGrantedIntercomSummary(UserSession* session);

private:
    void removeNonGrantedIntercomSummaries(const QList<UserSession*>& sessions);

    OrlimoServer* m_server;
};
