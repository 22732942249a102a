/*
 * Declares the progress message for a checksum calculation. It derives from NetworkMessage
 * directly, as it answers no request, and holds the bytes done without a total, so a receiver has
 * to get the file size elsewhere.
 */
#pragma once

#include "client_server_protocol/src/core/NetworkMessage.h"

namespace client_server_protocol {

class AttachmentChecksumCalculationProgressBroadcast : public NetworkMessage
{
public:
    AttachmentChecksumCalculationProgressBroadcast();
    AttachmentChecksumCalculationProgressBroadcast(qint64 attachmentId, qint64 numberOfBytesDone);
    ~AttachmentChecksumCalculationProgressBroadcast() override;

    qint64 attachmentId() const { return m_attachmentId; }
    qint64 numberOfBytesDone() const { return m_numberOfBytesDone; }

    ArgList toArgs() const override;
    QString toString() const override;

    static AttachmentChecksumCalculationProgressBroadcast fromArgs(const ArgList& args);

private:
    qint64 m_attachmentId;
    qint64 m_numberOfBytesDone;
};

} // namespace client_server_protocol
