/*
 * Carries two checksums of user pictures as opaque bytes that are neither computed nor compared
 * here. Writing and reading are not symmetric: toArgs puts out the request id and both checksums,
 * while fromArgs also accepts a list that ends after the first.
 */
#include "client_server_protocol/src/user_picture/UserPicturesChecksumResponse.h"

#include "foundation/prime/src/ToStringHelper.h"
#include "serialization/src/ArgList.h"
#include "serialization/src/ArgReader.h"

#include <QDebug>

namespace client_server_protocol {

UserPicturesChecksumResponse::UserPicturesChecksumResponse()
    : Response(NetworkMessageType::UserPicturesChecksumResponse)
{ }

UserPicturesChecksumResponse::UserPicturesChecksumResponse(int requestId,
    const QByteArray& byMutualRoomsUserPicturesChecksum, const QByteArray& allUserPicturesChecksum)
    : Response(NetworkMessageType::UserPicturesChecksumResponse, requestId, ResponseError())
    , m_byMutualRoomsUserPicturesChecksum(byMutualRoomsUserPicturesChecksum)
    , m_allUserPicturesChecksum(allUserPicturesChecksum)
{ }

UserPicturesChecksumResponse::~UserPicturesChecksumResponse() = default;

ArgList UserPicturesChecksumResponse::toArgs() const
{
    ArgList args;
    args.appendInt32(requestId());
    args.appendByteArray(m_byMutualRoomsUserPicturesChecksum);
    // Has to stay last, since the reader recognises a missing checksum by the list ending early.
    args.appendByteArray(m_allUserPicturesChecksum);
    return args;
}

UserPicturesChecksumResponse UserPicturesChecksumResponse::fromArgs(const ArgList& args)
{
    ArgReader reader(args);
    const qint32 requestId = reader.nextInt32();
    const QByteArray byMutualRoomsUserPicturesChecksum = reader.nextByteArray();
    QByteArray allUserPicturesChecksum;
    // With a list of two elements hasNext is false, the second checksum stays empty and the
    // message is still valid. A third element, when there is one, has to be readable as a byte
    // array, because the error check comes after this read.
    if (reader.hasNext())
        allUserPicturesChecksum = reader.nextByteArray();
    if (reader.hasError()) {
        qCritical() << "Wrong args:" << args.toStringBounded();
        return UserPicturesChecksumResponse();
    }
    return UserPicturesChecksumResponse(
        requestId, byMutualRoomsUserPicturesChecksum, allUserPicturesChecksum);
}

QString UserPicturesChecksumResponse::toString() const
{
    ToStringHelper helper(ToStringHelper::classNameOf(Q_FUNC_INFO), Response::toString());
    helper.append(
        QStringLiteral("m_byMutualRoomsUserPicturesChecksum"), m_byMutualRoomsUserPicturesChecksum);
    helper.append(QStringLiteral("m_allUserPicturesChecksum"), m_allUserPicturesChecksum);
    return helper.toString();
}

} // namespace client_server_protocol
