#pragma once

#include <QString>

/// Process-wide set-up of the TLS library.
class OpenSslUtil
{
public:
    /// Loads the library's "default" provider on the first call in the process (from any
    /// thread); later calls do nothing. The provider stays loaded for the process's lifetime.
    static void loadDefaultProvider();
    /// The library's version text; empty if it gives none.
    static QString versionString();
};
