/*
 * Describes a file to be attached to a text message in a room: its name and size travel here, but
 * not its contents. toArgs and fromArgs share one fixed order of request id, room id, text message
 * id, file name and file size. The values are not checked for range here; fromArgs rejects a list
 * only when an argument cannot be read.
 */
#include "client_server_protocol/src/attachment/create/CreateAttachmentRequest.h"

#include "foundation/prime/src/ToStringHelper.h"
#include "serialization/src/ArgList.h"
#include "serialization/src/ArgReader.h"

#include <QDebug>

namespace client_server_protocol {

// The integer members have no initializers in the class, so they are zeroed here; the QString
// starts out null by itself.
CreateAttachmentRequest::CreateAttachmentRequest()
    : Request(NetworkMessageType::CreateAttachmentRequest)
    , m_roomId(0)
    , m_textMessageId(0)
    , m_fileSize(0)
{ }

CreateAttachmentRequest::CreateAttachmentRequest(
    int requestId, qint64 roomId, qint64 textMessageId, const QString& fileName, qint64 fileSize)
    : Request(NetworkMessageType::CreateAttachmentRequest, requestId)
    , m_roomId(roomId)
    , m_textMessageId(textMessageId)
    , m_fileName(fileName)
    , m_fileSize(fileSize)
{ }

CreateAttachmentRequest::~CreateAttachmentRequest() = default;

ArgList CreateAttachmentRequest::toArgs() const
{
    ArgList args;
    args.appendInt32(requestId());
    // The room id and the text message id have the same type, so swapping them on one side only
    // would still decode, with the two ids exchanged.
    args.appendInt64(m_roomId);
    args.appendInt64(m_textMessageId);
    args.appendString(m_fileName);
    args.appendInt64(m_fileSize);
    return args;
}

QString CreateAttachmentRequest::toString() const
{
    ToStringHelper helper(ToStringHelper::classNameOf(Q_FUNC_INFO), QString());
    helper.append(QStringLiteral("m_isNull"), isNull());
    helper.append(QStringLiteral("requestId()"), requestId());
    helper.append(QStringLiteral("m_textMessageId"), m_textMessageId);
    helper.append(QStringLiteral("m_roomId"), m_roomId);
    helper.append(QStringLiteral("m_fileName"), m_fileName);
    helper.append(QStringLiteral("m_fileSize"), m_fileSize);
    return helper.toString();
}

CreateAttachmentRequest CreateAttachmentRequest::fromArgs(const ArgList& args)
{
    ArgReader reader(args);
    const qint32 requestId = reader.nextInt32();
    const qint64 roomId = reader.nextInt64();
    const qint64 textMessageId = reader.nextInt64();
    const QString fileName = reader.nextString();
    const qint64 fileSize = reader.nextInt64();
    // Checked once after the fifth read, so a list that ends early gives a default request and
    // never a partly filled one.
    if (reader.hasError()) {
        qCritical() << "Wrong args:" << args.toStringBounded();
        return CreateAttachmentRequest();
    }
    return CreateAttachmentRequest(requestId, roomId, textMessageId, fileName, fileSize);
}

} // namespace client_server_protocol
