/*
 * Adds to the base user-name rules a look-up that refuses names already in use.
 */
#include "permissions/src/OrlimoUserNameInputValidator.h"

#include "engine/src/Engine.h"
#include "engine/src/UserEngine.h"
#include "model/users_rooms/src/User.h"

// The engine is kept as a plain pointer and not deleted here, so it must outlive the validator.
OrlimoUserNameInputValidator::OrlimoUserNameInputValidator(Engine* engine, QObject* parent)
    : UserNameInputValidator(parent)
    , m_engine(engine)
{ }

InputValidationResult OrlimoUserNameInputValidator::validate(const QString& userName) const
{
    const InputValidationResult result = UserNameInputValidator::validate(userName);
    // A failed base check keeps its own message and spares the look-up.
    if (!result.isValid())
        return result;
    // The engine decides whether letter case matters, so the text is passed as it came.
    if (m_engine->userEngine()->findUserByUserName(userName).isNull())
        return result;
    return InputValidationResult(false, userName,
        QStringLiteral("The \"") + userName + QStringLiteral("\" username is already taken"),
        QStringLiteral("#ff0000"));
}
