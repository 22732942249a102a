/*
 * Carries a meeting's date, time and duration for a text message through an argument list.
 * toArgs() writes the request id, the message id and the DateTimeDuration as a byte array;
 * fromArgs() takes them in the same order and then parses the bytes. Decoding can therefore fail
 * at two stages, reading the args and parsing the value, and both log the args and return a
 * default-constructed request.
 */
#include "client_server_protocol/src/text_message/update/SetMeetingDateTimeDurationRequest.h"

#include "foundation/prime/src/ToStringHelper.h"
#include "serialization/src/ArgList.h"
#include "serialization/src/ArgReader.h"

#include <QDebug>

namespace client_server_protocol {

SetMeetingDateTimeDurationRequest::SetMeetingDateTimeDurationRequest()
    : Request(NetworkMessageType::SetMeetingDateTimeDurationRequest)
    , m_textMessageId(-1)
    , m_meetingDateTimeDuration()
{ }

SetMeetingDateTimeDurationRequest::SetMeetingDateTimeDurationRequest(
    int requestId, qint64 textMessageId, const DateTimeDuration& meetingDateTimeDuration)
    : Request(NetworkMessageType::SetMeetingDateTimeDurationRequest, requestId)
    , m_textMessageId(textMessageId)
    , m_meetingDateTimeDuration(meetingDateTimeDuration)
{ }

SetMeetingDateTimeDurationRequest::~SetMeetingDateTimeDurationRequest() = default;

ArgList SetMeetingDateTimeDurationRequest::toArgs() const
{
    ArgList args;
    args.appendInt32(requestId());
    args.appendInt64(m_textMessageId);
    // The value fills one argument slot whatever its inner layout, so a change to that layout does
    // not affect the order here.
    args.appendByteArray(m_meetingDateTimeDuration.toByteArray());
    return args;
}

QString SetMeetingDateTimeDurationRequest::toString() const
{
    ToStringHelper helper(ToStringHelper::classNameOf(Q_FUNC_INFO), QString());
    helper.append(QStringLiteral("requestId()"), requestId());
    helper.append(QStringLiteral("m_textMessageId"), m_textMessageId);
    helper.append(QStringLiteral("m_meetingDateTimeDuration.toDebugString()"),
        m_meetingDateTimeDuration.toDebugString());
    return helper.toString();
}

SetMeetingDateTimeDurationRequest SetMeetingDateTimeDurationRequest::fromArgs(const ArgList& args)
{
    ArgReader reader(args);
    const qint32 requestId = reader.nextInt32();
    const qint64 textMessageId = reader.nextInt64();
    const QByteArray meetingDateTimeDurationValue = reader.nextByteArray();
    if (reader.hasError()) {
        qCritical() << "Wrong args:" << args.toStringBounded();
        return SetMeetingDateTimeDurationRequest();
    }
    const DateTimeDuration meetingDateTimeDuration
        = DateTimeDuration::fromByteArray(meetingDateTimeDurationValue);
    // The two negations cancel out, so this branch runs when the parsed value is null. The check
    // above ran before parsing and says nothing about the content of the bytes.
    if (!!meetingDateTimeDuration.isNull()) {
        qCritical() << "Wrong args:" << args.toStringBounded();
        return SetMeetingDateTimeDurationRequest();
    }
    return SetMeetingDateTimeDurationRequest(requestId, textMessageId, meetingDateTimeDuration);
}

} // namespace client_server_protocol
