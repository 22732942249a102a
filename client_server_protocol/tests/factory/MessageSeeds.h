#pragma once

// The seeds of the message decoder's fuzz target: for every type of the type table a file
// "<NNN>_<Name>" (the number in three digits) holding the frame of the class's null message,
// uncompressed. The seed writer writes them, the registry test compares the committed ones.
// Include only from .cpp files: it pulls in every class.

#include "client_server_protocol/src/impl/NetworkMessageTypeList.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <type_traits>

namespace protocol_test {

struct MessageSeed
{
    QString fileName;
    QByteArray frame;
};

/// The frame of the class's null message (the one event without a default constructor makes it
/// with its null flag).
template <typename Message> QByteArray nullMessageFrame()
{
    if constexpr (std::is_default_constructible_v<Message>) {
        return static_cast<const client_server_protocol::NetworkMessage&>(Message()).toByteArray(
            false);
    } else {
        return static_cast<const client_server_protocol::NetworkMessage&>(Message(true))
            .toByteArray(false);
    }
}

inline QList<MessageSeed> messageDecoderSeeds()
{
    QList<MessageSeed> seeds;
#define CSP_SEED(number, Name)                                                                     \
    seeds.append(MessageSeed { QStringLiteral("%1_" #Name).arg(number, 3, 10, QLatin1Char('0')),   \
        nullMessageFrame<client_server_protocol::Name>() });
    CLIENT_SERVER_PROTOCOL_MESSAGE_CLASSES(CSP_SEED)
#undef CSP_SEED
    return seeds;
}

} // namespace protocol_test
