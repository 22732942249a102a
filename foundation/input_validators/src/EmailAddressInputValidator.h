/*
 * Declares the validator that tests a field against an e-mail pattern instead of its length.
 */
#pragma once

#include "foundation/input_validators/src/AbstractInputValidator.h"

class EmailAddressInputValidator : public AbstractInputValidator
{
public:
    explicit EmailAddressInputValidator(QObject* parent = nullptr);

    InputValidationResult validate(const QString& text) const override;
};
