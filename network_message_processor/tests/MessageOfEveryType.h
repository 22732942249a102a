#pragma once

// The null message of every class of the protocol, by type number, for tests that must hold a
// rule against every type. Include only from .cpp files: it pulls in every message class.

#include "client_server_protocol/src/core/NetworkMessage.h"
#include "client_server_protocol/src/impl/NetworkMessageTypeList.h"

#include <QList>

#include <type_traits>

namespace network_message_processor_test {

struct MessageOfType
{
    int number;
    client_server_protocol::NetworkMessage* (*make)();
};

template <typename Message> client_server_protocol::NetworkMessage* makeNullMessage()
{
    // The one core event that is never null on the wire takes the flag instead.
    if constexpr (std::is_default_constructible_v<Message>) {
        return new Message();
    } else {
        return new Message(true);
    }
}

inline QList<MessageOfType> messagesOfEveryType()
{
    using namespace client_server_protocol;
    QList<MessageOfType> rows;
#define NMP_TEST_ROW(number, ClassName)                                                            \
    rows.append(MessageOfType { number, &makeNullMessage<ClassName> });
    CLIENT_SERVER_PROTOCOL_MESSAGE_CLASSES(NMP_TEST_ROW)
#undef NMP_TEST_ROW
    return rows;
}

} // namespace network_message_processor_test
