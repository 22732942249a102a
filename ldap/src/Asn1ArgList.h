#pragma once

#include "ldap/src/Asn1Length.h"
#include "ldap/src/Asn1Tag.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QtGlobal>

/// A flat list of BER elements: the complete encodings of the top-level elements back to back,
/// with the offset at which each one starts. Constructed elements are single elements of their
/// list; their contents become a list of their own only when a reader asks for them, so a
/// malformed nested element is found by that read.
///
/// A value type; copies share their data until one side changes. Appends cannot fail (an append
/// whose identifier cannot be written leaves the list unchanged). Reads are const, return false
/// and leave *out untouched when the index is out of range, the identifier is not the expected
/// one or the element does not decode; they log nothing.
class Asn1ArgList
{
public:
    Asn1ArgList() = default;

    void appendNull();
    void appendBool(bool value);
    void appendInteger(int value);
    void appendEnumerated(int value);
    void appendOctetString(const QByteArray& value);
    /// UTF-8.
    void appendOctetString(const QString& value);
    void appendSequence(const Asn1ArgList& list);
    void appendSet(const Asn1ArgList& list);
    /// A context-specific primitive element number n holding the text in UTF-8.
    void appendSimpleChoice(int n, const QString& value);
    /// A context-specific primitive element number n holding the value as an INTEGER's contents.
    void appendSimpleChoice(int n, int value);
    /// A context-specific constructed element number n holding the other list's data.
    void appendSequenceChoice(int n, const Asn1ArgList& list);
    /// One element with the given identifier and contents, for the identifiers the typed appends
    /// do not cover.
    void appendElement(const Asn1Tag& tag, const QByteArray& contents);

    bool getBool(qint64 index, bool* out) const;
    bool getInteger(qint64 index, int* out) const;
    bool getEnumerated(qint64 index, int* out) const;
    /// UTF-8.
    bool getOctetString(qint64 index, QString* out) const;
    bool getOctetString(qint64 index, QByteArray* out) const;
    bool getSimpleChoice(qint64 index, int n, int* out) const;
    bool getSimpleChoice(qint64 index, int n, QString* out) const;
    bool getSequence(qint64 index, Asn1ArgList* out) const;
    bool getSet(qint64 index, Asn1ArgList* out) const;
    bool getSequenceChoice(qint64 index, int n, Asn1ArgList* out) const;
    /// The element whatever its identifier: with raw true its whole encoding, otherwise its
    /// contents.
    bool getByteArray(qint64 index, bool raw, QByteArray* out) const;

    /// The number of top-level elements.
    qint64 size() const { return m_offsets.size(); }
    bool isEmpty() const { return m_offsets.isEmpty(); }
    /// The encodings of the top-level elements back to back, without a wrapper.
    QByteArray toByteArray() const { return m_data; }
    void clear();

    /// Decodes INTEGER contents: 1, 2 or 4 octets of big-endian two's complement, sign-extended.
    /// Any other length (3 included, although appendInteger writes 32768 that way) gives false
    /// and leaves *out untouched.
    static bool parseInteger(const char* contents, const Asn1Length& length, int* out);
    /// Splits the bytes into their top-level elements; every element must be complete and the
    /// last one must end at the end of the bytes. On failure *out is left as it was.
    static bool fromByteArray(const QByteArray& data, Asn1ArgList* out);

private:
    void append(const Asn1Tag& tag, const QByteArray& contents);
    /// The contents of the element at index if its identifier is the tag.
    bool contentsOf(qint64 index, const Asn1Tag& tag, QByteArray* out) const;
    bool integerOf(qint64 index, const Asn1Tag& tag, int* out) const;
    bool listOf(qint64 index, const Asn1Tag& tag, Asn1ArgList* out) const;

    QByteArray m_data;
    QList<qint64> m_offsets;
};
