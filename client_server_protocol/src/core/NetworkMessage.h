#pragma once

#include "client_server_protocol/src/core/NetworkMessageType.h"
#include "serialization/src/BoundedText.h"

#include <QByteArray>
#include <QSharedPointer>
#include <QString>

class ArgList;

namespace client_server_protocol {

class Request;
class Response;
class ResponseError;

/// Base of every message of the client-server protocol. Messages are immutable values once
/// built; they are written with toArgs() and rebuilt by each class's static fromArgs().
class NetworkMessage
{
public:
    NetworkMessage(NetworkMessageType networkMessageType, bool isNull);
    NetworkMessage(const NetworkMessage&) = default;
    NetworkMessage& operator=(const NetworkMessage&) = default;
    virtual ~NetworkMessage();

    virtual bool isRequest() const;
    virtual bool isResponse() const;
    /// Bytes of data the answer to this message may carry beyond its fixed fields, known from
    /// the message alone; 0 for the answers that stay small. The transport weighs a request by
    /// it, so that a connection reads no further ahead than the answers it can hold.
    virtual qint64 answerDataSize() const { return 0; }
    /// The body of the message (without the type, which the frame puts in front).
    virtual ArgList toArgs() const = 0;
    virtual QString toString() const = 0;
    /// The text form for log lines and answers that show a peer's message: toString() itself
    /// when it is no longer than maxLength, else its beginning cut with BoundedText::CutMark,
    /// whatever the size of the body. The form is rendered under a ToStringHelper::RenderBound,
    /// so that what lies past the bound is not made only to be cut.
    QString toStringBounded(qsizetype maxLength = BoundedText::DefaultMaxLength) const;

    NetworkMessageType type() const { return m_networkMessageType; }
    bool isNull() const { return m_isNull; }

    /// The message frame: [compression mark] type body. The body is compressed only when
    /// compression is allowed, the type is worth it and the body exceeds 256 bytes.
    QByteArray toByteArray(bool isCompressionAllowed) const;

    /// The type of a message frame, read from its first two or four bytes; Unknown (after a
    /// critical log) when the frame is too short.
    static NetworkMessageType type(const QByteArray& serializedNetworkMessage);

    /// The first 16 bytes of the SHA-1 digest of a user session id: how messages name a session.
    static QByteArray userSessionIdHash(const QByteArray& userSessionId);

    // The message factory (decoding, cloning and error responses) is built in its own library,
    // client_server_protocol_factory, which has to be linked by whoever calls these.

    /// Decodes one message frame; the caller owns the result. Null when the frame does not decode.
    static NetworkMessage* createFromByteArray(const QByteArray& serializedNetworkMessage);
    /// The same, taking over the frame: its bytes become the body without another reference to
    /// their storage being taken and dropped again.
    static NetworkMessage* createFromByteArray(QByteArray&& serializedNetworkMessage);
    /// The same with a compressed body allowed to inflate to maxUncompressedArgsDataSize at most
    /// (NetworkMessageFrame::read): a connection without a session passes the bound of its own
    /// frames, so that a small frame cannot make it inflate megabytes it will only refuse.
    static NetworkMessage* createFromByteArray(
        QByteArray&& serializedNetworkMessage, qint64 maxUncompressedArgsDataSize);
    /// A heap copy of the concrete message, owned by the caller; null for a type without a class.
    NetworkMessage* clone() const;
    /// The response that answers the request with nothing but its id and the error; null for a
    /// request type that has no such response.
    static QSharedPointer<Response> createErrorResponse(
        const Request& request, const ResponseError& error);

private:
    NetworkMessageType m_networkMessageType;
    bool m_isNull;
};

} // namespace client_server_protocol
