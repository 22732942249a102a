#pragma once

#include "client_server_protocol/src/core/ErrorOnlyResponse.h"
#include "client_server_protocol/src/core/Request.h"

class ArgList;

namespace client_server_protocol {

/// Asks for a test push notification. Any target number is kept; an unknown one logs as Unknown.
class TestPushNotificationRequest : public Request
{
public:
    /// The receivers of the test notification; Int32 on the wire.
    enum PushNotificationTarget : qint32 {
        SenderOnly = 0,
        AllUsers = 1,
    };

    TestPushNotificationRequest();
    TestPushNotificationRequest(int requestId, PushNotificationTarget target);
    ~TestPushNotificationRequest() override;

    ArgList toArgs() const override;
    /// The null message, after one critical "Wrong args:" log, when the list does not decode.
    static TestPushNotificationRequest fromArgs(const ArgList& args);
    QString toString() const override;

    const PushNotificationTarget& target() const { return m_target; }

private:
    PushNotificationTarget m_target = SenderOnly;
};

class TestPushNotificationResponse : public ErrorOnlyResponse<TestPushNotificationResponse,
                                         NetworkMessageType::TestPushNotificationResponse>
{
public:
    using ErrorOnlyResponse::ErrorOnlyResponse;
    static TestPushNotificationResponse fromArgs(const ArgList& args)
    {
        return decode(args, QT_MESSAGELOG_FILE, QT_MESSAGELOG_LINE, QT_MESSAGELOG_FUNC);
    }
};

} // namespace client_server_protocol
