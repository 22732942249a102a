#pragma once

#include <functional>

namespace test_support {

/// Spins the calling thread's event loop until the predicate holds or the timeout passes.
/// Returns the predicate's last answer.
bool waitUntil(const std::function<bool()>& predicate, int timeoutMs = 5000);

/// As waitUntil, for events that may raise: each exception of type `Exception` that leaves the
/// event loop is counted in `*caught` and the wait goes on.
template <typename Exception>
bool waitUntilCatching(const std::function<bool()>& predicate, int* caught, int timeoutMs = 5000)
{
    constexpr int kStepMs = 100;
    for (int waited = 0; waited < timeoutMs; waited += kStepMs) {
        try {
            if (waitUntil(predicate, kStepMs)) {
                return true;
            }
        } catch (const Exception&) {
            ++*caught;
        }
    }
    return predicate();
}

} // namespace test_support
