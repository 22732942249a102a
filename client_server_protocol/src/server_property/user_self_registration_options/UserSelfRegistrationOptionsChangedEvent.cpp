/*
 * Announces changed user self-registration options. The list has a single element, the packed
 * options, and no request ID, since no request is being answered. fromArgs() returns a non-null
 * event when that element can be read and the null event otherwise, so receivers can test isNull()
 * before using the options.
 */
#include "client_server_protocol/src/server_property/user_self_registration_options/UserSelfRegistrationOptionsChangedEvent.h"

#include "foundation/prime/src/ToStringHelper.h"
#include "serialization/src/ArgList.h"
#include "serialization/src/ArgReader.h"

#include <QDebug>

namespace client_server_protocol {

// The true is the null flag; the options keep their default-constructed state.
UserSelfRegistrationOptionsChangedEvent::UserSelfRegistrationOptionsChangedEvent()
    : NetworkMessage(NetworkMessageType::UserSelfRegistrationOptionsChangedEvent, true)
{ }

// Passes false for the null flag whatever the options contain, so even default options make a real
// event.
UserSelfRegistrationOptionsChangedEvent::UserSelfRegistrationOptionsChangedEvent(
    const UserSelfRegistrationOptions& userSelfRegistrationOptions)
    : NetworkMessage(NetworkMessageType::UserSelfRegistrationOptionsChangedEvent, false)
    , m_userSelfRegistrationOptions(userSelfRegistrationOptions)
{ }

UserSelfRegistrationOptionsChangedEvent::~UserSelfRegistrationOptionsChangedEvent() = default;

ArgList UserSelfRegistrationOptionsChangedEvent::toArgs() const
{
    ArgList args;
    args.appendByteArray(m_userSelfRegistrationOptions.toByteArray());
    return args;
}

UserSelfRegistrationOptionsChangedEvent UserSelfRegistrationOptionsChangedEvent::fromArgs(
    const ArgList& args)
{
    ArgReader reader(args);
    const QByteArray userSelfRegistrationOptionsElement = reader.nextByteArray();
    if (reader.hasError()) {
        qCritical() << "Wrong args:" << args.toStringBounded();
        return UserSelfRegistrationOptionsChangedEvent();
    }
    // Unpacking happens after the reader check, and its result is not tested: a readable element
    // always leads to a non-null event.
    const UserSelfRegistrationOptions userSelfRegistrationOptions
        = UserSelfRegistrationOptions::fromByteArray(userSelfRegistrationOptionsElement);
    return UserSelfRegistrationOptionsChangedEvent(userSelfRegistrationOptions);
}

QString UserSelfRegistrationOptionsChangedEvent::toString() const
{
    ToStringHelper helper(ToStringHelper::classNameOf(Q_FUNC_INFO), QString());
    // Printed because a null event and one with default options would otherwise look alike.
    helper.append(QStringLiteral("m_isNull"), isNull());
    helper.append(QStringLiteral("m_userSelfRegistrationOptions.toString()"),
        m_userSelfRegistrationOptions.toString());
    return helper.toString();
}

} // namespace client_server_protocol
