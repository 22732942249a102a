/*
 * Codes text messages singly and as sets, and keeps a set within a byte budget. A set is a list of
 * byte array elements, each holding one message in its own ten-element form. The budgeted writer
 * measures the list it is building, while cropByMaxSerializedSize adds up sizes without building
 * one, so the two agree just as long as kByteArrayElementOverhead matches what appendByteArray
 * really adds. Both cut at the first message that does not fit and do not look for smaller ones
 * after it.
 */
#include "client_server_protocol/src/impl/TextMessageSerializer.h"

#include "client_server_protocol/src/impl/EntitySerializer.h"
#include "model/text_messages/src/TextMessage.h"
#include "model/text_messages/src/TextMessageSet.h"

namespace client_server_protocol_impl {

namespace {

// A ByteArray element is its tag and a 32-bit length in front of the bytes.
constexpr qint64 kByteArrayElementOverhead = 5;

} // namespace

QByteArray TextMessageSerializer::toByteArray(const TextMessage& textMessage)
{
    return EntitySerializer::toByteArray(textMessage, [&](ArgList* args) {
        args->appendInt64(textMessage.textMessageId());
        args->appendInt64(textMessage.userId());
        args->appendInt64(textMessage.roomId());
        args->appendInt64(textMessage.parentTextMessageId());
        // Message types get 16 bits and markup types 8; the reader has to fetch the same widths.
        args->appendInt16(qint16(textMessage.textMessageType().value()));
        args->appendInt8(qint8(textMessage.textMarkupType().value()));
        args->appendString(textMessage.text());
        args->appendByteArray(textMessage.properties().toByteArray());
        args->appendInt64(textMessage.createdUtcMillis());
        args->appendInt64(textMessage.lastModifiedUtcMillis());
    });
}

bool TextMessageSerializer::fromByteArray(
    const QByteArray& serializedTextMessage, TextMessage* textMessage)
{
    return EntitySerializer::fromByteArray(
        serializedTextMessage, textMessage, Q_FUNC_INFO, [](ArgReader& it) {
            const qint64 textMessageId = it.nextInt64();
            const qint64 userId = it.nextInt64();
            const qint64 roomId = it.nextInt64();
            const qint64 parentTextMessageId = it.nextInt64();
            const qint16 textMessageType = it.nextInt16();
            const qint8 textMarkupType = it.nextInt8();
            const QString text = it.nextString();
            const QByteArray properties = it.nextByteArray();
            const qint64 createdUtcMillis = it.nextInt64();
            const qint64 lastModifiedUtcMillis = it.nextInt64();
            return [=] {
                return TextMessage(textMessageId, userId, roomId, parentTextMessageId,
                    TextMessageType::fromInt(textMessageType),
                    TextMarkupType::fromInt(textMarkupType), text,
                    TextMessageProperties::fromByteArray(properties), createdUtcMillis,
                    lastModifiedUtcMillis);
            };
        });
}

QByteArray TextMessageSerializer::toByteArray(TextMessageSet textMessages, int maxSize, int* count)
{
    // Preset to the full size for the case that the loop ends without a cut; a cut overwrites it.
    if (count != nullptr) {
        *count = int(textMessages.size());
    }
    ArgList args;
    int i = 0;
    for (const TextMessage& textMessage : textMessages) {
        args.appendByteArray(toByteArray(textMessage));
        // The size is known after the append, so the message that breaks the limit is taken off
        // again. With messages of 10, 20 and 30 bytes the list grows to 15, 40 and 75; a maxSize
        // of 40 keeps two, as an exact fit passes, and count becomes 2. With a maxSize of 14
        // nothing stays and count is 0.
        if (qint64(args.data().size()) > qint64(maxSize)) {
            args.removeLast();
            if (count != nullptr) {
                *count = i;
            }
            break;
        }
        ++i;
    }
    return args.data();
}

bool TextMessageSerializer::fromByteArray(
    const QByteArray& serializedTextMessages, TextMessageSet* textMessages)
{
    return EntitySerializer::listFromByteArray<TextMessage>(
        serializedTextMessages, textMessages, Q_FUNC_INFO, &TextMessageSerializer::fromByteArray);
}

void TextMessageSerializer::cropByMaxSerializedSize(int maxSize, TextMessageSet* textMessages)
{
    qint64 serializedSize = 0;
    int i = 0;
    for (const TextMessage& textMessage : *textMessages) {
        // Must add the same bytes per message as the budgeted writer; the sum is 64-bit, so it can
        // pass the int range of maxSize without wrapping.
        serializedSize += kByteArrayElementOverhead + toByteArray(textMessage).size();
        if (serializedSize > qint64(maxSize)) {
            *textMessages = textMessages->mid(0, i);
            // The loop runs over the set that was just replaced, so it has to be left at once.
            return;
        }
        ++i;
    }
}

} // namespace client_server_protocol_impl
