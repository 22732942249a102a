/*
 * Writes a finished line to the stream chosen by severity, flushing standard output, which may be
 * buffered.
 */
#include "foundation/application_logger/src/impl/SystemConsoleUtil.h"

#include <cstdio>

namespace application_logger_impl {

void SystemConsoleUtil::write(const LogSeverity& severity, const QByteArray& line)
{
    const int value = severity.value();
    // Relies on these severities having consecutive values.
    if (value >= LogSeverity::Fatal && value <= LogSeverity::Warning) {
        std::fputs(line.constData(), stderr);
        return;
    }
    std::fputs(line.constData(), stdout);
    std::fflush(stdout);
}

} // namespace application_logger_impl
