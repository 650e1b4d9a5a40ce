#pragma once

#include <QByteArray>
#include <QString>

namespace dorvale {

// Checks a detached Ed25519 signature (the 64 raw bytes that
// `openssl pkeyutl -sign -rawin -inkey <key> -in <file>` writes) of a file's bytes.
class ImzaDogrulayici {
public:
    enum class Sonuc { Gecerli, Gecersiz, AnahtarHatali };

    // `anahtarBase64`: the 32-byte public key in base64.
    explicit ImzaDogrulayici(const QString& anahtarBase64);

    bool anahtarGecerli() const { return anahtar_.size() == kAnahtarBoyu; }
    Sonuc dogrula(const QByteArray& veri, const QByteArray& imza) const;

    static constexpr qsizetype kAnahtarBoyu = 32;
    static constexpr qsizetype kImzaBoyu = 64;

private:
    QByteArray anahtar_;
};

} // namespace dorvale
