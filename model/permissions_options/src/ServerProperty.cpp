/*
 * Keeps one server setting as a type tag plus bytes, and converts it to and from the typed option
 * classes. The from methods serialise an object under its tag; the to methods compare the tag
 * before they parse, and give a default object when it does not match. Basic permissions go one
 * step further and are resolved beneath an all-granted level. Raw input enters through
 * fromTypeAndData(), which sends it through the typed classes, so the data ends up in the form
 * they write themselves.
 */
#include "model/permissions_options/src/ServerProperty.h"

#include "foundation/prime/src/ToStringHelper.h"
#include "model/permissions_options/src/DirectoryServerOptions.h"
#include "model/permissions_options/src/GlobalPermissions.h"
#include "model/permissions_options/src/GlobalPermissionsChain.h"
#include "model/permissions_options/src/RoomPermissions.h"
#include "model/permissions_options/src/RoomPermissionsChain.h"
#include "model/permissions_options/src/SelfSignedSslCertificateOptions.h"
#include "model/permissions_options/src/ServerPushNotificationOptions.h"
#include "model/permissions_options/src/SmtpServerOptions.h"
#include "model/permissions_options/src/UserSelfRegistrationOptions.h"
#include "model/permissions_options/src/WebApiAccessTokens.h"
#include "model/permissions_options/src/WebClientOptions.h"

#include <QDebug>

// The null property always has the type Undefined. The readers that compare only the type rely on
// this pairing.
ServerProperty::ServerProperty()
    : m_isNull(true)
    , m_type(ServerPropertyType::Undefined)
{ }

// Takes type and data as they are, without checking that they fit together, and is non-null even
// for empty data. The named factories supply the matching pair.
ServerProperty::ServerProperty(const ServerPropertyType& type, const QByteArray& data)
    : m_isNull(false)
    , m_type(type)
    , m_data(data)
{ }

// Compares the serialised bytes, not their meaning: two byte strings that parse to the same
// options still count as different. Properties made by the factories or by fromTypeAndData() have
// bytes written by the option classes, which makes the comparison more useful.
bool ServerProperty::operator==(const ServerProperty& other) const
{
    return m_isNull == other.m_isNull && m_type == other.m_type && m_data == other.m_data;
}

// Stores the permissions unresolved. Since toBasicGlobalPermissions() resolves them, the object
// read back may differ from the one passed in.
ServerProperty ServerProperty::fromBasicGlobalPermissions(const GlobalPermissions& permissions)
{
    return ServerProperty(ServerPropertyType::BasicGlobalPermissions, permissions.toByteArray());
}

ServerProperty ServerProperty::fromWebApiAccessTokens(const WebApiAccessTokens& tokens)
{
    return ServerProperty(ServerPropertyType::WebApiAccessTokens, tokens.toByteArray());
}

// Public and private room permissions share one byte format, so the type tag is all that tells
// them apart.
ServerProperty ServerProperty::fromBasicPublicRoomPermissions(const RoomPermissions& permissions)
{
    return ServerProperty(
        ServerPropertyType::BasicPublicRoomPermissions, permissions.toByteArray());
}

ServerProperty ServerProperty::fromBasicPrivateRoomPermissions(const RoomPermissions& permissions)
{
    return ServerProperty(
        ServerPropertyType::BasicPrivateRoomPermissions, permissions.toByteArray());
}

ServerProperty ServerProperty::fromServerPushNotificationOptions(
    const ServerPushNotificationOptions& options)
{
    return ServerProperty(ServerPropertyType::ServerPushNotificationOptions, options.toByteArray());
}

ServerProperty ServerProperty::fromDirectoryServerOptions(const DirectoryServerOptions& options)
{
    return ServerProperty(ServerPropertyType::DirectoryServerOptions, options.toByteArray());
}

ServerProperty ServerProperty::fromSmtpServerOptions(const SmtpServerOptions& options)
{
    return ServerProperty(ServerPropertyType::SmtpServerOptions, options.toByteArray());
}

ServerProperty ServerProperty::fromUserSelfRegistrationOptions(
    const UserSelfRegistrationOptions& options)
{
    return ServerProperty(ServerPropertyType::UserSelfRegistrationOptions, options.toByteArray());
}

// The id is its own byte form and is stored directly. An empty id still makes a non-null property.
ServerProperty ServerProperty::fromServerId(const QByteArray& id)
{
    return ServerProperty(ServerPropertyType::ServerId, id);
}

// Null options serialise to empty bytes, yet the property itself is non-null and keeps its type;
// reading it back gives the null options again.
ServerProperty ServerProperty::fromSelfSignedSslCertificateOptions(
    const SelfSignedSslCertificateOptions& options)
{
    return ServerProperty(
        ServerPropertyType::SelfSignedSslCertificateOptions, options.toByteArray());
}

ServerProperty ServerProperty::fromWebClientOptions(const WebClientOptions& options)
{
    return ServerProperty(ServerPropertyType::WebClientOptions, options.toByteArray());
}

