#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>

namespace email_kit_impl {

/// Text forms of mail headers.
class Utils
{
public:
    /// One RFC 2047 encoded word of the UTF-8 text, never split: "=?UTF-8?B?...?=".
    static QString toBase64EscapedString(const QString& text);
    static QByteArray toBase64EscapedText(const QString& text);
    /// The RFC 5322 date-time of the time in its own zone, e.g. "Mon, 14 Dec 2026 09:05:07 +0100".
    static QString toMailDateFormatString(const QDateTime& time);
    static QByteArray toMailDateFormat(const QDateTime& time);
    /// The bytes in base64, cut into lines of at most 76 characters, each ended by CR LF.
    static QByteArray toWrappedBase64(const QByteArray& bytes);
};

} // namespace email_kit_impl
