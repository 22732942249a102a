#include "serialization/src/DataFrame.h"

#include "serialization/src/ByteArraySlice.h"
#include "serialization/src/impl/DataFrameChecksum.h"

#include <QDebug>
#include <QtEndian>

#include <array>
#include <cstring>
#include <utility>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace {

constexpr char kSignature[] = "QLNARDF:";
constexpr qsizetype kSignatureSize = 8;
static_assert(sizeof(kSignature) == kSignatureSize + 1);
constexpr qsizetype kHeaderSize = 16;

} // namespace

const QByteArray DataFrame::DataFrameSignature = QByteArrayLiteral("QLNARDF:");

DataFrame::DataFrame(const QByteArray& data)
    : m_isNull(false)
    , m_data(data)
{ }

DataFrame::DataFrame(QByteArray&& data)
    : m_isNull(false)
    , m_data(std::move(data))
{ }

namespace {

// The checksum is h = h * 31 + byte over the whole frame, a chain in which each step waits for
// the one before. Split over L lanes, lane j takes the bytes j, j + L, j + 2L, ... with the
// multiplier 31^L, and the lanes join at the end weighted by 31^(L-1-j): the same sum of
// byte * 31^(n-1-i), modulo 2^32, computed L steps at a time. The tail shorter than a block
// continues the plain chain from the joined value.

constexpr quint32 power31(int exponent)
{
    quint32 value = 1;
    for (int i = 0; i < exponent; ++i) {
        value *= 31u;
    }
    return value;
}

inline quint32 checksumTail(const char* data, qsizetype size, quint32 h)
{
    for (qsizetype i = 0; i < size; ++i) {
        h = h * 31u + quint32(qint32(qint8(data[i])));
    }
    return h;
}

// Joins lane values acc[0..lanes) into the chain's value at the end of the blocks.
inline quint32 joinLanes(const quint32* acc, int lanes)
{
    quint32 h = 0;
    for (int j = 0; j < lanes; ++j) {
        h = h * 31u + acc[j];
    }
    return h;
}

constexpr int kPortableLanes = 16;

} // namespace

