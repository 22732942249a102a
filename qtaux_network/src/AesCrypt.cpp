#include "qtaux_network/src/AesCrypt.h"

#include "qtaux_network/src/impl/AesCryptImpl.h"

AesCrypt::AesCrypt()
    : m_impl(new qtaux_network_impl::AesCryptImpl())
{ }

AesCrypt::~AesCrypt() { delete m_impl; }

int AesCrypt::keyLength() const { return m_impl->keyLength(); }

int AesCrypt::blockSize() const { return m_impl->blockSize(); }

bool AesCrypt::setPaddingEnabled(bool enabled) { return m_impl->setPaddingEnabled(enabled); }

QByteArray AesCrypt::encrypt(const QByteArray& data, const QByteArray& key)
{
    return m_impl->encrypt(data, key);
}

QByteArray AesCrypt::decrypt(const QByteArray& data, const QByteArray& key)
{
    return m_impl->decrypt(data, key);
}

QByteArray AesCrypt::generateCryptKey()
{
    return qtaux_network_impl::AesCryptImpl::generateCryptKey();
}
