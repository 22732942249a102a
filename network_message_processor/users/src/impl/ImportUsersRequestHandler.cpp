#include "network_message_processor/users/src/impl/ImportUsersRequestHandler.h"

#include "client_server_protocol/src/DataSyncRequiredEvent.h"
#include "client_server_protocol/src/user/import_users/ImportUsersResponse.h"
#include "engine/src/Engine.h"
#include "engine/src/PasswordWorkPool.h"
#include "engine/src/RoomEngine.h"
#include "engine/src/UserEngine.h"
#include "engine/src/UserToRoomRelationCreatedEngineEvent.h"
#include "engine/src/UserToRoomRelationEngine.h"
#include "foundation/prime/src/RandomUtil.h"
#include "model/users_rooms/src/Room.h"
#include "model/users_rooms/src/User.h"
#include "model/users_rooms/src/UserSet.h"
#include "model/users_rooms/src/UserToRoomRelation.h"
#include "model/users_rooms/src/UserToRoomRelationSet.h"
#include "serialization/src/FlatSet.h"
#include "server/src/ConnectionSelector.h"
#include "server/src/OrlimoServer.h"
#include "server/src/UdpDatagramProcessorHandler.h"
#include "server/tcp_connection/src/TcpConnectionList.h"

#include <QDateTime>
#include <QDebug>
#include <QSet>

#include <utility>

