#pragma once

#include <QJsonObject>

class VoIpPushPayload;

namespace push_notification_sender_impl {

/// The call that a VoIP push carries encrypted for the device, the same for both services:
/// the server id in lower-case hex and the caller, callee and room as decimal strings. The
/// caller's name goes in only when asked for (the Android form) and known.
enum class CallerName { Omitted, IncludedWhenKnown };
QJsonObject pushCallObject(const VoIpPushPayload& payload, CallerName callerName);

} // namespace push_notification_sender_impl
