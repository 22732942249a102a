/*
 * Encodes and decodes an answer that holds a text message set and an attachment set as two
 * separate byte arrays behind the request id. Decoding runs in two stages: ArgReader takes the
 * three outer elements, then the serializers decode the nested bytes. A failure at either stage
 * gives a default-constructed response, so a caller does not receive one set without the other.
 */
#include "client_server_protocol/src/text_message/sync/TextMessageBundleResponse.h"

#include "client_server_protocol/src/impl/AttachmentSerializer.h"
#include "client_server_protocol/src/impl/TextMessageSerializer.h"
#include "foundation/prime/src/ToStringHelper.h"
#include "serialization/src/ArgList.h"
#include "serialization/src/ArgReader.h"

#include <QDebug>
#include <limits>

using client_server_protocol_impl::TextMessageSerializer;

using client_server_protocol_impl::AttachmentSerializer;

namespace client_server_protocol {

TextMessageBundleResponse::TextMessageBundleResponse()
    : Response(NetworkMessageType::TextMessageBundleResponse)
{ }

TextMessageBundleResponse::TextMessageBundleResponse(
    int requestId, const TextMessageSet& textMessages, const AttachmentSet& attachments)
    : Response(NetworkMessageType::TextMessageBundleResponse, requestId, ResponseError())
    , m_textMessages(textMessages)
    , m_attachments(attachments)
{ }

TextMessageBundleResponse::~TextMessageBundleResponse() = default;

ArgList TextMessageBundleResponse::toArgs() const
{
    ArgList args;
    args.appendInt32(requestId());
    // The limit is the largest int, so no practical cap is set here, and the null pointer means
    // that the number of written messages is not asked for. TextMessagesResponse passes a real cap
    // and checks that count.
    args.appendByteArray(TextMessageSerializer::toByteArray(
        m_textMessages, std::numeric_limits<int>::max(), nullptr));
    // Has to follow the messages: fromArgs reads by position, and since both elements are byte
    // arrays, a swap would get past the outer read and reach the wrong serializer.
    args.appendByteArray(AttachmentSerializer::toByteArray(m_attachments));
    return args;
}

QString TextMessageBundleResponse::toString() const
{
    ToStringHelper helper(ToStringHelper::classNameOf(Q_FUNC_INFO), Response::toString());
    helper.append(QStringLiteral("m_textMessages.size()"), m_textMessages.size());
    helper.append(QStringLiteral("m_attachments.size()"), m_attachments.attachments().size());
    return helper.toString();
}

TextMessageBundleResponse TextMessageBundleResponse::fromArgs(const ArgList& args)
{
    ArgReader reader(args);
    const qint32 requestId = reader.nextInt32();
    const QByteArray serializedTextMessages = reader.nextByteArray();
    const QByteArray serializedAttachments = reader.nextByteArray();
    if (reader.hasError()) {
        qCritical() << "Wrong args:" << args.toStringBounded();
        return TextMessageBundleResponse();
    }
    // The serializers log why nested bytes do not read; this reader adds no line of its own.
    TextMessageSet textMessages;
    AttachmentSet attachments;
    // The || stops at the first failure, so the attachments are not decoded once the messages have
    // failed.
    if (!TextMessageSerializer::fromByteArray(serializedTextMessages, &textMessages)
        || !AttachmentSerializer::fromByteArray(serializedAttachments, &attachments))
        return TextMessageBundleResponse();
    return TextMessageBundleResponse(requestId, textMessages, attachments);
}

} // namespace client_server_protocol
