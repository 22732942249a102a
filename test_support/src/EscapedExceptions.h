#pragma once

#include <QStringList>

namespace test_support {

/// The exceptions that left an event handler of the main thread, which the shared test main's
/// application catches where the server's own does (its notify()), so that a test can show what
/// a failure raised from a later turn of the event loop leaves behind. While one of these lives,
/// it keeps their texts; without one, each fails the running test. One at a time.
class EscapedExceptions
{
public:
    EscapedExceptions();
    ~EscapedExceptions();
    EscapedExceptions(const EscapedExceptions&) = delete;
    EscapedExceptions& operator=(const EscapedExceptions&) = delete;

    /// The texts (what()) so far, the oldest first.
    QStringList texts() const;

    /// Called by the test main's application for each exception it caught.
    static void onEscaped(const char* what);
};

} // namespace test_support
