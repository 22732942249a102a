/*
 * Gives typed access to the server's settings, which are all kept as ServerProperty records, one
 * per property type. A getter finds the record and converts it to its options class; a setter
 * converts the other way. All setters end in setServerProperty(), the one place that writes and
 * emits the change event, and it does so only for a real change. The server id is special in that
 * reading it can create it.
 */
#include "engine/src/impl/ServerPropertyEngineImpl.h"

#include "engine/src/Engine.h"
#include "engine/src/ServerPropertyChangedEngineEvent.h"
#include "foundation/prime/src/RandomUtil.h"
#include "model/permissions_options/src/DirectoryServerOptions.h"
#include "model/permissions_options/src/GlobalPermissions.h"
#include "model/permissions_options/src/RoomPermissions.h"
#include "model/permissions_options/src/SelfSignedSslCertificateOptions.h"
#include "model/permissions_options/src/ServerProperty.h"
#include "model/permissions_options/src/ServerPushNotificationOptions.h"
#include "model/permissions_options/src/SmtpServerOptions.h"
#include "model/permissions_options/src/UserSelfRegistrationOptions.h"
#include "model/permissions_options/src/WebApiAccessTokens.h"
#include "model/permissions_options/src/WebClientOptions.h"
#include "storage/src/ServerPropertyDao.h"
#include "storage/src/Storage.h"

