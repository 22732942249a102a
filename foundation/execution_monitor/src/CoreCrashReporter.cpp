/*
 * Passes a crash report to Qt's message logging, unless critical messages of its category are
 * disabled.
 */
#include "foundation/execution_monitor/src/CoreCrashReporter.h"

#include <QDebug>
#include <QLoggingCategory>

namespace {
Q_LOGGING_CATEGORY(crashCategory, "crash")
}

void CoreCrashReporter::onCrashReport(const QString& report)
{
    // Without noquote() the report would be quoted and its line feeds escaped.
    if (crashCategory().isCriticalEnabled())
        QMessageLogger(QT_MESSAGELOG_FILE, QT_MESSAGELOG_LINE, QT_MESSAGELOG_FUNC,
            crashCategory().categoryName())
                .critical()
                .noquote()
            << report;
}
