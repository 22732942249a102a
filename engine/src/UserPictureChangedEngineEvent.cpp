/*
 * Tags the event as UserPictureChanged and renders it as text from its class name and the user id.
 */
#include "engine/src/UserPictureChangedEngineEvent.h"

#include "foundation/prime/src/ToStringHelper.h"

// The same event type announces a user's first picture, so receivers cannot tell it from a
// replacement.
UserPictureChangedEngineEvent::UserPictureChangedEngineEvent(qint64 userId)
    : EngineEvent(EngineEventType::UserPictureChanged)
    , m_userId(userId)
{ }

QString UserPictureChangedEngineEvent::toString() const
{
    ToStringHelper helper(ToStringHelper::classNameOf(Q_FUNC_INFO), QString());
    helper.append(QStringLiteral("m_userId"), m_userId);
    return helper.toString();
}
