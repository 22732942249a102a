/*
 * Tags the event as UserPictureDeleted and renders it as text from its class name and the user id.
 */
#include "engine/src/UserPictureDeletedEngineEvent.h"

#include "foundation/prime/src/ToStringHelper.h"

UserPictureDeletedEngineEvent::UserPictureDeletedEngineEvent(qint64 userId)
    : EngineEvent(EngineEventType::UserPictureDeleted)
    , m_userId(userId)
{ }

QString UserPictureDeletedEngineEvent::toString() const
{
    ToStringHelper helper(ToStringHelper::classNameOf(Q_FUNC_INFO), QString());
    // The label repeats the field's name, so renaming the field means changing this string too.
    helper.append(QStringLiteral("m_userId"), m_userId);
    return helper.toString();
}
