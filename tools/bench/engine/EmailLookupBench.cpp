// Finding a user by e-mail address through the engine over the server's storage stack (the
// database storage on a fresh file, the storage cache over it), with 10,000 users whose
// addresses differ only after their common part. The executable's main() is in EngineBench.cpp.
#include "engine/src/Engine.h"
#include "engine/src/UserEngine.h"
#include "engine/src/impl/EngineImpl.h"
#include "model/users_rooms/src/User.h"
#include "model/users_rooms/src/UserProperties.h"
#include "storage/src/StorageImpl.h"
#include "storage/src/UserDao.h"
#include "storage_cache/src/StorageCache.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

constexpr qint64 kEmailUserCount = 10000;

QString emailAddressOf(qint64 userId)
{
    return QStringLiteral("Some.Person.%1@Example.org").arg(userId);
}

/// One item is one look-up of the last user's address, written in another case and with
/// surrounding blanks, as a registration request would send it.
void BM_FindUserByEmailAddressAmong10000(benchmark::State& state)
{
    QTemporaryDir dir;
    Storage* storage = StorageCache::createImpl(
        new StorageImpl(dir.filePath(QStringLiteral("email_bench.db")), nullptr), nullptr);
    auto* engine = new engine_impl::EngineImpl(storage, nullptr);
    // Straight through the cache, as a grown user table is: creation is not what is measured.
    for (qint64 userId = 1; userId <= kEmailUserCount; ++userId) {
        UserProperties properties;
        properties.setEmailAddress(emailAddressOf(userId));
        storage->userDao()->insertOrReplaceUser(User(userId, QStringLiteral("user%1").arg(userId),
            QString(), UserStatus::Active, false, properties, 1, 1));
    }
    QCoreApplication::processEvents();
    const QString wanted
        = QStringLiteral("  ") + emailAddressOf(kEmailUserCount).toUpper() + QStringLiteral(" ");
    UserEngine* users = engine->userEngine();
    for (auto _ : state) {
        const User user = users->findUserByEmailAddress(wanted);
        if (user.userId() != kEmailUserCount) {
            state.SkipWithError("wrong user");
            break;
        }
        benchmark::DoNotOptimize(user);
    }
    state.SetItemsProcessed(state.iterations());
    delete engine;
}
BENCHMARK(BM_FindUserByEmailAddressAmong10000)->UseRealTime()->Unit(benchmark::kMicrosecond);

} // namespace
