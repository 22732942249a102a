#pragma once

#include <QMetaType>
#include <QString>

namespace email_kit_impl {

/// One line of a server reply: its code, whether it ends the reply, the first word and the rest.
class SmtpLine
{
public:
    SmtpLine() = default;
    SmtpLine(bool isLast, int code, const QString& keyword, const QString& text)
        : m_isValid(true)
        , m_isLast(isLast)
        , m_code(code)
        , m_keyword(keyword)
        , m_text(text)
    { }

    bool isValid() const { return m_isValid; }
    bool isLast() const { return m_isLast; }
    int code() const { return m_code; }
    QString keyword() const { return m_keyword; }
    QString text() const { return m_text; }

private:
    bool m_isValid = false;
    bool m_isLast = false;
    int m_code = 0;
    QString m_keyword;
    QString m_text;
};

} // namespace email_kit_impl

Q_DECLARE_METATYPE(email_kit_impl::SmtpLine)
