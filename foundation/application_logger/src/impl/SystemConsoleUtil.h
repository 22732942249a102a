#pragma once

#include "foundation/application_logger/src/LogSeverity.h"

#include <QByteArray>

namespace application_logger_impl {

class SystemConsoleUtil
{
public:
    /// Fatal, Critical and Warning lines to standard error, the rest to standard output.
    static void write(const LogSeverity& severity, const QByteArray& line);
};

} // namespace application_logger_impl
