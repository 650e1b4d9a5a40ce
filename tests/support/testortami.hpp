#pragma once

#include <QString>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace dorvale::test {

// A throw-away program folder and user folders for one test: DORVALE_HOME,
// XDG_CONFIG_HOME, XDG_CACHE_HOME, XDG_DATA_HOME and HOME point into a temporary folder,
// restored afterwards. With `veritabani` a fresh data/zil.db with the full schema is made.
class TestOrtami {
public:
    explicit TestOrtami(bool veritabani = true);
    ~TestOrtami();
    TestOrtami(const TestOrtami&) = delete;
    TestOrtami& operator=(const TestOrtami&) = delete;

    QString programKlasoru() const; // <tmp>/app, holds data/ and zil/
    QString configKlasoru() const;  // XDG_CONFIG_HOME
    QString kok() const { return dir_.path(); }
    // Copies the shipped default sounds (zil/) into the program folder.
    void sesleriKopyala() const;

private:
    QTemporaryDir dir_;
    QList<QPair<QByteArray, QByteArray>> eski_;
};

// A gtest fixture that owns a TestOrtami.
class OrtamliTest : public ::testing::Test {
protected:
    TestOrtami ortam;
};

} // namespace dorvale::test
