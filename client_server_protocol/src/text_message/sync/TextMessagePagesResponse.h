/*
 * Declares the response that ties a page list to its room, both given at construction and without
 * setters here.
 */
#pragma once

#include "client_server_protocol/src/core/Response.h"
#include "model/users_rooms/src/EntityPageList.h"

namespace client_server_protocol {

class TextMessagePagesResponse : public Response
{
public:
    TextMessagePagesResponse();
    TextMessagePagesResponse(int requestId, qint64 roomId, const EntityPageList& textMessagePages);
    ~TextMessagePagesResponse() override;

    qint64 roomId() const { return m_roomId; }
    // Returned by reference to avoid copying the list; it is valid as long as this response
    // exists, so do not keep it from a temporary.
    const EntityPageList& textMessagePages() const { return m_textMessagePages; }

    ArgList toArgs() const override;
    QString toString() const override;

    static TextMessagePagesResponse fromArgs(const ArgList& args);

private:
    qint64 m_roomId;
    EntityPageList m_textMessagePages;
};

} // namespace client_server_protocol
