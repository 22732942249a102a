#pragma once

#include <QByteArray>
#include <QString>

namespace qtaux_network_impl {

/// The certificate files built into the program: a root-store bundle and the chains of two
/// outside services, in that order. One instance per process, made on first use.
class Resources
{
public:
    static const Resources& global();
    /// Leaves `out` empty, with a critical log line, when the resource cannot be read.
    static bool load(const QString& fileName, QByteArray* out);

    const QByteArray& rootStoreCertificates() const { return m_rootStoreCertificates; }
    const QByteArray& firstServiceChain() const { return m_firstServiceChain; }
    const QByteArray& secondServiceChain() const { return m_secondServiceChain; }

private:
    Resources();

    QByteArray m_rootStoreCertificates;
    QByteArray m_firstServiceChain;
    QByteArray m_secondServiceChain;
};

} // namespace qtaux_network_impl
