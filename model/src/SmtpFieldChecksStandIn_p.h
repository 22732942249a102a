#pragma once

// Stands in for the input validators of foundation/input_validators until that kit is part of
// the tree: the same acceptance rules for the five fields that decide whether the SMTP settings
// can be used for mailing, under the validators' own class names (in a namespace of their own,
// so they never meet the real classes), so the caller builds unchanged against the real kit.
// Messages, auto-replace texts and strength ratings are left out: the SMTP check reads only the
// verdict.

#include <QRegularExpression>
#include <QString>

class QObject;

namespace smtp_field_checks {

class InputValidationResult
{
public:
    explicit InputValidationResult(bool isValid)
        : m_isValid(isValid)
    { }
    bool isValid() const { return m_isValid; }

private:
    bool m_isValid;
};

inline bool hasLength(const QString& text, int minimum, int maximum)
{
    return text.size() >= minimum && text.size() <= maximum;
}

class HostNameInputValidator
{
public:
    InputValidationResult validate(const QString& text) const
    {
        if (!hasLength(text, 1, 253) || text.startsWith(QLatin1Char('.'))
            || text.endsWith(QLatin1Char('.')) || text.contains(QLatin1String("..")))
            return InputValidationResult(false);
        for (const QChar ch : text) {
            if (!ch.isLetterOrNumber() && ch != QLatin1Char('-') && ch != QLatin1Char('.'))
                return InputValidationResult(false);
        }
        return InputValidationResult(true);
    }
};

class PortNumberInputValidator
{
public:
    InputValidationResult validate(const QString& text) const
    {
        if (!hasLength(text, 1, 5))
            return InputValidationResult(false);
        for (const QChar ch : text) {
            if (ch < QLatin1Char('0') || ch > QLatin1Char('9'))
                return InputValidationResult(false);
        }
        const int port = text.toInt();
        return InputValidationResult(port >= 1 && port <= 65535);
    }
};

class UserNameInputValidator
{
public:
    InputValidationResult validate(const QString& text) const
    {
        if (!hasLength(text, 1, 128))
            return InputValidationResult(false);
        for (const QChar ch : text) {
            if (ch.unicode() < 33 || ch.unicode() > 126)
                return InputValidationResult(false);
        }
        return InputValidationResult(true);
    }
};

class PasswordInputValidator
{
public:
    enum ValidationMode {
        LengthOnly = 0,
        Strict = 1,
    };

    explicit PasswordInputValidator(ValidationMode mode)
        : m_mode(mode)
    { }

    InputValidationResult validate(const QString& text) const
    {
        if (!hasLength(text, 1, 128))
            return InputValidationResult(false);
        if (m_mode == LengthOnly)
            return InputValidationResult(true);
        for (const QChar ch : text) {
            if (ch.unicode() < 33 || ch.unicode() > 126)
                return InputValidationResult(false);
        }
        return InputValidationResult(true);
    }

private:
    ValidationMode m_mode;
};

class EmailAddressInputValidator
{
public:
    InputValidationResult validate(const QString& text) const
    {
        static const QRegularExpression pattern(
            QStringLiteral("^[0-9A-Za-z_+-]+(\\.[0-9A-Za-z_+-]+)*@([0-9A-Za-z]+(-+[0-9A-Za-z]+)*\\."
                           ")+[A-Za-z]{2,}$"));
        return InputValidationResult(hasLength(text, 1, 253) && pattern.match(text).hasMatch());
    }
};

} // namespace smtp_field_checks
