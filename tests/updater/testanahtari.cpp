/*
 * Makes an Ed25519 key pair in memory with OpenSSL and signs test data with it. The constructor
 * throws if no key could be made, so the other methods can count on one, and the destructor frees
 * it.
 */
#include "testanahtari.hpp"

#include <openssl/evp.h>

#include <stdexcept>

namespace dorvale::test {

TestAnahtari::TestAnahtari()
{
    anahtar_ = EVP_PKEY_Q_keygen(nullptr, nullptr, "ED25519");
    if (!anahtar_)
        throw std::runtime_error("ED25519 key generation failed");
}

TestAnahtari::~TestAnahtari()
{
    EVP_PKEY_free(anahtar_);
}

QString TestAnahtari::acikAnahtar() const
{
    unsigned char ham[32];
    size_t boy = sizeof ham;
    EVP_PKEY_get_raw_public_key(anahtar_, ham, &boy);
    return QString::fromLatin1(QByteArray(reinterpret_cast<const char*>(ham), static_cast<qsizetype>(boy)).toBase64());
}

QByteArray TestAnahtari::imzala(const QByteArray& veri) const
{
    EVP_MD_CTX* baglam = EVP_MD_CTX_new();
    unsigned char imza[64];
    size_t boy = sizeof imza;
    // The digest stays null because Ed25519 does its own hashing, and the data must be signed in
    // one call.
    const bool tamam = EVP_DigestSignInit(baglam, nullptr, nullptr, nullptr, anahtar_) == 1
        && EVP_DigestSign(baglam, imza, &boy, reinterpret_cast<const unsigned char*>(veri.constData()),
               static_cast<size_t>(veri.size()))
            == 1;
    EVP_MD_CTX_free(baglam);
    if (!tamam)
        throw std::runtime_error("signing failed");
    return QByteArray(reinterpret_cast<const char*>(imza), static_cast<qsizetype>(boy));
}

} // namespace dorvale::test
