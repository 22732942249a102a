#pragma once

#include "client_server_protocol/src/core/Response.h"

#include <QByteArray>

class ArgList;

namespace client_server_protocol {

/// Carries no error on the wire. The second checksum is optional on read: older servers send
/// only the first one.
class UserPicturesChecksumResponse : public Response
{
public:
    UserPicturesChecksumResponse();
    UserPicturesChecksumResponse(int requestId, const QByteArray& byMutualRoomsUserPicturesChecksum,
        const QByteArray& allUserPicturesChecksum);
    ~UserPicturesChecksumResponse() override;

    ArgList toArgs() const override;
    /// The null message, after one critical "Wrong args:" log, when the list does not decode.
    static UserPicturesChecksumResponse fromArgs(const ArgList& args);
    QString toString() const override;

    const QByteArray& byMutualRoomsUserPicturesChecksum() const
    {
        return m_byMutualRoomsUserPicturesChecksum;
    }
    const QByteArray& allUserPicturesChecksum() const { return m_allUserPicturesChecksum; }

private:
    QByteArray m_byMutualRoomsUserPicturesChecksum;
    QByteArray m_allUserPicturesChecksum;
};

} // namespace client_server_protocol
