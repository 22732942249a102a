#pragma once

#include "engine/src/UserEngine.h"

class Engine;
class EngineEvent;
class Storage;

namespace engine_impl {

/// User accounts over the storage's user table. A user's password hash is kept in the
/// stretched form of `PasswordHashing` or empty: whoever hands the engine the unsalted SHA-1 hex
/// gets it stretched on the way in, and a user given any other text is not written. Main thread
/// only.
class UserEngineImpl : public UserEngine
{
    Q_OBJECT

public:
    UserEngineImpl(Storage* storage, Engine* engine);

    qint64 nextUserId() override;
    void createUser(const User& user) override;
    void updateUser(const User& user) override;
    void deleteUserByUserId(qint64 userId) override;
    UserSet allUsers() const override;
    User findUserByUserId(qint64 userId) const override;
    User findUserByUserName(const QString& userName) const override;
    User findUserByEmailAddress(const QString& emailAddress) const override;
    UserSet usersByUserIds(const FlatSet<qint64>& userIds) const override;
    UserSet usersByRoomId(qint64 roomId) const override;
    FlatSet<qint64> userIdsByRoomId(qint64 roomId) const override;
    FlatSet<qint64> usersToNotifyAboutUserEvent(qint64 userId) const override;

    /// Rewrites every stored user whose password hash is still the unsalted SHA-1 hex (a
    /// database of an older version) in the stretched form, without events and without touching
    /// anything else of the user, and logs one info line with the count. To be called once at
    /// start-up, after the engine is built and before anything reads users; returns the count.
    int upgradeLegacyPasswordHashes();

signals:
    void engineEvent(const EngineEvent& event);

private:
    /// The user as it must be stored: a SHA-1 hex stretched, a stretched value, an empty one or
    /// `currentValue` (what is stored for him now) as it is. The null user, after a critical log
    /// line without the value, for any other text or when the stretch cannot be made.
    static User withStoredPasswordHash(const User& user, const QString& currentValue);
    /// The user with `storedHash`, stretched elsewhere, as its password hash; the null user
    /// (after the same critical log line) when the stretch failed and left it empty.
    static User withStretchedPasswordHash(const User& user, const QString& storedHash);

    Storage* m_storage;
    Engine* m_engine;
};

} // namespace engine_impl
