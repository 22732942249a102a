/*
 * Pairs the key frame request with its reply. The request has two ids that are fixed at
 * construction; the reply adds no data to ErrorOnlyResponse.
 */
#pragma once

#include "client_server_protocol/src/core/ErrorOnlyResponse.h"
#include "client_server_protocol/src/core/Request.h"

namespace client_server_protocol {

/// A viewer asks the screen publisher of a room for a key frame.
class KeyFrameForScreenSharingRequiredRequest : public Request
{
public:
    KeyFrameForScreenSharingRequiredRequest();
    // Both ids have the same type, so the compiler accepts them swapped: the room comes first,
    // then the publisher.
    KeyFrameForScreenSharingRequiredRequest(
        int requestId, long long roomId, long long screenPublisherUserId);

    ArgList toArgs() const override;
    static KeyFrameForScreenSharingRequiredRequest fromArgs(const ArgList& args);
    QString toString() const override;

    qint64 roomId() const { return m_roomId; }
    qint64 screenPublisherUserId() const { return m_screenPublisherUserId; }

private:
    qint64 m_roomId;
    qint64 m_screenPublisherUserId;
};

class KeyFrameForScreenSharingRequiredResponse
    : public ErrorOnlyResponse<KeyFrameForScreenSharingRequiredResponse,
          NetworkMessageType::KeyFrameForScreenSharingRequiredResponse>
{
public:
    using ErrorOnlyResponse::ErrorOnlyResponse;
    // Names this class's own position for decode, which would otherwise be unable to tell which
    // response type called it from the position alone.
    static KeyFrameForScreenSharingRequiredResponse fromArgs(const ArgList& args)
    {
        return decode(args, QT_MESSAGELOG_FILE, QT_MESSAGELOG_LINE, QT_MESSAGELOG_FUNC);
    }
};

} // namespace client_server_protocol
