#pragma once

#include "foundation/input_validators/src/PasswordStrength.h"

#include <QString>

/// Entropy estimate of a password from its character classes and length. Reentrant.
class PasswordValidationMath
{
public:
    PasswordValidationMath() = delete;

    /// True as soon as one unit of `text` occurs in `chars`; false for an empty text.
    static bool containsOneOrMoreChars(const QString& text, const QString& chars);
    /// Bits: L * log2(P) after collapsing runs of equal units; minus infinity when no unit
    /// falls in a known class, 0 for the empty text.
    static double passwordEntropy(const QString& password);
    /// VeryWeak to VeryStrong in bands of 15 bits.
    static PasswordStrength passwordStrength(const QString& password);
};
