#pragma once

#include "client_server_protocol/src/core/NetworkMessageTypeTable.h"

#include <QString>

template <typename T> class FlatSet;

namespace client_server_protocol {

/// The 16-bit type that opens every message frame and selects the message class. The numbers
/// and names are the wire format: never renumber or rename a value. The message types come from
/// the type table (NetworkMessageTypeTable.h).
class NetworkMessageType
{
public:
    enum Value : quint16 {
        Unknown = 0,
#define CSP_ENUMERATOR(number, Name) Name = number,
        CLIENT_SERVER_PROTOCOL_MESSAGE_TYPES(CSP_ENUMERATOR)
#undef CSP_ENUMERATOR
            NetworkMessageWithCompressedArgsDataMark
        = 0x7F00,
    };

    NetworkMessageType(Value value = Unknown)
        : m_value(value)
    { }

    /// The type of a number; a number outside the table logs at critical level and gives Unknown.
    static NetworkMessageType fromInt(int value);

    /// Every value of the table (Unknown, the message types and the compression mark), ascending.
    /// Built once on first use, from any thread.
    static const FlatSet<short>& all();

    Value value() const { return m_value; }
    QString name() const;

    /// False for the media and picture types whose bodies do not shrink when compressed.
    bool isCompressionWorthIt() const;

    friend bool operator==(NetworkMessageType a, NetworkMessageType b)
    {
        return a.m_value == b.m_value;
    }
    friend bool operator!=(NetworkMessageType a, NetworkMessageType b)
    {
        return a.m_value != b.m_value;
    }
    friend bool operator<(NetworkMessageType a, NetworkMessageType b)
    {
        return a.m_value < b.m_value;
    }

private:
    Value m_value;
};

} // namespace client_server_protocol
