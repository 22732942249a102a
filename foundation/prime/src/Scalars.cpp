/*
 * Parses text into fixed-width numbers and writes the result only after the parse and range checks
 * pass. Widths with a matching QString parser go through convert(), which holds the shared success
 * check; the two 8-bit overloads parse into 16 bits and narrow by hand. Callers learn of a failure
 * through the return value alone.
 */
#include "foundation/prime/src/Scalars.h"

namespace {

template <typename T, typename Converter> bool convert(T* out, Converter converter)
{
    bool ok = false;
    const T value = converter(&ok);
    if (!ok)
        return false;
    *out = value;
    return true;
}

} // namespace

bool Scalars::fromString(const QString& text, qint8* out, int base)
{
    bool ok = false;
    const short value = text.toShort(&ok, base);
    // The 16-bit parse accepts 200, which the cast would turn into -56, so the range is tested
    // before narrowing.
    if (!ok || value < -128 || value > 127)
        return false;
    *out = static_cast<qint8>(value);
    return true;
}

bool Scalars::fromString(const QString& text, quint8* out, int base)
{
    bool ok = false;
    const ushort value = text.toUShort(&ok, base);
    // 256 fits a ushort but would narrow to 0; a negative number such as "-1" already fails in
    // toUShort().
    if (!ok || value >= 256)
        return false;
    *out = static_cast<quint8>(value);
    return true;
}

bool Scalars::fromString(const QString& text, qint16* out, int base)
{
    return convert(out, [&](bool* ok) { return text.toShort(ok, base); });
}

bool Scalars::fromString(const QString& text, quint16* out, int base)
{
    return convert(out, [&](bool* ok) { return text.toUShort(ok, base); });
}

bool Scalars::fromString(const QString& text, int* out, int base)
{
    return convert(out, [&](bool* ok) { return text.toInt(ok, base); });
}

bool Scalars::fromString(const QString& text, uint* out, int base)
{
    return convert(out, [&](bool* ok) { return text.toUInt(ok, base); });
}

bool Scalars::fromString(const QString& text, qint64* out, int base)
{
    return convert(out, [&](bool* ok) { return text.toLongLong(ok, base); });
}

bool Scalars::fromString(const QString& text, quint64* out, int base)
{
    return convert(out, [&](bool* ok) { return text.toULongLong(ok, base); });
}

bool Scalars::fromString(const QString& text, float* out)
{
    return convert(out, [&](bool* ok) { return text.toFloat(ok); });
}

bool Scalars::fromString(const QString& text, double* out)
{
    return convert(out, [&](bool* ok) { return text.toDouble(ok); });
}
