/*
 * Declares the request for one room and one range of text message ids, both fixed at construction
 * and without setters here.
 */
#pragma once

#include "client_server_protocol/src/core/Request.h"
#include "model/users_rooms/src/EntityIdRange.h"

namespace client_server_protocol {

class TextMessageIdToLastModifiedRequest : public Request
{
public:
    TextMessageIdToLastModifiedRequest();
    TextMessageIdToLastModifiedRequest(
        int requestId, qint64 roomId, const EntityIdRange& textMessageIdRange);
    ~TextMessageIdToLastModifiedRequest() override;

    qint64 roomId() const { return m_roomId; }
    // Refers to the member, so the reference ends with the request; copy the range before a
    // temporary request goes away.
    const EntityIdRange& textMessageIdRange() const { return m_textMessageIdRange; }

    ArgList toArgs() const override;
    QString toString() const override;

    static TextMessageIdToLastModifiedRequest fromArgs(const ArgList& args);

private:
    qint64 m_roomId;
    EntityIdRange m_textMessageIdRange;
};

} // namespace client_server_protocol
