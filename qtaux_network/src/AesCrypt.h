#pragma once

#include <QByteArray>

namespace qtaux_network_impl {
class AesCryptImpl;
}

/// AES-256 in counter mode with a fresh random IV per encryption, carried in the 16 bytes in
/// front of the ciphertext. There is no authentication tag: altered input decrypts to altered
/// plaintext. Every failure gives an empty array and one critical log line. One object must not
/// be used by two threads at once; generateCryptKey() may be called from any thread.
class AesCrypt
{
public:
    AesCrypt();
    ~AesCrypt();
    AesCrypt(const AesCrypt&) = delete;
    AesCrypt& operator=(const AesCrypt&) = delete;

    int keyLength() const;
    int blockSize() const;
    /// Kept by the object for every later call; in counter mode it does not change the output.
    bool setPaddingEnabled(bool enabled);

    /// The IV followed by the ciphertext: always 16 bytes longer than `data`; needs a 32-byte key.
    QByteArray encrypt(const QByteArray& data, const QByteArray& key);
    /// The plaintext of an encrypt() result; input of exactly 16 bytes gives an empty array.
    QByteArray decrypt(const QByteArray& data, const QByteArray& key);

    /// 32 bytes from the TLS library's random generator; empty on failure.
    static QByteArray generateCryptKey();

private:
    qtaux_network_impl::AesCryptImpl* m_impl;
};
