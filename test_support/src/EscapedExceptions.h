#pragma once

#include <QStringList>

namespace test_support {

/// The exceptions that left an event handler of the main thread, which the shared test main's
/// application catches where the server's own does (its notify()), so that a test can show what
/// a failure raised from a later turn of the event loop leaves behind. While one of these lives,
/// it keeps their texts; without one, they go on as if the test main caught nothing. One at a
/// time.
class EscapedExceptions
{
public:
    EscapedExceptions();
    ~EscapedExceptions();
    EscapedExceptions(const EscapedExceptions&) = delete;
    EscapedExceptions& operator=(const EscapedExceptions&) = delete;

    /// The texts (what()) so far, the oldest first.
    QStringList texts() const;

    /// Called by the test main's application for each exception it caught: false when no test
    /// collects them, and the exception is to go on.
    static bool collect(const char* what);
};

} // namespace test_support
