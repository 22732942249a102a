/*
 * Declares the event that tells which message was deleted, by id alone and without its content.
 */
#pragma once

#include "client_server_protocol/src/core/NetworkMessage.h"

namespace client_server_protocol {

class TextMessageDeletedEvent : public NetworkMessage
{
public:
    TextMessageDeletedEvent();
    explicit TextMessageDeletedEvent(qint64 textMessageId);
    ~TextMessageDeletedEvent() override;

    qint64 textMessageId() const { return m_textMessageId; }

    ArgList toArgs() const override;
    QString toString() const override;

    static TextMessageDeletedEvent fromArgs(const ArgList& args);

private:
    // Is 0 in a default-constructed event, which is also what fromArgs() returns on failure.
    qint64 m_textMessageId;
};

} // namespace client_server_protocol
