#pragma once

#include "foundation/application_logger/src/ApplicationLoggerConfig.h"

#include <QByteArray>

namespace application_logger_impl {

/// The byte form of a logger configuration (without its directory) and its hex text.
class ConfigUtil
{
public:
    static constexpr char FormatVersion = 1;
    static constexpr int HeaderSize = 21;

    static QByteArray toByteArray(const ApplicationLoggerConfig& config);
    /// A damaged form gives a default-constructed configuration.
    static ApplicationLoggerConfig fromByteArray(const QByteArray& bytes);
    static QString toHex(const ApplicationLoggerConfig& config);
    /// False, with out untouched, for text that is not pairs of hex digits.
    static bool fromHex(const QByteArray& hexEncoded, QByteArray* out);
    static ApplicationLoggerConfig fromHex(const QString& hex);
};

} // namespace application_logger_impl
