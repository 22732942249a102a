#pragma once

#include <QString>

/// A password strength level, from Unacceptable (0) to VeryStrong (5).
class PasswordStrength
{
public:
    enum Value : int {
        Unacceptable = 0,
        VeryWeak = 1,
        Weak = 2,
        Reasonable = 3,
        Strong = 4,
        VeryStrong = 5,
    };

    PasswordStrength(PasswordStrength::Value value);

    /// Unacceptable, with a critical message, for a number outside 0 to 5.
    static PasswordStrength fromInt(int value);

    PasswordStrength::Value value() const { return m_value; }
    /// The identifier; the number in decimal (logged) when it is outside the levels.
    QString name() const;
    /// The level in the display language; name() when it is outside the levels.
    QString displayName() const;
    /// "#rrggbb" from red to green; empty outside the levels.
    QString colorName() const;

private:
    PasswordStrength::Value m_value;
};
