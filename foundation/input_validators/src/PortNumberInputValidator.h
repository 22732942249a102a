/*
 * Accepts text of one to five digits that reads as a decimal number from 1 to 65535.
 */
#pragma once

#include "foundation/input_validators/src/AbstractInputValidator.h"

class PortNumberInputValidator : public AbstractInputValidator
{
public:
    explicit PortNumberInputValidator(QObject* parent = nullptr);

    InputValidationResult validate(const QString& text) const override;

    /// True for 1 to 65535.
    static bool isValid(int port);
};
