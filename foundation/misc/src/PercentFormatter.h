#pragma once

#include <QString>

/// Ratios as percentages with two decimals ("33.33%").
class PercentFormatter
{
public:
    PercentFormatter() = delete;

    /// "00.00%" for a total of 0.
    static QString format(double value, double total);
    /// The percent clamped to 0..100 (NaN counts as 0).
    static QString format(double percent);
};
