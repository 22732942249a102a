/*
 * Carries no data: the args are empty in both directions, so the message type alone tells the
 * receiver what to do.
 */
#include "client_server_protocol/src/DataSyncRequiredEvent.h"

#include "foundation/prime/src/ToStringHelper.h"
#include "serialization/src/ArgList.h"

namespace client_server_protocol {

DataSyncRequiredEvent::DataSyncRequiredEvent(bool isNull)
    : NetworkMessage(NetworkMessageType::DataSyncRequiredEvent, isNull)
{ }

ArgList DataSyncRequiredEvent::toArgs() const { return ArgList(); }

DataSyncRequiredEvent DataSyncRequiredEvent::fromArgs(const ArgList& args)
{
    Q_UNUSED(args);
    // The null flag is not part of the args, so even a null event that was written reads back as
    // non-null.
    return DataSyncRequiredEvent(false);
}

QString DataSyncRequiredEvent::toString() const
{
    ToStringHelper helper(ToStringHelper::classNameOf(Q_FUNC_INFO), QString());
    helper.append(QStringLiteral("m_isNull"), isNull());
    return helper.toString();
}

} // namespace client_server_protocol
