/*
 * Declares the response that pairs a room and a requested id range with the last-modified values
 * found for it. The three members are set together at construction and have no setters here, so a
 * reader can rely on the range and the map coming from the same answer.
 */
#pragma once

#include "client_server_protocol/src/core/Response.h"
#include "model/users_rooms/src/EntityIdRange.h"
#include "model/users_rooms/src/EntityIdToLastModifiedMap.h"

namespace client_server_protocol {

class TextMessageIdToLastModifiedResponse : public Response
{
public:
    TextMessageIdToLastModifiedResponse();
    TextMessageIdToLastModifiedResponse(int requestId, qint64 roomId,
        const EntityIdRange& requestedTextMessageIdRange,
        const EntityIdToLastModifiedMap& textMessageIdToLastModifiedMap);
    ~TextMessageIdToLastModifiedResponse() override;

    qint64 roomId() const { return m_roomId; }
    const EntityIdRange& requestedTextMessageIdRange() const
    {
        return m_requestedTextMessageIdRange;
    }
    const EntityIdToLastModifiedMap& textMessageIdToLastModifiedMap() const
    {
        return m_textMessageIdToLastModifiedMap;
    }

    ArgList toArgs() const override;
    QString toString() const override;

    static TextMessageIdToLastModifiedResponse fromArgs(const ArgList& args);

private:
    qint64 m_roomId;
    // Kept next to the map because the map alone does not say which ids were asked for, for
    // example when it is empty.
    EntityIdRange m_requestedTextMessageIdRange;
    EntityIdToLastModifiedMap m_textMessageIdToLastModifiedMap;
};

} // namespace client_server_protocol
