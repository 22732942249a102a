#pragma once

#include "foundation/input_validators/src/UserNameInputValidator.h"

class Engine;

/// The server's user-name rules: the base rules, and no existing user may have the name.
class OrlimoUserNameInputValidator : public UserNameInputValidator
{
public:
    OrlimoUserNameInputValidator(Engine* engine, QObject* parent);

    InputValidationResult validate(const QString& userName) const override;

private:
    Engine* m_engine;
};
