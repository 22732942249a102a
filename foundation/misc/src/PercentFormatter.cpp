/*
 * Rounds a ratio to whole hundredths of a percent, prints it and pads it to two decimals. The form
 * with one argument clamps and then uses the other with a total of 100.
 */
#include "foundation/misc/src/PercentFormatter.h"

#include <cmath>
#include <limits>

QString PercentFormatter::format(double value, double total)
{
    if (total == 0)
        return QStringLiteral("00.00%");
    const double scaled = value / total * 10000.0;
    // Adding half with the sign of the value rounds halves away from zero: 2 of 3 is 6,666.67 and
    // becomes 6,667, printed as "66.67%".
    const double rounded = std::trunc(scaled + (scaled < 0 ? -0.5 : 0.5));
    // Ratios beyond the 32-bit range (and NaN) saturate rather than wrap into garbage.
    double hundredths;
    if (std::isnan(rounded))
        hundredths = 0;
    else if (rounded > std::numeric_limits<qint32>::max())
        hundredths = std::numeric_limits<qint32>::max();
    else if (rounded < std::numeric_limits<qint32>::min())
        hundredths = std::numeric_limits<qint32>::min();
    else
        hundredths = rounded;
    const double p = double(qint32(hundredths)) / 100.0;

    // 'g' drops trailing zeros, which are put back below: 50 becomes "50.00%" and 12.5 becomes
    // "12.50%".
    QString text = QString::number(p, 'g', 6);
    const qsizetype dot = text.indexOf(QLatin1Char('.'));
    if (dot < 0)
        text += QStringLiteral(".00%");
    else if (text.size() - dot - 1 == 1)
        text += QStringLiteral("0%");
    else
        text += QLatin1Char('%');
    return text;
}

QString PercentFormatter::format(double percent)
{
    if (std::isnan(percent) || percent < 0)
        percent = 0;
    else if (percent > 100)
        percent = 100;
    return format(percent, 100);
}
