#pragma once

#include <QString>

/// The answer of an input validator: valid flag, the text the field should hold, a message in
/// the display language and a colour for that message.
class InputValidationResult
{
public:
    InputValidationResult() = default;
    InputValidationResult(
        bool isValid, const QString& autoreplaceText, const QString& message, const QString& color);

    bool isValid() const { return m_isValid; }
    const QString& autoreplaceText() const { return m_autoreplaceText; }
    const QString& message() const { return m_message; }
    const QString& color() const { return m_color; }

    /// Carries the input in the clear: never log it for a password.
    QString toString() const;

private:
    bool m_isValid = false;
    QString m_autoreplaceText;
    QString m_message;
    QString m_color;
};
