/*
 * Declares the request that gives a meeting message its date, time and duration, plus a response
 * that adds no data to its error-only base. The request is built either from values or from an
 * argument list by fromArgs().
 */
#pragma once

#include "client_server_protocol/src/core/ErrorOnlyResponse.h"
#include "client_server_protocol/src/core/Request.h"
#include "model/media_attachments/src/DateTimeDuration.h"

namespace client_server_protocol {

/// A request without a date and duration (empty or malformed bytes) does not decode.
class SetMeetingDateTimeDurationRequest : public Request
{
public:
    SetMeetingDateTimeDurationRequest();
    // Takes the duration as given; the null test belongs to fromArgs().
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

class SetMeetingDateTimeDurationResponse
    : public ErrorOnlyResponse<SetMeetingDateTimeDurationResponse,
          NetworkMessageType::SetMeetingDateTimeDurationResponse>
{
public:
    using ErrorOnlyResponse::ErrorOnlyResponse;
    static SetMeetingDateTimeDurationResponse fromArgs(const ArgList& args)
    {
        // The location macros have to be written here to name this function; inside decode() they
        // would name decode().
        return decode(args, QT_MESSAGELOG_FILE, QT_MESSAGELOG_LINE, QT_MESSAGELOG_FUNC);
    }
};

} // namespace client_server_protocol
