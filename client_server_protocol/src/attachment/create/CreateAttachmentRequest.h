/*
 * Declares the request that names a room, a text message and a file, and converts itself to and
 * from an argument list.
 */
#pragma once

#include "client_server_protocol/src/core/Request.h"

#include <QString>

namespace client_server_protocol {

class CreateAttachmentRequest : public Request
{
public:
    CreateAttachmentRequest();
    CreateAttachmentRequest(int requestId, qint64 roomId, qint64 textMessageId,
        const QString& fileName, qint64 fileSize);
    ~CreateAttachmentRequest() override;

    qint64 roomId() const { return m_roomId; }
    qint64 textMessageId() const { return m_textMessageId; }
    // Returned by reference into this request, unlike the integer getters, so it is valid only
    // while the request lives.
    const QString& fileName() const { return m_fileName; }
    qint64 fileSize() const { return m_fileSize; }

    ArgList toArgs() const override;
    QString toString() const override;

    static CreateAttachmentRequest fromArgs(const ArgList& args);

private:
    qint64 m_roomId;
    qint64 m_textMessageId;
    QString m_fileName;
    qint64 m_fileSize;
};

} // namespace client_server_protocol
