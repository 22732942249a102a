/*
 * Accepts 1 to 128 visible ASCII characters without spaces, and returns the name in lower case.
 */
#pragma once

#include "foundation/input_validators/src/AbstractInputValidator.h"

class UserNameInputValidator : public AbstractInputValidator
{
public:
    explicit UserNameInputValidator(QObject* parent = nullptr);

    InputValidationResult validate(const QString& text) const override;

    QString requirements() const override;
};
