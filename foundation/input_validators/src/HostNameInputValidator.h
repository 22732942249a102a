/*
 * Declares the validator that lower-cases and filters a host name while judging it.
 */
#pragma once

#include "foundation/input_validators/src/AbstractInputValidator.h"

class HostNameInputValidator : public AbstractInputValidator
{
public:
    explicit HostNameInputValidator(QObject* parent = nullptr);

    InputValidationResult validate(const QString& text) const override;
};
