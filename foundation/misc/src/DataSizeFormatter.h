#pragma once

#include <QString>
#include <QtGlobal>

/// Byte counts as short texts in powers of 1,024 ("1.50KB"), at most three significant digits.
class DataSizeFormatter
{
public:
    DataSizeFormatter() = delete;

    /// A negative count is logged and formatted as 0.
    static QString format(qint64 dataSize);
    /// "B" to "EB" for 0 to 6, "?" otherwise.
    static QString toLengthUnit(int index);
    /// ".NN": the hundredths that a remainder of 0 to 1,023 adds to the unit above, cut off.
    static QString toPercentOf1024(int value);
};
