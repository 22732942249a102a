// One user update against the room display names that the watcher keeps: 1,000 rooms with a
// cached name for each of their members, 2,000 users, and the updated user in 5 of the rooms.
#include "engine/src/Engine.h"
#include "engine/src/RoomEngine.h"
#include "engine/src/UserEngine.h"
#include "engine/src/impl/EngineImpl.h"
#include "model/users_rooms/src/Room.h"
#include "model/users_rooms/src/User.h"
#include "model/users_rooms/src/UserProperties.h"
#include "model/users_rooms/src/UserToRoomRelation.h"
#include "model/users_rooms/src/UserToRoomRelationSet.h"
#include "permissions/src/RoomsDisplayNamesWatcher.h"
#include "storage/src/StorageImpl.h"
#include "storage_cache/src/StorageCache.h"

#include <QCoreApplication>
#include <QList>
#include <QLoggingCategory>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

constexpr qint64 kRoomCount = 1000;
constexpr qint64 kMembersPerRoom = 2;
constexpr qint64 kUserCount = kRoomCount * kMembersPerRoom;
constexpr qint64 kRoomsOfTheUpdatedUser = 5;

User namedUser(qint64 userId, const QString& nickname)
{
    UserProperties properties;
    properties.setNickname(nickname);
    return User(userId, QStringLiteral("user%1").arg(userId), QString(), UserStatus::Active, false,
        properties, 1, 1);
}

/// One item is one update of a user's nickname, which is shown in the names of his 5 rooms.
void BM_UserUpdateWith1000CachedRooms(benchmark::State& state)
{
    QTemporaryDir dir;
    auto* engine = new engine_impl::EngineImpl(
        StorageCache::createImpl(
            new StorageImpl(dir.filePath(QStringLiteral("names_bench.db")), nullptr), nullptr),
        nullptr);
    QList<qint64> userIds;
    for (qint64 i = 0; i < kUserCount; ++i) {
        userIds.append(engine->userEngine()->nextUserId());
        engine->userEngine()->createUser(
            namedUser(userIds.last(), QStringLiteral("Nick %1").arg(i)));
    }
    const qint64 updatedUserId = userIds.first();
    // Unnamed public rooms are shown as their members, so every name depends on the users.
    QList<QList<qint64>> viewersByRoom;
    QList<qint64> roomIds;
    for (qint64 room = 0; room < kRoomCount; ++room) {
        roomIds.append(engine->roomEngine()->nextRoomId());
        QList<qint64> viewers;
        QList<UserToRoomRelation> members;
        for (qint64 i = 0; i < kMembersPerRoom; ++i) {
            viewers.append(userIds.at(room * kMembersPerRoom + i));
            members.append(
                UserToRoomRelation(viewers.last(), roomIds.last(), UserToRoomRelationProperties()));
        }
        if (room > 0 && room < kRoomsOfTheUpdatedUser)
            members.append(
                UserToRoomRelation(updatedUserId, roomIds.last(), UserToRoomRelationProperties()));
        engine->roomEngine()->createRoom(
            Room(roomIds.last(), RoomType::Public, QString(), RoomProperties(), 1, 1),
            UserToRoomRelationSet(members));
        viewersByRoom.append(viewers);
    }
    QCoreApplication::processEvents();
    RoomsDisplayNamesWatcher* watcher = RoomsDisplayNamesWatcher::instance(engine);
    qint64 cachedPairs = 0;
    for (qint64 room = 0; room < kRoomCount; ++room) {
        for (const qint64 viewer : viewersByRoom.at(room)) {
            watcher->roomDisplayName(roomIds.at(room), viewer);
            ++cachedPairs;
        }
    }
    int changedNames = 0;
    QObject::connect(watcher, &RoomsDisplayNamesWatcher::roomDisplayNameChanged,
        [&changedNames](qint64, qint64) { ++changedNames; });
    qint64 round = 0;
    for (auto _ : state) {
        changedNames = 0;
        engine->userEngine()->updateUser(
            namedUser(updatedUserId, QStringLiteral("Renamed %1").arg(++round)));
        // Every cached viewer of the user's rooms sees him in the name.
        if (changedNames != kMembersPerRoom * kRoomsOfTheUpdatedUser) {
            state.SkipWithError("wrong number of changed names");
            break;
        }
        state.PauseTiming();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["cachedPairs"] = double(cachedPairs);
    delete engine;
}
BENCHMARK(BM_UserUpdateWith1000CachedRooms)->UseRealTime()->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    // The progress lines of the cache and the engine would cost more than the work measured.
    QLoggingCategory::setFilterRules(QStringLiteral("default.debug=false"));
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
