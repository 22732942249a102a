#pragma once

#include "client_server_protocol/src/core/Response.h"

namespace client_server_protocol {

/// The server's resident memory just before and just after its storage cache was cleared.
/// Carries no error on the wire.
class ClearStorageCacheResponse : public Response
{
public:
    ClearStorageCacheResponse();
    ClearStorageCacheResponse(int requestId, qint64 ramUseInBytesBefore, qint64 ramUseInBytesAfter);

    ArgList toArgs() const override;
    static ClearStorageCacheResponse fromArgs(const ArgList& args);
    QString toString() const override;

    qint64 ramUseInBytesBefore() const { return m_ramUseInBytesBefore; }
    qint64 ramUseInBytesAfter() const { return m_ramUseInBytesAfter; }

private:
    qint64 m_ramUseInBytesBefore;
    qint64 m_ramUseInBytesAfter;
};

} // namespace client_server_protocol