// Returns effective permissions, not the stored level: what was stored is laid over an all-granted
// level and resolved.
GlobalPermissions ServerProperty::toBasicGlobalPermissions() const
{
    if (m_isNull)
        return GlobalPermissions::allGranted();
    // Stays default-constructed when the property has another type, so foreign bytes are never
    // parsed as permissions.
    GlobalPermissions stored;
    if (m_type.value() == ServerPropertyType::BasicGlobalPermissions)
        stored = GlobalPermissions::fromByteArray(m_data);
    GlobalPermissionsChain chain;
    chain.append(GlobalPermissions::allGranted());
    chain.append(stored);
    return chain.derivative();
}

RoomPermissions ServerProperty::toBasicPublicRoomPermissions() const
{
    return toBasicRoomPermissions(ServerPropertyType::BasicPublicRoomPermissions);
}

RoomPermissions ServerProperty::toBasicPrivateRoomPermissions() const
{
    return toBasicRoomPermissions(ServerPropertyType::BasicPrivateRoomPermissions);
}

// Shared by the public and private readers; the type passed in says which tag is accepted. Suppose
// the stored level denies canShareScreen and leaves the rest Inherited: the chain for
// canShareScreen then holds granted, denied, while the other 24 hold granted, Inherited and fall
// back to granted.
RoomPermissions ServerProperty::toBasicRoomPermissions(ServerPropertyType::Value type) const
{
    if (m_isNull)
        return RoomPermissions::allGranted();
    // Starts with all fields Inherited and remains so for a property of another type. Unreadable
    // bytes lead to the same level, because the one-argument fromByteArray() gives all Inherited
    // for them.
    RoomPermissions stored;
    if (m_type.value() == type)
        stored = RoomPermissions::fromByteArray(m_data);
    RoomPermissionsChain chain;
    // The all-granted level must come first, as the most general one; in the opposite order it
    // would be the more specific level and outweigh the stored one. Neither level is
    // restrict-only.
    chain.append(RoomPermissions::allGranted(), false);
    chain.append(stored, false);
    return chain.derivative();
}

// Needs no test for null, unlike the permission readers: a null property has the type Undefined
// and so takes the default branch. The option readers below work the same way.
WebApiAccessTokens ServerProperty::toWebApiAccessTokens() const
{
    if (m_type.value() != ServerPropertyType::WebApiAccessTokens)
        return WebApiAccessTokens();
    return WebApiAccessTokens::fromByteArray(m_data);
}

ServerPushNotificationOptions ServerProperty::toServerPushNotificationOptions() const
{
    if (m_type.value() != ServerPropertyType::ServerPushNotificationOptions)
        return ServerPushNotificationOptions();
    return ServerPushNotificationOptions::fromByteArray(m_data);
}

DirectoryServerOptions ServerProperty::toDirectoryServerOptions() const
{
    if (m_type.value() != ServerPropertyType::DirectoryServerOptions)
        return DirectoryServerOptions();
    return DirectoryServerOptions::fromByteArray(m_data);
}

SmtpServerOptions ServerProperty::toSmtpServerOptions() const
{
    if (m_type.value() != ServerPropertyType::SmtpServerOptions)
        return SmtpServerOptions();
    return SmtpServerOptions::fromByteArray(m_data);
}

UserSelfRegistrationOptions ServerProperty::toUserSelfRegistrationOptions() const
{
    if (m_type.value() != ServerPropertyType::UserSelfRegistrationOptions)
        return UserSelfRegistrationOptions();
    return UserSelfRegistrationOptions::fromByteArray(m_data);
}

// An empty result can mean another type, a null property or a stored empty id; check the type
// where the difference matters.
QByteArray ServerProperty::toServerId() const
{
    if (m_type.value() != ServerPropertyType::ServerId)
        return QByteArray();
    return m_data;
}

// Another type, empty data and unreadable data all give the null record, but only unreadable data
// is logged.
SelfSignedSslCertificateOptions ServerProperty::toSelfSignedSslCertificateOptions() const
{
    if (m_type.value() != ServerPropertyType::SelfSignedSslCertificateOptions)
        return SelfSignedSslCertificateOptions();
    return SelfSignedSslCertificateOptions::fromByteArray(m_data);
}

WebClientOptions ServerProperty::toWebClientOptions() const
{
    if (m_type.value() != ServerPropertyType::WebClientOptions)
        return WebClientOptions();
    return WebClientOptions::fromByteArray(m_data);
}

