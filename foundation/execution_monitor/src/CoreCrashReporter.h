#pragma once

#include <QString>

/// The crash-report callback that main() registers with the execution monitor.
class CoreCrashReporter
{
public:
    /// Logs the report as one critical message of the category "crash", line feeds kept; the
    /// application logger turns such a message into a crash report file.
    static void onCrashReport(const QString& report);
};
