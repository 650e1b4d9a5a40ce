/*
 * Verifies a detached Ed25519 signature through OpenSSL's EVP interface. The constructor decodes
 * the base64 key once, and dogrula builds new OpenSSL objects from it for each call, so a check
 * changes no member. An unusable key is reported apart from a signature that does not match.
 */
#include "imzadogrulayici.hpp"

#include <openssl/evp.h>

#include <memory>

namespace dorvale {

namespace {
struct AnahtarSil {
    void operator()(EVP_PKEY* p) const { EVP_PKEY_free(p); }
};
struct BaglamSil {
    void operator()(EVP_MD_CTX* p) const { EVP_MD_CTX_free(p); }
};
} // namespace

ImzaDogrulayici::ImzaDogrulayici(const QString& anahtarBase64)
{
    const auto cozum
        = QByteArray::fromBase64Encoding(anahtarBase64.trimmed().toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    // Bad base64 or a wrong length leaves anahtar_ empty, which dogrula reports as AnahtarHatali.
    if (cozum && cozum.decoded.size() == kAnahtarBoyu)
        anahtar_ = cozum.decoded;
}

ImzaDogrulayici::Sonuc ImzaDogrulayici::dogrula(const QByteArray& veri, const QByteArray& imza) const
{
    if (!anahtarGecerli())
        return Sonuc::AnahtarHatali;
    if (imza.size() != kImzaBoyu)
        return Sonuc::Gecersiz;
    std::unique_ptr<EVP_PKEY, AnahtarSil> anahtar(EVP_PKEY_new_raw_public_key(EVP_PKEY_ED25519, nullptr,
        reinterpret_cast<const unsigned char*>(anahtar_.constData()), static_cast<size_t>(anahtar_.size())));
    if (!anahtar)
        return Sonuc::AnahtarHatali;
    std::unique_ptr<EVP_MD_CTX, BaglamSil> baglam(EVP_MD_CTX_new());
    // Ed25519 does its own hashing, so no digest is named here and the data must go through one
    // EVP_DigestVerify call.
    if (!baglam || EVP_DigestVerifyInit(baglam.get(), nullptr, nullptr, nullptr, anahtar.get()) != 1)
        return Sonuc::AnahtarHatali;
    const int r = EVP_DigestVerify(baglam.get(), reinterpret_cast<const unsigned char*>(imza.constData()),
        static_cast<size_t>(imza.size()), reinterpret_cast<const unsigned char*>(veri.constData()),
        static_cast<size_t>(veri.size()));
    // Negative results, which are OpenSSL errors, also count as Gecersiz.
    return r == 1 ? Sonuc::Gecerli : Sonuc::Gecersiz;
}

} // namespace dorvale
