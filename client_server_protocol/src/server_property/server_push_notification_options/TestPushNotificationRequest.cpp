/*
 * Encodes a request for a test push notification as two Int32 elements, the request ID and then
 * the target. fromArgs() checks that both numbers can be read but not that the target is a known
 * one, and toString() turns the number into a name for logs.
 */
#include "client_server_protocol/src/server_property/server_push_notification_options/TestPushNotificationRequest.h"

#include "foundation/prime/src/ToStringHelper.h"
#include "serialization/src/ArgList.h"
#include "serialization/src/ArgReader.h"

#include <QDebug>

namespace client_server_protocol {

// The target keeps its SenderOnly initializer from the class, so a failed decode never yields
// AllUsers.
TestPushNotificationRequest::TestPushNotificationRequest()
    : Request(NetworkMessageType::TestPushNotificationRequest)
{ }

TestPushNotificationRequest::TestPushNotificationRequest(
    int requestId, PushNotificationTarget target)
    : Request(NetworkMessageType::TestPushNotificationRequest, requestId)
    , m_target(target)
{ }

TestPushNotificationRequest::~TestPushNotificationRequest() = default;

ArgList TestPushNotificationRequest::toArgs() const
{
    ArgList args;
    args.appendInt32(requestId());
    args.appendInt32(qint32(m_target));
    return args;
}

TestPushNotificationRequest TestPushNotificationRequest::fromArgs(const ArgList& args)
{
    ArgReader reader(args);
    const qint32 requestId = reader.nextInt32();
    const qint32 targetElement = reader.nextInt32();
    if (reader.hasError()) {
        qCritical() << "Wrong args:" << args.toStringBounded();
        return TestPushNotificationRequest();
    }
    // The enum has qint32 as its fixed underlying type, so the cast is well defined for numbers
    // without an enumerator. A received 7 stays 7, prints as "Unknown" and is written as 7 again
    // by toArgs().
    const PushNotificationTarget target = static_cast<PushNotificationTarget>(targetElement);
    return TestPushNotificationRequest(requestId, target);
}

QString TestPushNotificationRequest::toString() const
{
    QString targetName;
    switch (m_target) {
    case SenderOnly:
        targetName = QStringLiteral("SenderOnly");
        break;
    case AllUsers:
        targetName = QStringLiteral("AllUsers");
        break;
    // Needed for numbers outside the enum, which fromArgs() lets through; without it the name
    // would stay empty.
    default:
        targetName = QStringLiteral("Unknown");
        break;
    }
    ToStringHelper helper(ToStringHelper::classNameOf(Q_FUNC_INFO), QString());
    // Deliberately not "m_isNull": a null request prints all of its entries.
    helper.append(QStringLiteral("isNull"), isNull());
    helper.append(QStringLiteral("requestId"), requestId());
    helper.append(QStringLiteral("target"), targetName);
    return helper.toString();
}

} // namespace client_server_protocol
