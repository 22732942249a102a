#pragma once

#include "client_server_protocol/src/core/Request.h"
#include "client_server_protocol/src/core/Response.h"
#include "model/media_attachments/src/DateTimeDuration.h"

namespace client_server_protocol {

/// A request without a date and duration (empty or malformed bytes) does not decode.
class SetMeetingDateTimeDurationRequest : public Request
{
public:
    SetMeetingDateTimeDurationRequest();
    SetMeetingDateTimeDurationRequest(
        int requestId, qint64 textMessageId, const DateTimeDuration& meetingDateTimeDuration);
    ~SetMeetingDateTimeDurationRequest() override;

    qint64 textMessageId() const { return m_textMessageId; }
    const DateTimeDuration& meetingDateTimeDuration() const { return m_meetingDateTimeDuration; }

    ArgList toArgs() const override;
    QString toString() const override;

    static SetMeetingDateTimeDurationRequest fromArgs(const ArgList& args);

private:
    qint64 m_textMessageId;
    DateTimeDuration m_meetingDateTimeDuration;
};

class SetMeetingDateTimeDurationResponse : public Response
{
public:
    SetMeetingDateTimeDurationResponse();
    SetMeetingDateTimeDurationResponse(int requestId, const ResponseError& error);
    ~SetMeetingDateTimeDurationResponse() override;

    ArgList toArgs() const override;
    QString toString() const override;

    static SetMeetingDateTimeDurationResponse fromArgs(const ArgList& args);
};

} // namespace client_server_protocol
