// The signature check and the atomic file replacement.
#include "dosyadegistirici.hpp"
#include "imzadogrulayici.hpp"
#include "testanahtari.hpp"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using dorvale::ImzaDogrulayici;
using Sonuc = dorvale::ImzaDogrulayici::Sonuc;

namespace {

// The data is 70003 bytes long, and each rejected case differs from the accepted one in a single
// respect: the data, the signature or the key. A failure therefore points at the one thing that
// was changed.
TEST(ImzaDogrulayici, AcceptsOnlyTheSignedBytesUnderTheRightKey)
{
    dorvale::test::TestAnahtari anahtar;
    dorvale::test::TestAnahtari baska;
    const QByteArray veri = QByteArray(70000, 'x') + "son";
    const QByteArray imza = anahtar.imzala(veri);
    const ImzaDogrulayici d(anahtar.acikAnahtar());
    ASSERT_TRUE(d.anahtarGecerli());

    QByteArray degismisVeri = veri;
    // Index 12345 lies inside the run of 70000 'x' bytes, so the 'y' is a real change of one byte
    // and the length stays the same.
    degismisVeri[12345] = 'y';
    QByteArray degismisImza = imza;
    // Flipping the lowest bit changes the byte whatever value the signature has there; a fixed
    // value could match it by chance.
    degismisImza[3] = static_cast<char>(degismisImza[3] ^ 1);

    EXPECT_EQ(d.dogrula(veri, imza), Sonuc::Gecerli);
    EXPECT_EQ(d.dogrula(degismisVeri, imza), Sonuc::Gecersiz);
    EXPECT_EQ(d.dogrula(veri, degismisImza), Sonuc::Gecersiz);
    EXPECT_EQ(d.dogrula(veri + "!", imza), Sonuc::Gecersiz);
    EXPECT_EQ(d.dogrula(veri, imza.left(63)), Sonuc::Gecersiz);
    // Blanks after a signature are not trimmed, unlike those around the key further down: one
    // extra byte makes it invalid.
    EXPECT_EQ(d.dogrula(veri, imza + "\n"), Sonuc::Gecersiz);
    EXPECT_EQ(d.dogrula(veri, QByteArray()), Sonuc::Gecersiz);
    EXPECT_EQ(ImzaDogrulayici(baska.acikAnahtar()).dogrula(veri, imza), Sonuc::Gecersiz);
    // Blanks around the stored key do not matter.
    EXPECT_EQ(ImzaDogrulayici(u"  "_s + anahtar.acikAnahtar() + u"\n"_s).dogrula(veri, imza), Sonuc::Gecerli);
}

// The signature is a real one, so the expected AnahtarHatali can only come from the key. It also
// keeps a broken setting apart from Gecersiz, which speaks about the data.
TEST(ImzaDogrulayici, ABrokenKeySettingVerifiesNothing)
{
    dorvale::test::TestAnahtari anahtar;
    const QByteArray imza = anahtar.imzala("x");
    // The last two are well-formed Base64 of 31 and 33 bytes, one on either side of 32, so
    // decoding without an error is not enough for a key to count as valid.
    for (const QString& k : { u""_s, u"bozuk!"_s, QString::fromLatin1(QByteArray(31, 'a').toBase64()),
             QString::fromLatin1(QByteArray(33, 'a').toBase64()) }) {
        const ImzaDogrulayici d(k);
        EXPECT_FALSE(d.anahtarGecerli()) << k.toStdString();
        EXPECT_EQ(d.dogrula("x", imza), Sonuc::AnahtarHatali) << k.toStdString();
    }
}

TEST(ImzaDogrulayici, TheBuiltInKeyIsAValidKey)
{
    EXPECT_TRUE(ImzaDogrulayici(QStringLiteral(DORVALE_TEST_VARSAYILAN_ANAHTAR)).anahtarGecerli());
}

TEST(DosyaDegistirici, ReplacesWholeWithTheGivenPermissions)
{
    QTemporaryDir klasor;
    const QString hedef = klasor.filePath(u"Dorvale"_s);
    {
        // The block closes the file, so all 5000 bytes are written out before the reader below
        // opens it.
        QFile f(hedef);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(5000, 'e'));
    }
    // A process that has the old file open keeps reading the old bytes.
    QFile acik(hedef);
    ASSERT_TRUE(acik.open(QIODevice::ReadOnly));

    QString hata;
    ASSERT_TRUE(dorvale::DosyaDegistirici::yaz(hedef, "yeni", 0750, &hata)) << hata.toStdString();
    QFile f(hedef);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), "yeni");
    // Nothing was read from this handle before the replacement. Getting the 5000 old bytes shows
    // that the name moved to a new file; writing in place would have given "yeni" here.
    EXPECT_EQ(acik.readAll(), QByteArray(5000, 'e'));
    EXPECT_EQ(QFileInfo(hedef).permissions() & (QFile::ExeOwner | QFile::ExeGroup | QFile::ExeOther),
        QFile::ExeOwner | QFile::ExeGroup);

    ASSERT_TRUE(dorvale::DosyaDegistirici::kopyala(hedef, klasor.filePath(u"Dorvale_eski"_s), &hata));
    QFile yedek(klasor.filePath(u"Dorvale_eski"_s));
    ASSERT_TRUE(yedek.open(QIODevice::ReadOnly));
    EXPECT_EQ(yedek.readAll(), "yeni");
    // kopyala is given no mode, so the execute bit of the group has to come from the source file.
    EXPECT_TRUE(yedek.permissions() & QFile::ExeGroup);
    // Hidden files are counted too, so a temporary file left under a dot name would make this 3.
    EXPECT_EQ(QDir(klasor.path()).entryList(QDir::Files | QDir::Hidden).size(), 2);
}

TEST(DosyaDegistirici, AFailureLeavesTheTargetAndNoTemporaryFile)
{
    QTemporaryDir klasor;
    const QString hedef = klasor.filePath(u"Dorvale"_s);
    // The target is a folder with something in it, which a file cannot replace, so yaz has to fail
    // at its last step.
    ASSERT_TRUE(QDir().mkpath(hedef + u"/icerik"_s));
    QString hata;
    EXPECT_FALSE(dorvale::DosyaDegistirici::yaz(hedef, "yeni", 0755, &hata));
    EXPECT_FALSE(hata.isEmpty());
    EXPECT_TRUE(QFileInfo(hedef + u"/icerik"_s).isDir());
    EXPECT_TRUE(QDir(klasor.path()).entryList(QDir::Files | QDir::Hidden).isEmpty());

    // A missing folder or a missing source fails too.
    EXPECT_FALSE(dorvale::DosyaDegistirici::yaz(klasor.filePath(u"yok/Dorvale"_s), "yeni", 0755));
    EXPECT_FALSE(dorvale::DosyaDegistirici::kopyala(klasor.filePath(u"yok"_s), klasor.filePath(u"x"_s)));
    EXPECT_FALSE(dorvale::DosyaDegistirici::kopyala(hedef, klasor.filePath(u"x"_s))) << "a folder is no file";
    EXPECT_FALSE(QFile::exists(klasor.filePath(u"x"_s)));
}

} // namespace
