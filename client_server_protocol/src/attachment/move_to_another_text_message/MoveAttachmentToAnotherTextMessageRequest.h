#pragma once

#include "client_server_protocol/src/core/Request.h"
#include "client_server_protocol/src/core/Response.h"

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

class MoveAttachmentToAnotherTextMessageResponse : public Response
{
public:
    MoveAttachmentToAnotherTextMessageResponse();
    MoveAttachmentToAnotherTextMessageResponse(int requestId, const ResponseError& error);
    ~MoveAttachmentToAnotherTextMessageResponse() override;

    ArgList toArgs() const override;
    QString toString() const override;

    static MoveAttachmentToAnotherTextMessageResponse fromArgs(const ArgList& args);
};

} // namespace client_server_protocol