namespace engine_impl {

namespace {

// Length in bytes of a newly generated server id. Ids already stored or passed to setServerId()
// are not checked against it.
const int kServerIdSize = 16;

} // namespace

ServerPropertyEngineImpl::ServerPropertyEngineImpl(Storage* storage, Engine* engine)
    : ServerPropertyEngine(engine)
    , m_storage(storage)
    , m_engine(engine)
{ }

// Converts whatever the lookup returns, without a null check, so for a property that was never
// stored the result is up to the conversion. The room permissions, access tokens and certificate
// options are read the same way.
GlobalPermissions ServerPropertyEngineImpl::basicGlobalPermissions()
{
    return findServerProperty(ServerPropertyType::BasicGlobalPermissions)
        .toBasicGlobalPermissions();
}

void ServerPropertyEngineImpl::setBasicGlobalPermissions(const GlobalPermissions& permissions)
{
    setServerProperty(ServerProperty::fromBasicGlobalPermissions(permissions));
}

RoomPermissions ServerPropertyEngineImpl::basicPublicRoomPermissions()
{
    return findServerProperty(ServerPropertyType::BasicPublicRoomPermissions)
        .toBasicPublicRoomPermissions();
}

void ServerPropertyEngineImpl::setBasicPublicRoomPermissions(const RoomPermissions& permissions)
{
    setServerProperty(ServerProperty::fromBasicPublicRoomPermissions(permissions));
}

RoomPermissions ServerPropertyEngineImpl::basicPrivateRoomPermissions()
{
    return findServerProperty(ServerPropertyType::BasicPrivateRoomPermissions)
        .toBasicPrivateRoomPermissions();
}

void ServerPropertyEngineImpl::setBasicPrivateRoomPermissions(const RoomPermissions& permissions)
{
    setServerProperty(ServerProperty::fromBasicPrivateRoomPermissions(permissions));
}

WebApiAccessTokens ServerPropertyEngineImpl::webApiAccessTokens()
{
    return findServerProperty(ServerPropertyType::WebApiAccessTokens).toWebApiAccessTokens();
}

void ServerPropertyEngineImpl::setWebApiAccessTokens(const WebApiAccessTokens& tokens)
{
    setServerProperty(ServerProperty::fromWebApiAccessTokens(tokens));
}

// A property that was never stored yields the default options. The default is only returned and
// not written, so the storage stays without a record until a setter is called. The directory,
// SMTP, self-registration and web client options follow the same pattern.
ServerPushNotificationOptions ServerPropertyEngineImpl::serverPushNotificationOptions()
{
    const ServerProperty property
        = findServerProperty(ServerPropertyType::ServerPushNotificationOptions);
    if (property.isNull())
        return ServerPushNotificationOptions::defaultValue();
    return property.toServerPushNotificationOptions();
}

void ServerPropertyEngineImpl::setServerPushNotificationOptions(
    const ServerPushNotificationOptions& options)
{
    setServerProperty(ServerProperty::fromServerPushNotificationOptions(options));
}

// The null check has to come before the conversion, since only the record can tell options that
// were never set from options that were stored.
DirectoryServerOptions ServerPropertyEngineImpl::directoryServerOptions()
{
    const ServerProperty property = findServerProperty(ServerPropertyType::DirectoryServerOptions);
    if (property.isNull())
        return DirectoryServerOptions::defaultValue();
    return property.toDirectoryServerOptions();
}

void ServerPropertyEngineImpl::setDirectoryServerOptions(const DirectoryServerOptions& options)
{
    setServerProperty(ServerProperty::fromDirectoryServerOptions(options));
}

SmtpServerOptions ServerPropertyEngineImpl::smtpServerOptions()
{
    const ServerProperty property = findServerProperty(ServerPropertyType::SmtpServerOptions);
    if (property.isNull())
        return SmtpServerOptions::defaultValue();
    return property.toSmtpServerOptions();
}

void ServerPropertyEngineImpl::setSmtpServerOptions(const SmtpServerOptions& options)
{
    setServerProperty(ServerProperty::fromSmtpServerOptions(options));
}

// Falls back to the default without storing it, so a changed default takes effect wherever nobody
// has set these options.
UserSelfRegistrationOptions ServerPropertyEngineImpl::userSelfRegistrationOptions()
{
    const ServerProperty property
        = findServerProperty(ServerPropertyType::UserSelfRegistrationOptions);
    if (property.isNull())
        return UserSelfRegistrationOptions::defaultValue();
    return property.toUserSelfRegistrationOptions();
}

void ServerPropertyEngineImpl::setUserSelfRegistrationOptions(
    const UserSelfRegistrationOptions& options)
{
    setServerProperty(ServerProperty::fromUserSelfRegistrationOptions(options));
}

// Not a plain getter: on the server, the first call without a stored id generates one, stores it
// and emits a change event. Later calls return that same id. On a client the result is empty until
// setServerId() has stored one.
QByteArray ServerPropertyEngineImpl::serverId()
{
    const QByteArray storedServerId = findServerProperty(ServerPropertyType::ServerId).toServerId();
    if (!storedServerId.isEmpty())
        return storedServerId;
    // A client learns its server's id from the server and never makes one up.
    if (Engine::isClientSide())
        return QByteArray();
    const QByteArray newServerId = nextRandomServerId();
    // Stored before it is returned, or the next call would make up a different id. A listener that
    // calls serverId() during the event already finds the new one and does not start a second
    // round.
    setServerProperty(ServerProperty::fromServerId(newServerId));
    return newServerId;
}

// Stores the given id as it is, with no check of length or content.
void ServerPropertyEngineImpl::setServerId(const QByteArray& serverId)
{
    setServerProperty(ServerProperty::fromServerId(serverId));
}

// Replaces the id whether or not one is stored, and the change event carries both the new and the
// old one. The client check of serverId() is not made here, so it is up to the caller to use this
// on the right side.
void ServerPropertyEngineImpl::resetServerId()
{
    setServerProperty(ServerProperty::fromServerId(nextRandomServerId()));
}

SelfSignedSslCertificateOptions ServerPropertyEngineImpl::selfSignedSslCertificateOptions()
{
    return findServerProperty(ServerPropertyType::SelfSignedSslCertificateOptions)
        .toSelfSignedSslCertificateOptions();
}

void ServerPropertyEngineImpl::setSelfSignedSslCertificateOptions(
    const SelfSignedSslCertificateOptions& options)
{
    setServerProperty(ServerProperty::fromSelfSignedSslCertificateOptions(options));
}

// Same fallback as the other options with a default: null record, default value, no write.
WebClientOptions ServerPropertyEngineImpl::webClientOptions()
{
    const ServerProperty property = findServerProperty(ServerPropertyType::WebClientOptions);
    if (property.isNull())
        return WebClientOptions::defaultValue();
    return property.toWebClientOptions();
}

void ServerPropertyEngineImpl::setWebClientOptions(const WebClientOptions& options)
{
    setServerProperty(ServerProperty::fromWebClientOptions(options));
}

// Returns a null property if the type has no record; the getters with a default depend on this.
ServerProperty ServerPropertyEngineImpl::findServerProperty(const ServerPropertyType& type) const
{
    return m_storage->serverPropertyDao()->findServerPropertyByServerPropertyType(type);
}

// Compares with the stored record first, so that setting the same value twice gives one write and
// one event, and listeners can take each event as a real change.
void ServerPropertyEngineImpl::setServerProperty(const ServerProperty& serverProperty)
{
    // Must be read before the write, which replaces the record; the event needs the old value next
    // to the new one.
    const ServerProperty oldServerProperty = findServerProperty(serverProperty.type());
    if (oldServerProperty == serverProperty)
        return;
    m_storage->serverPropertyDao()->insertOrReplaceServerProperty(serverProperty);
    const ServerPropertyChangedEngineEvent event(serverProperty, oldServerProperty);
    emit engineEvent(event);
}

// Draws a fresh random value at each call and stores nothing; keeping it is the caller's job.
QByteArray ServerPropertyEngineImpl::nextRandomServerId()
{
    return RandomUtil::randomByteArray(kServerIdSize);
}

} // namespace engine_impl
