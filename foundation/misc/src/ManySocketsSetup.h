#pragma once

/// What a process that holds many sockets at once needs before its application object exists:
/// the server with its clients, the load program with its many clients.
class ManySocketsSetup
{
public:
    /// Raises the soft limit of open descriptors to the hard limit, and chooses the portable
    /// event dispatcher unless QT_NO_GLIB is set already.
    static void apply();
};