namespace serialization_impl {

quint32 checksumPortable(const char* data, qsizetype size)
{
    const qsizetype blocks = size / kPortableLanes;
    if (blocks < 2) {
        return checksumTail(data, size, 0);
    }
    constexpr quint32 multiplier = power31(kPortableLanes);
    quint32 acc[kPortableLanes] = {};
    for (qsizetype block = 0; block < blocks; ++block) {
        const char* bytes = data + block * kPortableLanes;
        for (int j = 0; j < kPortableLanes; ++j) {
            acc[j] = acc[j] * multiplier + quint32(qint32(qint8(bytes[j])));
        }
    }
    const qsizetype done = blocks * kPortableLanes;
    return checksumTail(data + done, size - done, joinLanes(acc, kPortableLanes));
}

#ifdef ORLIMO_DATA_FRAME_AVX2

// A dot product instead of a multiply chain. A span of n bytes adds sum(byte_j * 31^(n-1-j)) to
// h * 31^n. Pairs of bytes first become c = 31 * first + second (one byte-pair multiply-add of
// the processor, |c| <= 4096), so the span is sum(c_m * 31^(n-2-2m)) over its pairs. The 32-bit
// weights are split into 16-bit halves for the 16-bit multiply-add:
// c * w = c * low + (c * high) << 16 (mod 2^32), low read as a signed 16-bit value and high
// corrected for it. All sums wrap modulo 2^32 exactly as the chain does, so the shift by 16 can
// be applied to the lanes before they are added up: one horizontal sum per span.

constexpr int kSpanPairs = 512;

struct ChecksumWeights
{
    // low/high[e][p]: the halves of 31^(2 * (kSpanPairs - 1 - p) + e): pairs at an even (e = 0)
    // or odd (e = 1) distance from the span's end; a span of k pairs uses the last k entries.
    alignas(32) qint16 low[2][kSpanPairs];
    alignas(32) qint16 high[2][kSpanPairs];
    quint32 power[2 * kSpanPairs + 1];
};

constexpr qint16 asSigned16(quint32 bits)
{
    return qint16(bits >= 0x8000u ? int(bits) - 0x10000 : int(bits));
}

constexpr ChecksumWeights makeChecksumWeights()
{
    ChecksumWeights weights {};
    quint32 power = 1;
    for (int exponent = 0; exponent <= 2 * kSpanPairs; ++exponent) {
        weights.power[exponent] = power;
        power *= 31u;
    }
    for (int parity = 0; parity < 2; ++parity) {
        for (int q = 0; q < kSpanPairs; ++q) {
            const quint32 weight = weights.power[2 * q + parity];
            const quint32 lowBits = weight & 0xffffu;
            const quint32 carry = lowBits >= 0x8000u ? 1u : 0u;
            weights.low[parity][kSpanPairs - 1 - q] = asSigned16(lowBits);
            weights.high[parity][kSpanPairs - 1 - q]
                = asSigned16(((weight >> 16) + carry) & 0xffffu);
        }
    }
    return weights;
}

constexpr ChecksumWeights kChecksumWeights = makeChecksumWeights();

// 32 zero bytes, then 32 bytes of ones: read from offset t, a mask that keeps the last t bytes.
constexpr std::array<char, 64> makeTailMask()
{
    std::array<char, 64> mask {};
    for (int i = 32; i < 64; ++i) {
        mask[i] = char(0xff);
    }
    return mask;
}

alignas(64) constexpr std::array<char, 64> kTailMaskBytes = makeTailMask();
constexpr const char* kTailMask = kTailMaskBytes.data();

__attribute__((target("avx2"))) inline quint32 horizontalSum(__m256i value)
{
    const __m128i folded
        = _mm_add_epi32(_mm256_castsi256_si128(value), _mm256_extracti128_si256(value, 1));
    const __m128i pairs = _mm_add_epi32(folded, _mm_shuffle_epi32(folded, 0x4e));
    const __m128i single = _mm_add_epi32(pairs, _mm_shuffle_epi32(pairs, 0xb1));
    return quint32(_mm_cvtsi128_si32(single));
}

__attribute__((target("avx2"))) inline __m256i load256(const void* address)
{
    return _mm256_loadu_si256(static_cast<const __m256i*>(address));
}

// Adds 32 bytes to the lanes of the low and high weight halves, their 16 pairs weighted by the
// 16 entries from lowWeights and highWeights on.
__attribute__((target("avx2"))) inline void addVector(
    __m256i bytes, const qint16* lowWeights, const qint16* highWeights, __m256i* low, __m256i* high)
{
    const __m256i pairs = _mm256_maddubs_epi16(_mm256_set1_epi16(qint16(0x011f)), bytes); // 31, 1
    *low = _mm256_add_epi32(*low, _mm256_madd_epi16(pairs, load256(lowWeights)));
    *high = _mm256_add_epi32(*high, _mm256_madd_epi16(pairs, load256(highWeights)));
}

// Adds the 32 bytes just before a span's end, whose pairs all lie an even distance from it.
__attribute__((target("avx2"))) inline void addEndVector(__m256i bytes, __m256i* low, __m256i* high)
{
    addVector(bytes, kChecksumWeights.low[0] + kSpanPairs - 16,
        kChecksumWeights.high[0] + kSpanPairs - 16, low, high);
}

// The span's sum from the lanes of the low and high weight halves.
__attribute__((target("avx2"))) inline quint32 joinLanes(__m256i low, __m256i high)
{
    return horizontalSum(_mm256_add_epi32(low, _mm256_slli_epi32(high, 16)));
}

// The sum of the n bytes before end, 1 <= n <= 2 * kSpanPairs, each weighted by 31 to the power
// of its distance from end minus one; [end - 32, end) must be readable. The n / 32 whole vectors
// are read from the span's start, so their pairs lie an even distance from end when n is even
// and an odd one when it is odd. The t = n % 32 bytes left over are read as the last 32 bytes
// before end with the ones already summed masked out: one load, no copy, and pairs an even
// distance from end. Inlined, so that the whole spans of a large frame get their constants
// folded in.
__attribute__((target("avx2"), always_inline)) inline quint32 lastSpanSum(const char* end, int n)
{
    const int t = n % 32;
    const int whole = n - t;
    const char* data = end - n;
    const qint16* low = kChecksumWeights.low[n % 2] + (kSpanPairs - n / 2);
    const qint16* high = kChecksumWeights.high[n % 2] + (kSpanPairs - n / 2);
    // Two sets of lanes, so that consecutive vectors do not wait for each other's sums.
    __m256i low0 = _mm256_setzero_si256();
    __m256i low1 = low0;
    __m256i high0 = low0;
    __m256i high1 = low0;
    int i = 0;
    for (; i + 64 <= whole; i += 64) {
        addVector(load256(data + i), low + i / 2, high + i / 2, &low0, &high0);
        addVector(load256(data + i + 32), low + i / 2 + 16, high + i / 2 + 16, &low1, &high1);
    }
    if (i < whole) {
        addVector(load256(data + i), low + i / 2, high + i / 2, &low0, &high0);
    }
    if (t != 0) {
        addEndVector(_mm256_and_si256(load256(end - 32), load256(kTailMask + t)), &low1, &high1);
    }
    return joinLanes(_mm256_add_epi32(low0, low1), _mm256_add_epi32(high0, high1));
}

__attribute__((target("avx2"))) quint32 checksumAvx2(const char* data, qsizetype size)
{
    if (size == 0) {
        return 0;
    }
    if (size < 32) {
        // Zeros in front add nothing to the sum.
        alignas(32) char padded[32] = {};
        memcpy(padded + (32 - size), data, size_t(size));
        __m256i low = _mm256_setzero_si256();
        __m256i high = low;
        addEndVector(load256(padded), &low, &high);
        return joinLanes(low, high);
    }
    constexpr int span = 2 * kSpanPairs;
    quint32 h = 0;
    qsizetype pos = 0;
    for (; size - pos > span; pos += span) {
        h = h * kChecksumWeights.power[span] + lastSpanSum(data + pos + span, span);
    }
    const int rest = int(size - pos);
    return h * kChecksumWeights.power[rest] + lastSpanSum(data + size, rest);
}

bool hasAvx2()
{
    static const bool has = __builtin_cpu_supports("avx2");
    return has;
}
#else
quint32 checksumAvx2(const char* data, qsizetype size) { return checksumPortable(data, size); }

bool hasAvx2() { return false; }
#endif

} // namespace serialization_impl

