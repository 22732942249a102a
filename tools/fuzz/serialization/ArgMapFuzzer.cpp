// Decodes arbitrary bytes as a property map; an accepted map must re-encode to a form that
// decodes to an equal map, and a refused one must leave the target untouched.
#include "serialization/src/ArgMap.h"

#include <cstdint>
#include <cstdlib>

namespace {

void check(bool condition)
{
    if (!condition) {
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    ArgMap sentinel;
    sentinel.insertInt32(7, 7);
    ArgMap map = sentinel;
    if (!ArgMap::fromByteArray(bytes, &map)) {
        check(map == sentinel);
        return 0;
    }
    (void)map.toString();
    const QByteArray encoded = map.toByteArray();
    ArgMap again;
    check(ArgMap::fromByteArray(encoded, &again));
    check(again == map);
    check(again.toByteArray() == encoded);
    return 0;
}
