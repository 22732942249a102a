/*
 * Keeps one checksum over the pictures of all users for the whole server and recomputes it lazily.
 * A caller obtains the object through instance() and then asks for checksum(). Engine events
 * arriving in between only lower a flag, so a burst of changes costs one computation at the next
 * request, not one per change.
 */
#include "network_message_processor/entity_sync/src/impl/AllUserPicturesChecksumCache.h"

#include "engine/src/Engine.h"
#include "engine/src/EngineEvent.h"
#include "engine/src/UserEngine.h"
#include "engine/src/UserPictureEngine.h"
#include "model/users_rooms/src/UserSet.h"
#include "serialization/src/FlatSet.h"
#include "server/src/OrlimoServer.h"

namespace network_message_processor_impl {

namespace {

// The class declares no Q_OBJECT, so its type alone does not tell it from the server's other
// QObject children; this name does.
const QString kObjectName = QStringLiteral("AllUserPicturesChecksumCache");

} // namespace

AllUserPicturesChecksumCache* AllUserPicturesChecksumCache::instance(OrlimoServer* server)
{
    // Finds the cache only after the constructor has set the object name; without that name each
    // call would add another child to the server.
    auto* cache
        = server->findChild<AllUserPicturesChecksumCache*>(kObjectName, Qt::FindDirectChildrenOnly);
    if (!cache) {
        cache = new AllUserPicturesChecksumCache(server);
    }
    return cache;
}

AllUserPicturesChecksumCache::AllUserPicturesChecksumCache(OrlimoServer* server)
    : QObject(server)
    , m_server(server)
{
    setObjectName(kObjectName);
    connect(
        server->engine(), &Engine::engineEvent, this, &AllUserPicturesChecksumCache::onEngineEvent);
}

QByteArray AllUserPicturesChecksumCache::checksum()
{
    // The flag, not an empty m_checksum, marks a missing value, so whatever the engine returns is
    // kept, even for a server without users.
    if (!m_isValid) {
        Engine* const engine = m_server->engine();
        m_checksum = engine->userPictureEngine()->usersPicturesChecksumByUsersIds(
            engine->userEngine()->allUsers().userIds());
        m_isValid = true;
    }
    return m_checksum;
}

void AllUserPicturesChecksumCache::onEngineEvent(const EngineEvent& event)
{
    // Users coming and going count too, because the checksum is taken over the ids in allUsers().
    // An event type that alters users or pictures in a new way has to be listed here, or
    // checksum() keeps returning the old value.
    switch (event.type().value()) {
    case EngineEventType::UserCreated:
    case EngineEventType::UserDeleted:
    case EngineEventType::UserPictureCreated:
    case EngineEventType::UserPictureChanged:
    case EngineEventType::UserPictureDeleted:
        m_isValid = false;
        break;
    default:
        break;
    }
}

} // namespace network_message_processor_impl
