#pragma once

#include <QList>
#include <QString>
#include <QtGlobal>

/// The resultCode of an LDAP response: exactly the codes that LDAPv3 assigns.
class LdapResultCode
{
public:
    enum Value : quint8 {
        Success = 0,
        OperationsError = 1,
        ProtocolError = 2,
        TimeLimitExceeded = 3,
        SizeLimitExceeded = 4,
        CompareFalse = 5,
        CompareTrue = 6,
        AuthMethodNotSupported = 7,
        StrongerAuthRequired = 8,
        Referral = 10,
        AdminLimitExceeded = 11,
        UnavailableCriticalExtension = 12,
        ConfidentialityRequired = 13,
        SaslBindInProgress = 14,
        NoSuchAttribute = 16,
        UndefinedAttributeType = 17,
        InappropriateMatching = 18,
        ConstraintViolation = 19,
        AttributeOrValueExists = 20,
        InvalidAttributeSyntax = 21,
        NoSuchObject = 32,
        AliasProblem = 33,
        InvalidDNSyntax = 34,
        AliasDereferencingProblem = 36,
        InappropriateAuthentication = 48,
        InvalidCredentials = 49,
        InsufficientAccessRights = 50,
        Busy = 51,
        Unavailable = 52,
        UnwillingToPerform = 53,
        LoopDetect = 54,
        NamingViolation = 64,
        ObjectClassViolation = 65,
        NotAllowedOnNonLeaf = 66,
        NotAllowedOnRDN = 67,
        EntryAlreadyExists = 68,
        ObjectClassModsProhibited = 69,
        AffectsMultipleDSAs = 71,
        Other = 80,
    };

    /// Other.
    LdapResultCode() = default;
    LdapResultCode(LdapResultCode::Value value)
        : m_value(value)
    { }

    Value value() const { return m_value; }

    /// The assigned codes in ascending order.
    static QList<LdapResultCode> all();
    /// The code of that number; an unassigned number logs critical and gives Other.
    static LdapResultCode fromInt(int value);
    /// True and *out set for an assigned number; otherwise logs critical, returns false and
    /// leaves *out unchanged.
    static bool fromInt(int value, LdapResultCode* out);

    /// The enumerator's name ("InvalidCredentials"); the number in digits, logged critical, for a
    /// value made from an unassigned raw number.
    QString name() const;
    /// The name and the number: "InvalidCredentials (49)".
    QString displayName() const;

    friend bool operator==(const LdapResultCode& a, const LdapResultCode& b)
    {
        return a.m_value == b.m_value;
    }
    friend bool operator!=(const LdapResultCode& a, const LdapResultCode& b)
    {
        return a.m_value != b.m_value;
    }

private:
    Value m_value = Other;
};
