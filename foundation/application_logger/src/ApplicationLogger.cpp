/*
 * Creates the process-wide logger on the first call and returns that same object afterwards.
 */
#include "foundation/application_logger/src/ApplicationLogger.h"

#include "foundation/application_logger/src/impl/ApplicationLoggerImpl.h"

ApplicationLogger* ApplicationLogger::global()
{
    static application_logger_impl::ApplicationLoggerImpl logger;
    return &logger;
}
