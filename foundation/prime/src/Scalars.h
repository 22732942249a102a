#pragma once

#include <QString>
#include <QtGlobal>

/// Strict conversion of a text to a number of a given width: true and `*out` set when the
/// whole text converts and fits, false with `*out` untouched otherwise. Reports nothing.
class Scalars
{
public:
    Scalars() = delete;

    static bool fromString(const QString& text, qint8* out, int base);
    static bool fromString(const QString& text, quint8* out, int base);
    static bool fromString(const QString& text, qint16* out, int base);
    static bool fromString(const QString& text, quint16* out, int base);
    static bool fromString(const QString& text, int* out, int base);
    static bool fromString(const QString& text, uint* out, int base);
    static bool fromString(const QString& text, qint64* out, int base);
    static bool fromString(const QString& text, quint64* out, int base);
    static bool fromString(const QString& text, float* out);
    static bool fromString(const QString& text, double* out);
};
