#pragma once

#include <QtGlobal>

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define ORLIMO_DATA_FRAME_AVX2 1
#endif

namespace serialization_impl {

/// The frame checksum (h = h * 31 + signed byte, wrapping in 32 bits) computed in independent
/// lanes; both give exactly the value of the plain chain.
quint32 checksumPortable(const char* data, qsizetype size);
/// The same with AVX2 vectors; only to be called when hasAvx2() is true (it is the portable form
/// on other processors).
quint32 checksumAvx2(const char* data, qsizetype size);
bool hasAvx2();

} // namespace serialization_impl