int DataFrame::checksum(const QByteArray& data)
{
    // Unsigned arithmetic wraps by definition; the bytes are added as signed values.
    using namespace serialization_impl;
    if (hasAvx2()) {
        return qint32(checksumAvx2(data.constData(), data.size()));
    }
    return qint32(checksumPortable(data.constData(), data.size()));
}

QByteArray DataFrame::toByteArray() const
{
    QByteArray bytes;
    bytes.reserve(kHeaderSize + m_data.size());
    bytes.append(DataFrameSignature);
    char header[8];
    qToLittleEndian<qint32>(qint32(m_data.size()), header);
    qToLittleEndian<qint32>(checksum(m_data), header + 4);
    bytes.append(header, sizeof(header));
    bytes.append(m_data);
    return bytes;
}

DataFrame DataFrame::readFrom(QByteArray* buffer, int maxDataSize)
{
    for (;;) {
        if (buffer->isEmpty()) {
            return DataFrame();
        }
        // A frame normally starts the buffer: no search then.
        const bool startsWithSignature = buffer->size() >= kSignatureSize
            && memcmp(buffer->constData(), kSignature, size_t(kSignatureSize)) == 0;
        const qsizetype index = startsWithSignature ? 0 : buffer->indexOf(DataFrameSignature);
        if (index < 0) {
            return DataFrame();
        }
        if (index > 0) {
            qCritical() << "Data frame signature " << DataFrameSignature.constData()
                        << " found at index" << index
                        << " while expected at zero index. All previous data will be ignored.";
            *buffer = ByteArraySlice::shared(*buffer, index, buffer->size() - index);
        }
        if (buffer->size() < kHeaderSize) {
            return DataFrame();
        }
        const qint32 dataLength = qFromLittleEndian<qint32>(buffer->constData() + kSignatureSize);
        if (dataLength < 0 || dataLength > maxDataSize) {
            qCritical() << "Invalid dataLength: " << dataLength;
            *buffer
                = ByteArraySlice::shared(*buffer, kSignatureSize, buffer->size() - kSignatureSize);
            continue;
        }
        if (buffer->size() < kHeaderSize + qsizetype(dataLength)) {
            return DataFrame();
        }
        const qint32 expected = qFromLittleEndian<qint32>(buffer->constData() + 12);
        const qsizetype frameEnd = kHeaderSize + qsizetype(dataLength);
        const qsizetype restSize = buffer->size() - frameEnd;
        // The frame shares the buffer's storage unless what follows it is larger: while the
        // frame lives, the next append copies the rest, so the smaller of frame and rest is the
        // most any cut copies.
        QByteArray data;
        if (restSize == 0) {
            // The last frame of the buffer takes the buffer's own reference to the storage.
            data = std::move(*buffer);
            *buffer = QByteArray();
            ByteArraySlice::narrow(&data, kHeaderSize, dataLength);
        } else {
            data = restSize > qsizetype(dataLength)
                ? buffer->mid(kHeaderSize, dataLength)
                : ByteArraySlice::shared(*buffer, kHeaderSize, dataLength);
            ByteArraySlice::narrow(buffer, frameEnd, restSize);
        }
        const int computed = checksum(data);
        if (computed != expected) {
            qCritical() << "Wrong checksum: " << computed << ", while" << expected << "expected";
            return DataFrame();
        }
        return DataFrame(std::move(data));
    }
}

QString DataFrame::toString() const
{
    if (m_isNull) {
        return QStringLiteral("DataFrame[Null]");
    }
    return QLatin1String("DataFrame[m_data.length()=") + QString::number(m_data.size())
        + QLatin1String(", checksum(m_data)=") + QString::number(checksum(m_data), 16)
        + QLatin1Char(']');
}
