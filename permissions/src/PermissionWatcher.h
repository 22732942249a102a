#pragma once

#include "permissions/src/Permission.h"

#include <QObject>
#include <QSet>
#include <QtGlobal>

#include <utility>

class Attachment;
class Engine;
class EngineEvent;
class GlobalPermissions;
class Room;
class RoomPermissions;
class TextMessage;
class User;
class UserToRoomRelation;
template <typename T> class FlatSet;

/// The live decision of one permission rule for one requesting user and the arguments of one
/// operation. A rule subclass stores its arguments, then calls `refresh()` as the last step of its
/// constructor; afterwards the watcher decides again on the engine's events and emits `changed()`
/// whenever the decision (flag or reason) becomes a different one. Main thread only; the engine
/// is not owned and must outlive the watcher.
class PermissionWatcher : public QObject
{
    Q_OBJECT

public:
    ~PermissionWatcher() override;

    /// A new watcher of the same rule, requester, engine and arguments, owned by `parent`; it
    /// decides at once.
    virtual PermissionWatcher* clone(QObject* parent) const = 0;
    /// A fresh decision from the engine's current state; changes nothing in the watcher.
    virtual Permission determinePermission() const;
    /// Decides again after an event. A rule that opts into dependency tracking skips the events
    /// that touch none of the users, rooms, memberships, messages and attachments its last
    /// decision read.
    virtual void onEngineEvent(const EngineEvent& event);

    const Permission& permission() const { return m_permission; }
    qint64 requesterUserId() const { return m_requesterUserId; }
    Engine* engine() const { return m_engine; }

    void setRequesterUserId(qint64 requesterUserId);
    /// Decides again; emits `changed()` when the decision differs from the current one.
    void refresh();

    bool isActiveAdmin() const;
    bool isActiveAdmin(const User& user) const;
    /// False, with a critical log line, when the requester is no member of the room.
    bool isRoomModerator(qint64 roomId) const;

signals:
    void changed();

protected:
    PermissionWatcher(qint64 requesterUserId, Engine* engine, QObject* parent);

    /// True for a rule whose determinePermission() reads the engine only through the lookups
    /// below (and `decisionOf`); such a rule ignores events that cannot touch its decision.
    /// The default, false, decides again after every event.
    virtual bool tracksDependencies() const { return false; }

    // Lookups that also note what the decision depends on.
    User findUser(qint64 userId) const;
    Room findRoom(qint64 roomId) const;
    UserToRoomRelation findMembership(qint64 userId, qint64 roomId) const;
    TextMessage findTextMessage(qint64 textMessageId) const;
    Attachment findAttachment(qint64 attachmentId) const;
    Room findPrivateRoom(qint64 userId, qint64 otherUserId) const;
    FlatSet<qint64> moderatorUserIds(qint64 roomId) const;
    /// The requester's effective rights.
    GlobalPermissions globalRights() const;
    RoomPermissions roomRights(qint64 roomId) const;

    /// The decision of rule `Rule` for `args`, the same requester and engine: a temporary
    /// watcher that lives for this one decision. Its dependencies become this watcher's.
    template <typename Rule, typename... Args> Permission decisionOf(Args&&... args) const
    {
        Rule rule(std::forward<Args>(args)..., m_requesterUserId, m_engine, nullptr);
        adoptDependencies(rule);
        return rule.permission();
    }

    /// Makes the dependencies of a watcher consulted for this decision this watcher's too.
    void adoptDependencies(const PermissionWatcher& other) const;

private:
    struct Dependencies
    {
        QSet<qint64> userIds;
        QSet<qint64> roomIds;
        QSet<qint64> textMessageIds;
        QSet<qint64> attachmentIds;
        bool allRooms = false;
        bool untracked = false;

        void clear() { *this = Dependencies(); }
        void merge(const Dependencies& other);
    };

    bool concerns(const EngineEvent& event) const;

    qint64 m_requesterUserId;
    Engine* m_engine;
    Permission m_permission;
    mutable Dependencies m_dependencies;
};
