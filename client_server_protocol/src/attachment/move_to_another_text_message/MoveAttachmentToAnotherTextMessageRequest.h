/*
 * Declares the move request and its response. The request names the attachment and its new
 * message, and the response adds no data to what the shared error-only template holds.
 */
#pragma once

#include "client_server_protocol/src/core/ErrorOnlyResponse.h"
#include "client_server_protocol/src/core/Request.h"

namespace client_server_protocol {

class MoveAttachmentToAnotherTextMessageRequest : public Request
{
public:
    MoveAttachmentToAnotherTextMessageRequest();
    MoveAttachmentToAnotherTextMessageRequest(
        int requestId, qint64 attachmentIdToBeMoved, qint64 textMessageIdToMoveInto);
    ~MoveAttachmentToAnotherTextMessageRequest() override;

    qint64 attachmentIdToBeMoved() const { return m_attachmentIdToBeMoved; }
    qint64 textMessageIdToMoveInto() const { return m_textMessageIdToMoveInto; }

    ArgList toArgs() const override;
    QString toString() const override;

    static MoveAttachmentToAnotherTextMessageRequest fromArgs(const ArgList& args);

private:
    qint64 m_attachmentIdToBeMoved;
    qint64 m_textMessageIdToMoveInto;
};

// The class hands its own type to the template, which lets shared code work with the concrete
// response; the constructors are inherited from there too.
class MoveAttachmentToAnotherTextMessageResponse
    : public ErrorOnlyResponse<MoveAttachmentToAnotherTextMessageResponse,
          NetworkMessageType::MoveAttachmentToAnotherTextMessageResponse>
{
public:
    using ErrorOnlyResponse::ErrorOnlyResponse;
    static MoveAttachmentToAnotherTextMessageResponse fromArgs(const ArgList& args)
    {
        return decode(args, QT_MESSAGELOG_FILE, QT_MESSAGELOG_LINE, QT_MESSAGELOG_FUNC);
    }
};

} // namespace client_server_protocol
