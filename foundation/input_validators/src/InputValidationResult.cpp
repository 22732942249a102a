/*
 * Stores the four parts of a validator's answer and can list them all as text.
 */
#include "foundation/input_validators/src/InputValidationResult.h"

#include "foundation/prime/src/ToStringHelper.h"

InputValidationResult::InputValidationResult(
    bool isValid, const QString& autoreplaceText, const QString& message, const QString& color)
    : m_isValid(isValid)
    , m_autoreplaceText(autoreplaceText)
    , m_message(message)
    , m_color(color)
{ }

QString InputValidationResult::toString() const
{
    // Q_FUNC_INFO expands to the signature of the function it stands in, so this call has to stay
    // inside a member of the class.
    ToStringHelper helper(ToStringHelper::classNameOf(Q_FUNC_INFO), QString());
    helper.append(QStringLiteral("m_isValid"), m_isValid);
    helper.append(QStringLiteral("m_autoreplaceText"), m_autoreplaceText);
    helper.append(QStringLiteral("m_message"), m_message);
    helper.append(QStringLiteral("m_color"), m_color);
    return helper.toString();
}
