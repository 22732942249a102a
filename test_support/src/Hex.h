#pragma once

#include <QByteArray>

namespace test_support {

/// The bytes of a hexadecimal text such as "01 0A ff"; spaces and other non-hex characters are
/// skipped, so golden bytes can be written in readable groups.
inline QByteArray hex(const char* text) { return QByteArray::fromHex(QByteArray(text)); }

} // namespace test_support