// Parses the data and serialises it again instead of storing it directly, so that bytes the option
// class can't read don't remain in the property. For example, unreadable certificate bytes become
// the null record, which is written as empty bytes; the resulting property is still non-null and
// keeps its type.
ServerProperty ServerProperty::fromTypeAndData(
    const ServerPropertyType& type, const QByteArray& data)
{
    // Has no default label, which lets a compiler that checks enum switches point out a new type
    // without a case. A new type also needs its own from and to methods and a case in toString().
    switch (type.value()) {
    // Any data given with Undefined is dropped, which keeps the rule that this type goes with the
    // null property.
    case ServerPropertyType::Undefined:
        return ServerProperty();
    case ServerPropertyType::BasicGlobalPermissions:
        return fromBasicGlobalPermissions(GlobalPermissions::fromByteArray(data));
    case ServerPropertyType::WebApiAccessTokens:
        return fromWebApiAccessTokens(WebApiAccessTokens::fromByteArray(data));
    case ServerPropertyType::BasicPublicRoomPermissions:
        return fromBasicPublicRoomPermissions(RoomPermissions::fromByteArray(data));
    case ServerPropertyType::BasicPrivateRoomPermissions:
        return fromBasicPrivateRoomPermissions(RoomPermissions::fromByteArray(data));
    case ServerPropertyType::ServerPushNotificationOptions:
        return fromServerPushNotificationOptions(
            ServerPushNotificationOptions::fromByteArray(data));
    case ServerPropertyType::DirectoryServerOptions:
        return fromDirectoryServerOptions(DirectoryServerOptions::fromByteArray(data));
    case ServerPropertyType::SmtpServerOptions:
        return fromSmtpServerOptions(SmtpServerOptions::fromByteArray(data));
    case ServerPropertyType::UserSelfRegistrationOptions:
        return fromUserSelfRegistrationOptions(UserSelfRegistrationOptions::fromByteArray(data));
    case ServerPropertyType::ServerId:
        // The one case without parsing, as an id has no inner structure to check here.
        return fromServerId(data);
    case ServerPropertyType::SelfSignedSslCertificateOptions:
        return fromSelfSignedSslCertificateOptions(
            SelfSignedSslCertificateOptions::fromByteArray(data));
    case ServerPropertyType::WebClientOptions:
        return fromWebClientOptions(WebClientOptions::fromByteArray(data));
    }
    // Reached only by a value that has no case above. The message names the type, and the caller
    // gets a null property without the data.
    qCritical() << "Unhandled:" << type.name();
    return ServerProperty();
}

// Describes the content through the typed readers. Permissions therefore appear resolved: a field
// stored as Inherited shows its effective state, so this text does not tell which fields were set.
// How much of the other options is shown is up to their own toString(); for the certificate and
// key it is just their sizes.
QString ServerProperty::toString() const
{
    ToStringHelper helper(ToStringHelper::classNameOf(Q_FUNC_INFO), QString());
    helper.append(QStringLiteral("m_isNull"), m_isNull);
    helper.append(QStringLiteral("m_type"), m_type.name());
    switch (m_type.value()) {
    case ServerPropertyType::BasicGlobalPermissions:
        helper.append(QStringLiteral("toBasicGlobalPermissions().toString()"),
            toBasicGlobalPermissions().toString());
        break;
    case ServerPropertyType::WebApiAccessTokens:
        helper.append(
            QStringLiteral("toWebApiAccessTokens().toString()"), toWebApiAccessTokens().toString());
        break;
    case ServerPropertyType::BasicPublicRoomPermissions:
        helper.append(QStringLiteral("toBasicPublicRoomPermissions().toString()"),
            toBasicPublicRoomPermissions().toString());
        break;
    case ServerPropertyType::BasicPrivateRoomPermissions:
        helper.append(QStringLiteral("toBasicPrivateRoomPermissions().toString()"),
            toBasicPrivateRoomPermissions().toString());
        break;
    case ServerPropertyType::ServerPushNotificationOptions:
        helper.append(QStringLiteral("toServerPushNotificationOptions().toString()"),
            toServerPushNotificationOptions().toString());
        break;
    case ServerPropertyType::DirectoryServerOptions:
        helper.append(QStringLiteral("toDirectoryServerOptions().toString()"),
            toDirectoryServerOptions().toString());
        break;
    case ServerPropertyType::SmtpServerOptions:
        helper.append(
            QStringLiteral("toSmtpServerOptions().toString()"), toSmtpServerOptions().toString());
        break;
    case ServerPropertyType::UserSelfRegistrationOptions:
        helper.append(QStringLiteral("toUserSelfRegistrationOptions().toString()"),
            toUserSelfRegistrationOptions().toString());
        break;
    case ServerPropertyType::ServerId:
        helper.append(QStringLiteral("toServerId()"), toServerId());
        break;
    case ServerPropertyType::SelfSignedSslCertificateOptions:
        helper.append(QStringLiteral("toSelfSignedSslCertificateOptions().toString()"),
            toSelfSignedSslCertificateOptions().toString());
        break;
    case ServerPropertyType::WebClientOptions:
        helper.append(
            QStringLiteral("toWebClientOptions().toString()"), toWebClientOptions().toString());
        break;
    // Covers Undefined and types without a case. With no reader for the bytes, just their count is
    // shown.
    default:
        helper.append(QStringLiteral("m_type.name()"), m_type.name());
        helper.append(QStringLiteral("m_data.size()"), QString::number(m_data.size()));
        break;
    }
    return helper.toString();
}
