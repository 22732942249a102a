/*
 * Declares a request that describes a text message: target room, parent message, message and
 * markup types, text and raw properties. The fields are set at construction and exposed through
 * read-only accessors, and toArgs() and fromArgs() map them to an argument list.
 */
#pragma once

#include "client_server_protocol/src/core/Request.h"
#include "model/text_messages/src/TextMarkupType.h"
#include "model/text_messages/src/TextMessageType.h"

#include <QByteArray>
#include <QString>

namespace client_server_protocol {

class CreateTextMessageRequest : public Request
{
public:
    CreateTextMessageRequest();
    CreateTextMessageRequest(int requestId, qint64 roomId, qint64 parentTextMessageId,
        const TextMessageType& textMessageType, const TextMarkupType& textMarkupType, QString text,
        QByteArray properties);
    ~CreateTextMessageRequest() override;

    qint64 roomId() const { return m_roomId; }
    qint64 parentTextMessageId() const { return m_parentTextMessageId; }
    const TextMessageType& textMessageType() const { return m_textMessageType; }
    const TextMarkupType& textMarkupType() const { return m_textMarkupType; }
    const QString& text() const { return m_text; }
    const QByteArray& properties() const { return m_properties; }

    ArgList toArgs() const override;
    QString toString() const override;

    // Logs the list as critical and returns the default-constructed request when an element cannot
    // be read.
    static CreateTextMessageRequest fromArgs(const ArgList& args);

private:
    qint64 m_roomId;
    qint64 m_parentTextMessageId;
    TextMessageType m_textMessageType;
    TextMarkupType m_textMarkupType;
    QString m_text;
    QByteArray m_properties;
};

} // namespace client_server_protocol
