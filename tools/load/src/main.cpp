/*
 * Parses the command line and hands the options to one load run, whose result becomes the exit
 * code.
 */
#include "foundation/misc/src/ManySocketsSetup.h"
#include "tools/load/src/LoadOptions.h"
#include "tools/load/src/LoadRun.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char* argv[])
{
    ManySocketsSetup::apply();
    QCoreApplication application(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("orlimo_load"));
    load_tool::LoadOptions options;
    QString errorText;
    if (!options.parse(QCoreApplication::arguments(), &errorText)) {
        std::fprintf(stderr, "%s\n", qPrintable(errorText));
        // Bad arguments end here with their own exit code, before a run is built.
        return 2;
    }
    load_tool::LoadRun run(options);
    return run.exec();
}
