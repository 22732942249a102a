#include "tools/load/src/LoadOptions.h"
#include "tools/load/src/LoadRun.h"

#include <QCoreApplication>

#include <sys/resource.h>

#include <cstdio>

int main(int argc, char* argv[])
{
    // Each worker thread holds hundreds of sockets: the portable dispatcher switches a socket's
    // notifiers by hash, where GLib's walks the thread's whole list.
    if (!qEnvironmentVariableIsSet("QT_NO_GLIB")) {
        qputenv("QT_NO_GLIB", "1");
    }
    QCoreApplication application(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("orlimo_load"));
    load_tool::LoadOptions options;
    QString errorText;
    if (!options.parse(QCoreApplication::arguments(), &errorText)) {
        std::fprintf(stderr, "%s\n", qPrintable(errorText));
        return 2;
    }
    // Every client is a socket: as many descriptors as the hard limit allows.
    rlimit limit {};
    if (getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur < limit.rlim_max) {
        limit.rlim_cur = limit.rlim_max;
        setrlimit(RLIMIT_NOFILE, &limit);
    }
    load_tool::LoadRun run(options);
    return run.exec();
}
