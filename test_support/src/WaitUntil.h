#pragma once

#include <functional>

namespace test_support {

/// Spins the calling thread's event loop until the predicate holds or the timeout passes.
/// Returns the predicate's last answer.
bool waitUntil(const std::function<bool()>& predicate, int timeoutMs = 5000);

} // namespace test_support
