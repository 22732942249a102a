#pragma once

#include "client_server_protocol/src/core/Request.h"
#include "serialization/src/FlatSet.h"

namespace client_server_protocol {

/// Text messages by id; the ids travel as a raw array of 8-byte little-endian values.
class TextMessagesRequest : public Request
{
public:
    TextMessagesRequest();
    TextMessagesRequest(int requestId, const FlatSet<qint64>& textMessageIds);
    ~TextMessagesRequest() override;

    const FlatSet<qint64>& textMessageIds() const { return m_textMessageIds; }

    ArgList toArgs() const override;
    QString toString() const override;

    static TextMessagesRequest fromArgs(const ArgList& args);

private:
    FlatSet<qint64> m_textMessageIds;
};

} // namespace client_server_protocol
