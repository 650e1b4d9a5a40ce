#pragma once

#include <QByteArray>
#include <QString>
#include <memory>

typedef struct evp_pkey_st EVP_PKEY;

namespace dorvale::test {

// A fresh Ed25519 key pair for one test: signs like the maker's release step does.
class TestAnahtari {
public:
    TestAnahtari();
    ~TestAnahtari();
    TestAnahtari(const TestAnahtari&) = delete;
    TestAnahtari& operator=(const TestAnahtari&) = delete;

    // The public key as the updater's setting holds it (32 bytes, base64).
    QString acikAnahtar() const;
    // The detached signature (64 raw bytes).
    QByteArray imzala(const QByteArray& veri) const;

private:
    EVP_PKEY* anahtar_ = nullptr;
};

} // namespace dorvale::test
