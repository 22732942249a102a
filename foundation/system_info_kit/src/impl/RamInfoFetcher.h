/*
 * Declares the stateless reader that builds a RamInfo from current figures.
 */
#pragma once

#include "foundation/system_info_kit/src/RamInfo.h"

namespace system_info_kit_impl {

class RamInfoFetcher
{
public:
    static RamInfo fetch();
};

} // namespace system_info_kit_impl
