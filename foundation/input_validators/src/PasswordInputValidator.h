#pragma once

#include "foundation/input_validators/src/AbstractInputValidator.h"

/// Passwords of 1 to 128 UTF-16 units. Strict mode also asks for printable ASCII without the
/// space and answers an acceptable password with its strength as the message and colour.
class PasswordInputValidator : public AbstractInputValidator
{
public:
    enum ValidationMode : int {
        LengthOnly = 0,
        Strict = 1,
    };

    explicit PasswordInputValidator(
        PasswordInputValidator::ValidationMode mode = Strict, QObject* parent = nullptr);

    /// The result's auto-replace text is the password itself: never log the result.
    InputValidationResult validate(const QString& text) const override;
    QString requirements() const override;

private:
    PasswordInputValidator::ValidationMode m_mode;
};
