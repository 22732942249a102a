#pragma once

#include <QByteArray>

/// The identifier octets of one BER element, as far as LDAPv3 needs them: the four classes, both
/// forms and tag numbers 0 to 127 (one identifier octet up to 30, two from 31 on).
///
/// A value type. A default-constructed tag and the result of a failed parse are null; a null tag
/// has class and form -1 and so never equals a real tag.
class Asn1Tag
{
public:
    enum Class {
        Universal = 0,
        Application = 1,
        ContextSpecific = 2,
        Private = 3,
    };

    enum Form {
        Primitive = 0,
        Constructed = 1,
    };

    /// The highest tag number that can be written and read.
    static constexpr unsigned MaxNumber = 127;

    Asn1Tag() = default;
    Asn1Tag(const Asn1Tag::Class& tagClass, const Asn1Tag::Form& form, unsigned number);

    bool isNull() const { return m_isNull; }
    /// -1 in a null tag.
    int tagClass() const { return m_class; }
    /// -1 in a null tag.
    int form() const { return m_form; }
    unsigned number() const { return m_number; }

    /// One octet for numbers up to 30, two for 31 to 127; empty for a null tag or a higher number,
    /// which this codec cannot write.
    QByteArray toByteArray() const;

    /// Reads the identifier at the start of the bytes without consuming them; a null tag when
    /// there is none that this codec reads.
    static Asn1Tag fromByteArray(const QByteArray& data);
    /// The same, and removes the identifier's octets from the front of *data when the result is
    /// not null; a null result leaves *data unchanged.
    static Asn1Tag fromByteArray(QByteArray* data);

    static Asn1Tag::Class getRawClass(char firstOctet);
    static Asn1Tag::Form getRawForm(char firstOctet);
    /// The tag number of the identifier at data (at most size octets are read). *ok tells whether
    /// the number could be read, since 0 is a valid number; the result is 0 when it could not.
    static unsigned getRawNumber(const char* data, int size, bool* ok);

    /// The number of identifier octets, 0 for a tag that cannot be written.
    int encodedSize() const;

    friend bool operator==(const Asn1Tag& a, const Asn1Tag& b)
    {
        return a.m_class == b.m_class && a.m_form == b.m_form && a.m_number == b.m_number;
    }
    friend bool operator!=(const Asn1Tag& a, const Asn1Tag& b) { return !(a == b); }

private:
    bool m_isNull = true;
    int m_class = -1;
    int m_form = -1;
    unsigned m_number = 0;
};
