/*
 * Encrypts and decrypts byte arrays with AES-256 in counter mode through OpenSSL's EVP interface.
 * Both directions run through one routine that sets the key and IV on a shared context, processes
 * the data and trims the result. Encryption puts a fresh random IV in front of its output, and
 * decryption takes the IV from the front of its input, so the caller stores only the key. Failures
 * are logged and reach the caller as an empty array.
 */
#include "qtaux_network/src/impl/AesCryptImpl.h"

#include "qtaux_network/src/OpenSslUtil.h"

#include <QtGlobal>

#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

namespace qtaux_network_impl {

AesCryptImpl::AesCryptImpl()
{
    OpenSslUtil::loadDefaultProvider();
    m_ctx = EVP_CIPHER_CTX_new();
    if (!m_ctx) {
        printError("Failed to create cipher context.");
        return;
    }
    if (EVP_CipherInit_ex(m_ctx, cipher(), nullptr, nullptr, nullptr, 0) != 1)
        printError("Failed to init cipher context.");
}

// Freeing a null context does nothing, so this also holds after a failed allocation.
AesCryptImpl::~AesCryptImpl() { EVP_CIPHER_CTX_free(m_ctx); }

const EVP_CIPHER* AesCryptImpl::cipher() { return EVP_aes_256_ctr(); }

int AesCryptImpl::keyLength() { return EVP_CIPHER_get_key_length(cipher()); }

// OpenSSL reports 1 here, not the 16-byte AES block, because counter mode works as a stream
// cipher.
int AesCryptImpl::blockSize() { return EVP_CIPHER_get_block_size(cipher()); }

int AesCryptImpl::ivLength() { return EVP_CIPHER_get_iv_length(cipher()); }

bool AesCryptImpl::setPaddingEnabled(bool enabled)
{
    if (!m_ctx) {
        qCritical() << "m_ctx == nullptr";
        return false;
    }
    if (EVP_CIPHER_CTX_set_padding(m_ctx, enabled ? 1 : 0) != 1) {
        printError("Failed to set padding mode.");
        return false;
    }
    return true;
}

QByteArray AesCryptImpl::encrypt(const QByteArray& data, const QByteArray& key)
{
    QByteArray output;
    cipherData(data, key, &output, 1);
    return output;
}

// An empty result can mean a failure or an input that held nothing but its IV.
QByteArray AesCryptImpl::decrypt(const QByteArray& data, const QByteArray& key)
{
    QByteArray output;
    cipherData(data, key, &output, 0);
    return output;
}

QByteArray AesCryptImpl::generateCryptKey()
{
    QByteArray key(keyLength(), Qt::Uninitialized);
    if (RAND_bytes(reinterpret_cast<unsigned char*>(key.data()), int(key.size())) != 1) {
        printError("Failed to generate crypt key.");
        return QByteArray();
    }
    return key;
}

bool AesCryptImpl::generateIV(unsigned char* out) { return RAND_bytes(out, ivLength()) == 1; }

bool AesCryptImpl::cipherData(
    const QByteArray& input, const QByteArray& key, QByteArray* output, int encrypt)
{
    // Cleared first, so that every early return below leaves the caller an empty result.
    output->clear();
    if (!m_ctx) {
        qCritical() << "m_ctx == nullptr";
        return false;
    }
    // OpenSSL takes the key as a bare pointer and reads 32 bytes from it, so a shorter array would
    // be read past its end.
    if (key.size() != keyLength()) {
        qCritical() << "Invalid crypt key size.";
        return false;
    }
    const int ivSize = ivLength();
    if (input.isEmpty() || (!encrypt && input.size() < ivSize)) {
        qCritical() << "Insufficient input data";
        return false;
    }
    // Room for the IV in front and for one final block, so the update and final steps can never
    // write past the end.
    QByteArray buffer(input.size() + ivSize + 32, Qt::Uninitialized);
    auto* out = reinterpret_cast<unsigned char*>(buffer.data());
    const auto* in = reinterpret_cast<const unsigned char*>(input.constData());
    const unsigned char* iv = nullptr;
    const unsigned char* data = nullptr;
    qsizetype dataSize = 0;
    unsigned char* target = nullptr;
    if (encrypt) {
        // The IV is generated straight into the first 16 bytes of the output, where decryption
        // will look for it.
        if (!generateIV(out)) {
            printError("Failed to generate IV");
            return false;
        }
        iv = out;
        data = in;
        dataSize = input.size();
        target = out + ivSize;
    } else {
        iv = in;
        data = in + ivSize;
        dataSize = input.size() - ivSize;
        target = out;
    }
    const auto* keyBytes = reinterpret_cast<const unsigned char*>(key.constData());
    // The null cipher keeps the one chosen in the constructor; only key, IV and direction change.
    if (EVP_CipherInit_ex(m_ctx, nullptr, nullptr, keyBytes, iv, encrypt) != 1) {
        printError("Failed to init context with key and IV.");
        return false;
    }
    int updateLength = 0;
    if (EVP_CipherUpdate(m_ctx, target, &updateLength, data, int(dataSize)) != 1) {
        printError("Failed to process data.");
        return false;
    }
    int finalLength = 0;
    if (EVP_CipherFinal_ex(m_ctx, target + updateLength, &finalLength) != 1) {
        printError("Failed to pad data.");
        return false;
    }
    // Encrypting 5 bytes allocates 5 + 16 + 32 = 53 and keeps 5 + 0 + 16 = 21; decrypting those 21
    // keeps 5.
    buffer.truncate(updateLength + finalLength + (encrypt ? ivSize : 0));
    *output = buffer;
    return true;
}

void AesCryptImpl::printError(const char* message)
{
    // Peeking leaves the entry in the thread's error queue. A code without a known reason gives
    // null, hence the fallback below.
    const unsigned long code = ERR_peek_last_error();
    const char* reason = ERR_reason_error_string(code);
    qCritical("%s: %s (0x%08lx)", message, reason ? reason : "", code);
}

} // namespace qtaux_network_impl
