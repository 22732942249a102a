/*
 * Maps protocol result numbers to codes and codes to readable names. The codeNames table drives
 * both directions: a number is accepted only if find() meets it there, and name() takes its text
 * from the same row. A new code therefore needs a row here before it can be parsed, named or
 * listed by all().
 */
#include "ldap/src/LdapResultCode.h"

#include <QDebug>

#include <array>

namespace {

// The name must be a string literal or other static text, since the row holds only the pointer,
// and must stay within Latin-1 because name() decodes it that way.
struct CodeName
{
    LdapResultCode::Value value;
    const char* name;
};

// The array size must match the number of rows. Too many rows do not compile, but too few leave
// trailing entries with value 0 and a null name, which all() would then list as codes.
constexpr std::array<CodeName, 39> codeNames = { {
    { LdapResultCode::Success, "Success" },
    { LdapResultCode::OperationsError, "OperationsError" },
    { LdapResultCode::ProtocolError, "ProtocolError" },
    { LdapResultCode::TimeLimitExceeded, "TimeLimitExceeded" },
    { LdapResultCode::SizeLimitExceeded, "SizeLimitExceeded" },
    { LdapResultCode::CompareFalse, "CompareFalse" },
    { LdapResultCode::CompareTrue, "CompareTrue" },
    { LdapResultCode::AuthMethodNotSupported, "AuthMethodNotSupported" },
    { LdapResultCode::StrongerAuthRequired, "StrongerAuthRequired" },
    { LdapResultCode::Referral, "Referral" },
    { LdapResultCode::AdminLimitExceeded, "AdminLimitExceeded" },
    { LdapResultCode::UnavailableCriticalExtension, "UnavailableCriticalExtension" },
    { LdapResultCode::ConfidentialityRequired, "ConfidentialityRequired" },
    { LdapResultCode::SaslBindInProgress, "SaslBindInProgress" },
    { LdapResultCode::NoSuchAttribute, "NoSuchAttribute" },
    { LdapResultCode::UndefinedAttributeType, "UndefinedAttributeType" },
    { LdapResultCode::InappropriateMatching, "InappropriateMatching" },
    { LdapResultCode::ConstraintViolation, "ConstraintViolation" },
    { LdapResultCode::AttributeOrValueExists, "AttributeOrValueExists" },
    { LdapResultCode::InvalidAttributeSyntax, "InvalidAttributeSyntax" },
    { LdapResultCode::NoSuchObject, "NoSuchObject" },
    { LdapResultCode::AliasProblem, "AliasProblem" },
    { LdapResultCode::InvalidDNSyntax, "InvalidDNSyntax" },
    { LdapResultCode::AliasDereferencingProblem, "AliasDereferencingProblem" },
    { LdapResultCode::InappropriateAuthentication, "InappropriateAuthentication" },
    { LdapResultCode::InvalidCredentials, "InvalidCredentials" },
    { LdapResultCode::InsufficientAccessRights, "InsufficientAccessRights" },
    { LdapResultCode::Busy, "Busy" },
    { LdapResultCode::Unavailable, "Unavailable" },
    { LdapResultCode::UnwillingToPerform, "UnwillingToPerform" },
    { LdapResultCode::LoopDetect, "LoopDetect" },
    { LdapResultCode::NamingViolation, "NamingViolation" },
    { LdapResultCode::ObjectClassViolation, "ObjectClassViolation" },
    { LdapResultCode::NotAllowedOnNonLeaf, "NotAllowedOnNonLeaf" },
    { LdapResultCode::NotAllowedOnRDN, "NotAllowedOnRDN" },
    { LdapResultCode::EntryAlreadyExists, "EntryAlreadyExists" },
    { LdapResultCode::ObjectClassModsProhibited, "ObjectClassModsProhibited" },
    { LdapResultCode::AffectsMultipleDSAs, "AffectsMultipleDSAs" },
    { LdapResultCode::Other, "Other" },
} };

// Compares values instead of indexing, so rows may stand in any order and the numbers may have
// gaps. The returned pointer refers to the static table and stays valid; null means the number has
// no row.
const CodeName* find(int value)
{
    for (const CodeName& entry : codeNames) {
        if (int(entry.value) == value) {
            return &entry;
        }
    }
    return nullptr;
}

} // namespace

QList<LdapResultCode> LdapResultCode::all()
{
    QList<LdapResultCode> codes;
    codes.reserve(qsizetype(codeNames.size()));
    for (const CodeName& entry : codeNames) {
        codes.append(LdapResultCode(entry.value));
    }
    return codes;
}

LdapResultCode LdapResultCode::fromInt(int value)
{
    // Starting from Other supplies the fallback: the overload below writes only on a match, so its
    // return value can be ignored. An unlisted number is logged and comes back as Other, which the
    // caller cannot tell from a real Other.
    LdapResultCode code(Other);
    fromInt(value, &code);
    return code;
}

bool LdapResultCode::fromInt(int value, LdapResultCode* out)
{
    const CodeName* entry = find(value);
    // *out is left untouched on this path, which the overload above relies on.
    if (entry == nullptr) {
        qCritical() << "Unexpected value:" << value;
        return false;
    }
    *out = LdapResultCode(entry->value);
    return true;
}

QString LdapResultCode::name() const
{
    const CodeName* entry = find(int(m_value));
    if (entry == nullptr) {
        qCritical() << "Unexpected m_value:" << int(m_value);
        // A value without a row still yields usable text, its decimal number, so displayName()
        // would show an unlisted 200 as "200 (200)".
        return QString::number(int(m_value));
    }
    return QString::fromLatin1(entry->name);
}

QString LdapResultCode::displayName() const
{
    // CompareTrue, for example, becomes "CompareTrue (6)".
    return name() + QStringLiteral(" (") + QString::number(int(m_value)) + QLatin1Char(')');
}
