#pragma once

#include <QByteArray>
#include <QString>

/// Random bytes, passwords and decisions. Bytes and passwords become session ids, tokens and
/// codes, so they come from the operating system's cryptographic generator. Thread-safe.
class RandomUtil
{
public:
    RandomUtil() = delete;

    /// n random bytes; empty when n is 0 or negative.
    static QByteArray randomByteArray(int n);
    /// n characters of a-z, A-Z and 2-9 without the look-alikes 1 I l L O 0, never starting
    /// with a digit; empty when n is 0 or negative.
    static QString randomPassword(int n);
    /// True with the given probability (clamped to [0, 1], NaN counting as 0).
    static bool randomDecision(double probability);
};
