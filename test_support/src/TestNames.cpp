/*
 * Turns text into a test name byte by byte; the QString overload converts to UTF-8 first.
 */
#include "test_support/src/TestNames.h"

namespace test_support {

std::string testName(std::string_view text)
{
    std::string name;
    name.reserve(text.size());
    // True from a replaced byte to the next kept one: "a..b" gives "a_b", but "_-" gives "__", as
    // a kept '_' starts no run.
    bool inRun = false;
    for (const char c : text) {
        const bool kept = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')
            || c == '_';
        if (kept) {
            name += c;
            inRun = false;
        } else if (!inRun) {
            name += '_';
            inRun = true;
        }
    }
    return name.empty() ? std::string("empty") : name;
}

std::string testName(const QString& text)
{
    const QByteArray utf8 = text.toUtf8();
    return testName(std::string_view(utf8.constData(), size_t(utf8.size())));
}

} // namespace test_support
