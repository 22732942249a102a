/*
 * Declares the request that carries new content for a text message, from its type and markup to
 * its text and properties, and its conversion to and from an argument list.
 */
#pragma once

#include "client_server_protocol/src/core/Request.h"
#include "model/text_messages/src/TextMarkupType.h"
#include "model/text_messages/src/TextMessageType.h"

#include <QByteArray>
#include <QString>

namespace client_server_protocol {

class UpdateTextMessageRequest : public Request
{
public:
    // Stands for no real message: id -1, type Regular, markup TextPlain, empty text and
    // properties.
    UpdateTextMessageRequest();
    UpdateTextMessageRequest(int requestId, qint64 textMessageId,
        const TextMessageType& textMessageType, const TextMarkupType& textMarkupType,
        const QString& text, const QByteArray& properties);
    ~UpdateTextMessageRequest() override;

    qint64 textMessageId() const { return m_textMessageId; }
    const TextMessageType& textMessageType() const { return m_textMessageType; }
    const TextMarkupType& textMarkupType() const { return m_textMarkupType; }
    const QString& text() const { return m_text; }
    const QByteArray& properties() const { return m_properties; }

    ArgList toArgs() const override;
    QString toString() const override;

    static UpdateTextMessageRequest fromArgs(const ArgList& args);

private:
    qint64 m_textMessageId;
    TextMessageType m_textMessageType;
    TextMarkupType m_textMarkupType;
    QString m_text;
    // Kept as raw bytes; this class does not interpret them.
    QByteArray m_properties;
};

} // namespace client_server_protocol
