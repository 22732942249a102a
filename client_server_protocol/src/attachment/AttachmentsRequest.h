#pragma once

#include "client_server_protocol/src/core/Request.h"
#include "serialization/src/FlatSet.h"

namespace client_server_protocol {

/// Attachment records by id; the ids travel as a raw array of 8-byte little-endian values.
class AttachmentsRequest : public Request
{
public:
    AttachmentsRequest();
    AttachmentsRequest(int requestId, const FlatSet<qint64>& attachmentIds);
    ~AttachmentsRequest() override;

    const FlatSet<qint64>& attachmentIds() const { return m_attachmentIds; }

    ArgList toArgs() const override;
    QString toString() const override;

    static AttachmentsRequest fromArgs(const ArgList& args);

private:
    FlatSet<qint64> m_attachmentIds;
};

} // namespace client_server_protocol
