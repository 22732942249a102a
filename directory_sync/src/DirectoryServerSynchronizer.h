#pragma once

#include "ldap/src/LdapAttribute.h"

#include <QList>
#include <QMap>
#include <QObject>
#include <QPointer>
#include <QString>

class DirectoryServerSession;
class Engine;
class EngineEvent;
class GreenTimer;

/// Keeps the local users in step with the directory server: right after construction (from the
/// event loop), after every real change of the directory options and then at the configured
/// interval (at least every 30,000 ms) it binds as the directory administrator, fetches every
/// entry under the user base DN that carries the user-name attribute, creates or updates one
/// user per entry and suspends the directory users the directory no longer lists. Users leave
/// only after a search that the server ended with success: a failed, partial or size-limited
/// answer proves nothing about the entries that did not arrive. Main thread only.
class DirectoryServerSynchronizer : public QObject
{
    Q_OBJECT
public:
    static constexpr qint64 kMinSyncIntervalMillis = 30000;
    /// Longer intervals are shortened to this (about 24.8 days).
    static constexpr qint64 kMaxSyncIntervalMillis = 2147483647;
    // Directory entries mapped to users in one turn of the event loop. Each costs tens of
    // microseconds (a look-up, the field mapping, the writes of a changed user), so a directory
    // of thousands is mapped a few milliseconds at a time and the loop serves everyone between.
    static constexpr int kUsersPerTurn = 100;

    DirectoryServerSynchronizer(Engine* engine, QObject* parent);

    bool isDirectoryUsersSynchronizeEnabled() const;
    /// The interval the sync timer is started with for a configured one.
    static qint64 effectiveSyncIntervalMillis(qint64 configuredMillis);

public slots:
    /// Abandons the running synchronisation, if any, and starts a new one (or, with
    /// synchronisation off, only abandons it).
    void sync();
    void onEngineEvent(const EngineEvent& event);

private slots:
    void onDirectoryServerAdminSessionStateChanged();
    void onDirectoryServerUsersSearchResultsStateChanged();

private:
    void destroyDirectoryServerClient();
    /// Maps the next kUsersPerTurn entries of the finished search; after the last, suspends the
    /// directory users it did not list.
    void mapPendingUsers();
    void suspendDepartedUsers();

    Engine* m_engine;
    QPointer<DirectoryServerSession> m_session;
    GreenTimer* m_syncTimer;
    // The finished search being mapped: the entries by lower-cased user name, the first entry
    // not mapped yet (the map is not changed while it is mapped), and the search's result text
    // when it did not complete (empty when it did). A new synchronisation drops them.
    QMap<QString, QList<LdapAttribute>> m_pendingUsers;
    QMap<QString, QList<LdapAttribute>>::const_iterator m_nextPendingUser;
    QString m_incompleteSearchResult;
    quint64 m_syncGeneration = 0;
};
