/*
 * Declares a cipher object that owns one OpenSSL context and reuses it for each encryption and
 * decryption, so two threads must not use the same object at once.
 */
#pragma once

#include <QByteArray>

typedef struct evp_cipher_ctx_st EVP_CIPHER_CTX;
typedef struct evp_cipher_st EVP_CIPHER;

namespace qtaux_network_impl {

/// The OpenSSL side of AesCrypt: one cipher context, re-keyed by every call.
class AesCryptImpl
{
public:
    AesCryptImpl();
    ~AesCryptImpl();
    // A copy would hold the same raw context pointer, and both destructors would free it.
    AesCryptImpl(const AesCryptImpl&) = delete;
    AesCryptImpl& operator=(const AesCryptImpl&) = delete;

    static int keyLength();
    static int blockSize();
    bool setPaddingEnabled(bool enabled);
    QByteArray encrypt(const QByteArray& data, const QByteArray& key);
    QByteArray decrypt(const QByteArray& data, const QByteArray& key);
    static QByteArray generateCryptKey();

private:
    static const EVP_CIPHER* cipher();
    static int ivLength();
    static bool generateIV(unsigned char* out);
    bool cipherData(
        const QByteArray& input, const QByteArray& key, QByteArray* output, int encrypt);
    static void printError(const char* message);

    // Null if allocation failed; the methods that need it check this first.
    EVP_CIPHER_CTX* m_ctx = nullptr;
};

} // namespace qtaux_network_impl
