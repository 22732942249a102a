#pragma once

#include "client_server_protocol/src/core/Response.h"
#include "model/media_attachments/src/AttachmentSet.h"
#include "model/text_messages/src/TextMessageSet.h"

#include <QMap>

namespace client_server_protocol {

class TextMessagesInRoomResponse : public Response
{
public:
    TextMessagesInRoomResponse();
    TextMessagesInRoomResponse(int requestId, qint64 roomId, qint64 parentMessageId,
        const TextMessageSet& textMessages, const AttachmentSet& attachments,
        const QMap<qint64, qint32>& commentCountByMessageId);
    ~TextMessagesInRoomResponse() override;

    qint64 roomId() const { return m_roomId; }
    qint64 parentMessageId() const { return m_parentMessageId; }
    const TextMessageSet& textMessages() const { return m_textMessages; }
    const AttachmentSet& attachments() const { return m_attachments; }
    const QMap<qint64, qint32>& commentCountByMessageId() const
    {
        return m_commentCountByMessageId;
    }

    /// The comment counts as the data of an argument list: Int32 count, then per entry in
    /// ascending id order Int64 message id and Int32 count.
    static QByteArray toByteArray(const QMap<qint64, qint32>& commentCountByMessageId);
    /// Fills the map from that form; false for bytes that do not read. On false the map may
    /// hold the pairs read before the failure.
    static bool fromByteArray(
        const QByteArray& bytes, QMap<qint64, qint32>* commentCountByMessageId);

    ArgList toArgs() const override;
    QString toString() const override;

    static TextMessagesInRoomResponse fromArgs(const ArgList& args);

private:
    qint64 m_roomId;
    qint64 m_parentMessageId;
    TextMessageSet m_textMessages;
    AttachmentSet m_attachments;
    QMap<qint64, qint32> m_commentCountByMessageId;
};

} // namespace client_server_protocol
