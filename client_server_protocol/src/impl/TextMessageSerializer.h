#pragma once

#include <QByteArray>

class TextMessage;
class TextMessageSet;

namespace client_server_protocol_impl {

/// Writes text messages into the bytes of an argument list and reads them back; writes a set
/// under a byte budget. A null message is zero bytes. A reader returns false, logging the
/// reader's error text, and leaves its output untouched when the bytes do not hold what it
/// expects.
class TextMessageSerializer
{
public:
    static QByteArray toByteArray(const TextMessage& textMessage);
    static bool fromByteArray(const QByteArray& serializedTextMessage, TextMessage* textMessage);

    /// The set form of the longest prefix of the set whose own encoded size stays within
    /// maxSize bytes; count (when given) receives the number of messages written.
    static QByteArray toByteArray(TextMessageSet textMessages, int maxSize, int* count);
    /// The messages read are sorted by id, without duplicates.
    static bool fromByteArray(
        const QByteArray& serializedTextMessages, TextMessageSet* textMessages);

    /// Cuts the set to the messages that toByteArray() would write under the same budget.
    static void cropByMaxSerializedSize(int maxSize, TextMessageSet* textMessages);
};

} // namespace client_server_protocol_impl
