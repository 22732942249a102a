/*
 * Declares the event that carries one complete text message, held by value.
 */
#pragma once

#include "client_server_protocol/src/core/NetworkMessage.h"
#include "model/text_messages/src/TextMessage.h"

namespace client_server_protocol {

class TextMessageCreatedEvent : public NetworkMessage
{
public:
    TextMessageCreatedEvent();
    explicit TextMessageCreatedEvent(const TextMessage& textMessage);
    ~TextMessageCreatedEvent() override;

    // Refers to the event's own member, so the reference must not be used after the event is gone;
    // copy the message to keep it longer.
    const TextMessage& textMessage() const { return m_textMessage; }

    ArgList toArgs() const override;
    QString toString() const override;

    static TextMessageCreatedEvent fromArgs(const ArgList& args);

private:
    TextMessage m_textMessage;
};

} // namespace client_server_protocol
