#pragma once

#include "model/media_attachments/src/UserIntercomSummary.h"

#include <QObject>
#include <QtGlobal>

class OrlimoServer;
class UserSession;
class UserSessionPool;

/// A user's intercom state is the union of his sessions' states; this announces it to the users
/// who share a room with him whenever one of his sessions changes, and ends a dying session's
/// participation. Keeps no state: the summaries live in the sessions, already filtered by the
/// intercom permissions. A child of the server; main thread only.
class IntercomSummaryManager : public QObject
{
    Q_OBJECT

public:
    explicit IntercomSummaryManager(OrlimoServer* server);

    /// The union of the user's sessions' summaries; four empty sets (not null) for a user
    /// without sessions.
    UserIntercomSummary userIntercomSummaryByUserId(qint64 userId) const;

    /// The same union, for callers that hold only the session pool.
    static UserIntercomSummary mergedUserIntercomSummary(
        const UserSessionPool& userSessionPool, qint64 userId);

public slots:
    void onUserSessionIsAboutToBeDestroyed(UserSession* userSession);
    void onUserSessionUserIntercomSummaryChanged(UserSession* userSession);

private:
    /// Sent on every change of any session, even when the union comes out unchanged.
    void sendIntercomSummaryChangedEventToAllUsersWithMutualRooms(qint64 userId);

    OrlimoServer* m_server;
};
