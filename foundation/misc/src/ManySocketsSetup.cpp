#include "foundation/misc/src/ManySocketsSetup.h"

#include <QtGlobal>

#include <sys/resource.h>

void ManySocketsSetup::apply()
{
    // Every socket is a descriptor: started from a shell with the customary soft limit of 1,024,
    // the process would refuse the rest of its peers. The hard limit is the operator's to set.
    rlimit openFiles {};
    if (getrlimit(RLIMIT_NOFILE, &openFiles) == 0 && openFiles.rlim_cur < openFiles.rlim_max) {
        openFiles.rlim_cur = openFiles.rlim_max;
        setrlimit(RLIMIT_NOFILE, &openFiles);
    }
    // The portable event dispatcher finds a socket's notifier by hash; the GLib one walks a list
    // of every socket of the thread each time a write notifier is switched, which is once per
    // message sent, and a headless process needs nothing of GLib's main loop.
    if (!qEnvironmentVariableIsSet("QT_NO_GLIB")) {
        qputenv("QT_NO_GLIB", "1");
    }
}