namespace network_message_processor_impl {

using namespace client_server_protocol;

namespace {

constexpr int kGeneratedPasswordRandomBytes = 16;

/// Creates the membership when the room exists (and, for a moderator, is public); logs and
/// skips it otherwise.
void addMembership(qint64 userId, qint64 roomId, bool isModerator, Engine* engine)
{
    const Room room = engine->roomEngine()->findRoomByRoomId(roomId);
    if (room.isNull()) {
        qCritical().noquote() << "No such Room:" << roomId;
        return;
    }
    if (isModerator && room.roomType() != RoomType::Public) {
        qCritical().noquote() << "Public room expected";
        return;
    }
    UserToRoomRelationProperties properties;
    properties.setIsModerator(isModerator);
    engine->userToRoomRelationEngine()->createUserToRoomRelation(
        UserToRoomRelation(userId, roomId, properties));
}

QString normalizedUserName(const UserToImport& entry)
{
    return entry.userName().toLower().trimmed();
}

void importOne(const ImportUsersRequestHandler::PreparedUser& prepared, Engine* engine)
{
    const UserToImport& entry = prepared.entry;
    const QString& userName = prepared.userName;
    if (userName.isEmpty()) {
        qCritical().noquote() << "The userName required";
        return;
    }
    UserEngine* users = engine->userEngine();
    if (!users->findUserByUserName(userName).isNull()) {
        qCritical().noquote() << "The user" << ('"' + userName + '"') << "already exists. Ignored.";
        return;
    }
    const qint64 userId = users->nextUserId();
    if (prepared.storedPasswordHash.isEmpty()) {
        // As the engine did when it stretched: logged and not stored.
        qCritical() << "Cannot stretch the password hash of userId=" << userId;
        return;
    }
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    users->createUser(User(userId, userName, prepared.storedPasswordHash, entry.userStatus(),
        entry.isAdmin(), entry.properties(), now, now));
    // The engine only logs a refused user; memberships of a user that is not stored would
    // break the database's references.
    if (users->findUserByUserId(userId).isNull())
        return;

    // A room in both sets gets the moderator membership only.
    FlatSet<qint64> regularRoomIds = entry.regularInRooms();
    for (const qint64 roomId : entry.moderatorInRooms()) {
        regularRoomIds.remove(roomId);
        addMembership(userId, roomId, true, engine);
    }
    for (const qint64 roomId : regularRoomIds)
        addMembership(userId, roomId, false, engine);
}

} // namespace

ImportUsersRequestHandler::ImportUsersRequestHandler(const ImportUsersRequest& request)
    : m_request(request)
{
    setHoldsConnection();
}

void ImportUsersRequestHandler::startAndDeleteLater()
{
    const QList<UserToImport>& entries = m_request.usersToImport();
    m_preparedUsers.reserve(entries.size());
    for (const UserToImport& entry : entries) {
        const QString userName = normalizedUserName(entry);
        QString password = entry.password().trimmed();
        if (password.isEmpty()) {
            // Told to nobody: the user logs in only after an administrator sets a password, or
            // through the directory.
            password = QString::fromLatin1(
                RandomUtil::randomByteArray(kGeneratedPasswordRandomBytes).toHex());
        }
        // A nameless entry is skipped whatever happens meanwhile: no stretch for it.
        m_preparedUsers.append(PreparedUser { entry, userName, QString(),
            userName.isEmpty() ? QString() : User::passwordHash(password), false });
    }
    onStretchesDone();
}

void ImportUsersRequestHandler::findStretchesToAsk()
{
    // As doImport() will go through the entries: a stored name, or one an earlier entry takes,
    // is skipped there, so its stretch would be spent for nothing.
    UserEngine* users = server()->engine()->userEngine();
    QSet<QString> taken;
    m_toStretch.clear();
    m_nextToSubmit = 0;
    for (qsizetype i = 0; i < m_preparedUsers.size(); ++i) {
        PreparedUser& prepared = m_preparedUsers[i];
        if (prepared.userName.isEmpty() || taken.contains(prepared.userName)
            || !users->findUserByUserName(prepared.userName).isNull()) {
            continue;
        }
        taken.insert(prepared.userName);
        if (!prepared.isStretchAsked) {
            prepared.isStretchAsked = true;
            m_toStretch.append(i);
        }
    }
}

void ImportUsersRequestHandler::submitNextStretch()
{
    if (m_nextToSubmit >= m_toStretch.size())
        return;
    const qsizetype index = m_toStretch.at(m_nextToSubmit++);
    const QString sha1Hex = std::exchange(m_preparedUsers[index].sha1Hex, QString());
    ++m_stretchesInFlight;
    server()->engine()->passwordWorkPool()->stretch(
        this, sha1Hex,
        [this, index](const QString& storedPasswordHash) {
            m_preparedUsers[index].storedPasswordHash = storedPasswordHash;
            --m_stretchesInFlight;
            // A large import holds its connection for many stretches in a row.
            noteProgress();
            submitNextStretch();
            if (m_stretchesInFlight == 0)
                onStretchesDone();
        },
        [this] {
            // Created without a value, the entry is logged and skipped as a failed stretch is.
            --m_stretchesInFlight;
            submitNextStretch();
            if (m_stretchesInFlight == 0)
                onStretchesDone();
        });
}

void ImportUsersRequestHandler::onStretchesDone()
{
    // Names may have been freed while the stretches ran: those entries are stretched now, so
    // that each is created as if nothing had been skipped ahead of time.
    findStretchesToAsk();
    while (m_stretchesInFlight < kMaxStretchesInFlight && m_nextToSubmit < m_toStretch.size())
        submitNextStretch();
    if (m_stretchesInFlight == 0)
        finish();
}

void ImportUsersRequestHandler::finish()
{
    Engine* engine = server()->engine();
    const FlatSet<qint64> earlierUserIds = engine->userEngine()->allUsers().userIds();
    doImport(m_preparedUsers, engine);

    // The relay follows memberships through the engine's events, which the import held back;
    // without the fresh set imported users could not hear each other until the next change.
    // Its feeder re-sends the whole set on any membership event, whatever ids it names.
    if (auto* relayFeeder = server()->findChild<UdpDatagramProcessorHandler*>(
            QString(), Qt::FindDirectChildrenOnly)) {
        relayFeeder->onEngineEvent(UserToRoomRelationCreatedEngineEvent(-1, -1));
    }
    ConnectionSelector(server())
        .connectionsByUserIds(earlierUserIds)
        .sendToAll(DataSyncRequiredEvent(false));
    finalize(new ImportUsersResponse(m_request.requestId(), ResponseError()));
}

void ImportUsersRequestHandler::doImport(const QList<PreparedUser>& preparedUsers, Engine* engine)
{
    // No per-change events: no client traffic, no automatic room joins, no watcher refresh.
    const bool wereSignalsBlocked = engine->blockSignals(true);
    for (const PreparedUser& prepared : preparedUsers)
        importOne(prepared, engine);
    engine->blockSignals(wereSignalsBlocked);
}

} // namespace network_message_processor_impl
