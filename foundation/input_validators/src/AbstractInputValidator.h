#pragma once

#include "foundation/input_validators/src/InputValidationResult.h"

#include <QObject>
#include <QString>

/// Base of the input validators: holds the length bounds (in UTF-16 units) and performs the
/// length check. Validators keep no state between calls; validate() may run on any thread.
class AbstractInputValidator : public QObject
{
public:
    AbstractInputValidator(int minLength, int maxLength, QObject* parent);

    /// The length check alone.
    virtual InputValidationResult validate(const QString& text) const;
    /// "Field must be between <min> and <max> characters long" in the display language.
    virtual QString requirements() const;

    int minLength() const { return m_minLength; }
    int maxLength() const { return m_maxLength; }

    /// The colour every result of these validators carries, except a password's strength.
    static QString defaultColor();

private:
    int m_minLength;
    int m_maxLength;
};
