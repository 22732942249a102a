#pragma once

#include <QByteArray>
#include <QtGlobal>

namespace ldap_impl {

class LDAPMessage;

/// One LDAPMessage envelope as it travels: the contents of the outer SEQUENCE. Cuts envelopes out
/// of the receive buffer one at a time and writes them for sending.
///
/// A value type; a frame that could not be cut is null.
class LDAPFrame
{
public:
    /// The largest envelope (identifier, length and contents) that is accepted. A bigger one can
    /// never be cut: the connection that announces it has to be closed as an error.
    static constexpr qint64 MaxEnvelopeSize = 16 * 1024 * 1024;
    /// A buffer of more octets than this without any SEQUENCE identifier is noise and is emptied.
    static constexpr qint64 MaxNoiseSize = 1024;

    enum class CutResult {
        /// One frame was cut and its octets (with any noise before it) removed from the buffer.
        Cut,
        /// No complete envelope yet; the buffer holds at most its first incomplete envelope (and
        /// what follows it) and waits for more octets.
        Incomplete,
        /// The first envelope announces more than the largest size accepted.
        TooLarge,
        /// The octets after the SEQUENCE identifier are not a length this codec reads, so no
        /// frame can ever be cut from this buffer.
        Malformed,
    };

    LDAPFrame() = default;
    explicit LDAPFrame(const QByteArray& contents);

    bool isNull() const { return m_isNull; }
    const QByteArray& contents() const { return m_contents; }

    /// The frame of the message's envelope; null for nullptr or a null message.
    static LDAPFrame fromMessage(const LDAPMessage* message);
    /// The octet 30, the length of the contents and the contents; empty for a null frame.
    QByteArray toByteArray() const;

    /// Cuts the first envelope out of the receive buffer as soon as it is complete, whatever
    /// follows it, and removes what it consumes from the buffer. Octets before the first SEQUENCE
    /// identifier are dropped. The work is bounded by the first envelope's size, not by the
    /// buffer's. *frame is set only for Cut.
    static CutResult cut(
        QByteArray* buffer, LDAPFrame* frame, qint64 maxEnvelopeSize = MaxEnvelopeSize);
    /// cut() reduced to its frame: null unless one was cut.
    static LDAPFrame fromByteArray(QByteArray* buffer);

private:
    bool m_isNull = true;
    QByteArray m_contents;
};

} // namespace ldap_impl
