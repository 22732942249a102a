#pragma once

#include <QByteArray>

/// The length octets of one BER element in the definite forms this codec uses: the short form
/// (0 to 127) and the long forms with 1, 2 or 4 value octets. The indefinite form and long forms
/// of 3 or more than 4 octets are refused when read.
///
/// A value type. A default-constructed length and the result of a failed parse are null.
class Asn1Length
{
public:
    /// The number of value octets after the first length octet.
    enum Form {
        ShortForm = 0,
        LongForm1 = 1,
        LongForm2 = 2,
        LongForm4 = 4,
    };

    Asn1Length() = default;
    Asn1Length(const Asn1Length::Form& form, unsigned value);

    bool isNull() const { return m_isNull; }
    /// -1 in a null length.
    int form() const { return m_form; }
    /// The number of contents octets.
    unsigned value() const { return m_value; }
    /// The number of length octets: 1 for the short form, 1 + the form for the long ones, 0 for
    /// a null length.
    int encodedSize() const;

    /// Empty for a null length or an unknown form.
    QByteArray toByteArray() const;

    /// The smallest form that holds the value (there is no three-octet form).
    static Asn1Length fromValue(unsigned value);
    /// Reads the length at the start of the bytes. Null when the bytes end too early (no log) or
    /// when the long form has an unsupported octet count (logged critical).
    static Asn1Length fromByteArray(const QByteArray& data);
    /// The same, and removes the length octets from the front of *data when not null.
    static Asn1Length fromByteArray(QByteArray* data);
    /// The same on raw octets; at most size octets are read.
    static Asn1Length fromRawData(const char* data, qint64 size);

private:
    bool m_isNull = true;
    int m_form = -1;
    unsigned m_value = 0;
};
