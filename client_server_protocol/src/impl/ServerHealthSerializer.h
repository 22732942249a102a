#pragma once

#include <QByteArray>

class OrlimoServerHealth;

namespace client_server_protocol_impl {

/// The byte form of a server health sample: 16 elements, the free disk space last. A null
/// sample is written with its values like any other. The reader logs nothing, takes -1 for a
/// missing free disk space and leaves the output untouched on false.
class ServerHealthSerializer
{
public:
    static QByteArray toByteArray(const OrlimoServerHealth& serverHealth);
    static bool fromByteArray(
        const QByteArray& serializedServerHealth, OrlimoServerHealth* serverHealth);
};

} // namespace client_server_protocol_impl
