#pragma once

#include "ldap/src/Asn1ArgList.h"
#include "ldap/src/Asn1Tag.h"

#include <QByteArray>

namespace ldap_impl {

/// One LDAPMessage envelope: the messageID and the protocolOp, without controls. The abstract
/// base of the operation classes, which give the protocolOp's identifier (toAsn1Tag) and contents
/// (toAsn1Args); this class writes the envelope around them and dispatches a received envelope to
/// the decoder of its operation.
///
class LDAPMessage
{
public:
    /// The APPLICATION tag number of the operation.
    enum Type : int {
        Unknown = -1,
        BindRequest = 0,
        BindResponse = 1,
        UnbindRequest = 2,
        SearchRequest = 3,
        SearchResultEntry = 4,
        SearchResultDone = 5,
        ModifyRequest = 6,
        ModifyResponse = 7,
        AddRequest = 8,
        AddResponse = 9,
        DeleteRequest = 10,
        DeleteResponse = 11,
        ModifyDNRequest = 12,
        ModifyDNResponse = 13,
        CompareRequest = 14,
        CompareResponse = 15,
    };
    static constexpr int TypeCount = 16;

    /// A null message: type Unknown, messageID -1.
    LDAPMessage() = default;
    LDAPMessage(LDAPMessage::Type type, int messageId);
    virtual ~LDAPMessage();

    /// The envelope's contents: the messageID INTEGER and the protocolOp (identifier of
    /// toAsn1Tag(), length, toAsn1Args()). Empty for a null message.
    virtual QByteArray toByteArray() const;
    /// Application, Constructed, type; the two primitive operations override it.
    virtual Asn1Tag toAsn1Tag() const;
    /// The protocolOp's contents.
    virtual Asn1ArgList toAsn1Args() const = 0;

    bool isNull() const { return m_isNull; }
    Type type() const { return m_type; }
    int messageId() const { return m_messageId; }

    /// The type of an APPLICATION identifier numbered 0 to 15; Unknown for anything else. The form
    /// is not examined.
    static Type fromAsn1Tag(const Asn1Tag& tag);

    /// Decodes a frame's contents into a new object of the operation's class, owned by the caller;
    /// nullptr when the envelope is malformed (silently) or its operation has no decoder (logged
    /// critical "Unhandled LDAPMessage: " with the protocolOp's octets). Controls are ignored.
    static LDAPMessage* createFromByteArray(const QByteArray& contents);

protected:
    /// The envelope's contents around the given protocolOp contents, with this message's
    /// messageID and toAsn1Tag(); for operations whose protocolOp is not a list of elements.
    QByteArray envelopeContents(const QByteArray& protocolOpContents) const;

private:
    bool m_isNull = true;
    Type m_type = Unknown;
    int m_messageId = -1;
};

} // namespace ldap_impl
