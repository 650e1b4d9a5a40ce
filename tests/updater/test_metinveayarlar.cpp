// Server texts and the updater's settings.
#include "database.hpp"
#include "guncelleyiciayarlari.hpp"
#include "kayit.hpp"
#include "sunucumetni.hpp"
#include "testortami.hpp"
#include "yarimkalanyazma.hpp"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>
#include <optional>

using namespace Qt::StringLiterals;

namespace {

TEST(SunucuMetni, OnlyBlanksAroundATextAreDropped)
{
    // Only the space character counts as a blank here. "\tDorvale " loses its last space but keeps
    // the tab in front, and "v.2.7.0\r\n" stays whole because it ends in a line feed, not a space.
    // Spaces inside a text stay, and a text of spaces alone becomes empty.
    const std::pair<QString, QString> durumlar[] = {
        { u"  v.2.7.0  "_s, u"v.2.7.0"_s },
        { u"v.2.7.0\r\n"_s, u"v.2.7.0\r\n"_s },
        { u"\tDorvale "_s, u"\tDorvale"_s },
        { u"   "_s, u""_s },
        { u""_s, u""_s },
        { u" a b "_s, u"a b"_s },
    };
    for (const auto& [girdi, beklenen] : durumlar)
        EXPECT_EQ(dorvale::bosluklariAt(girdi), beklenen) << girdi.toStdString();
}

TEST(SunucuMetni, Utf8WhenValidElseTheTurkishCodePage)
{
    EXPECT_EQ(dorvale::sunucuMetniCoz("Programın yeni sürümü"), u"Programın yeni sürümü"_s);
    // The three bytes of a UTF-8 byte order mark in front are dropped and do not reach the text.
    EXPECT_EQ(dorvale::sunucuMetniCoz("\xEF\xBB\xBFv.2.7.0"), u"v.2.7.0"_s);
    // \xFD cannot start a UTF-8 character, so the whole text is read in the Turkish Windows code
    // page instead, where \xFD is ı and \xFE is ş. The \x80 at the end tells that page from ISO
    // 8859-9: only the Windows page has the euro sign there.
    EXPECT_EQ(dorvale::sunucuMetniCoz("Program\xFDn \xDD\xFE\xF0\xD0\xDE s\xFCr\xFCm\xFC \x80"),
        u"Programın İşğĞŞ sürümü €"_s);
}

class AyarlarTest : public dorvale::test::OrtamliTest { };

TEST_F(AyarlarTest, DefaultsWhenNothingIsSet)
{
    const auto a = dorvale::guncelleyiciAyarlariniOku();
    EXPECT_EQ(a.sunucuAdresi, dorvale::varsayilanSunucuAdresi());
    EXPECT_TRUE(a.sunucuAdresi.startsWith(u"https://"_s));
    // With nothing stored, the installer's address is built from the default web address, not from
    // the server address.
    EXPECT_EQ(a.tamKurulumAdresi, dorvale::varsayilanWebAdresi() + u"/download/VantoroDorvale.exe"_s);
    EXPECT_EQ(a.imzaAnahtari, dorvale::varsayilanImzaAnahtari());
}

TEST_F(AyarlarTest, TheStoredSettingsWin)
{
    // Existing rows go first, so the row inserted next is the only one the read can find.
    ASSERT_TRUE(dorvale::sqlCalistir(u"delete from ayarlar"_s));
    // The stored values carry spaces and a closing slash on purpose. Both must be gone after the
    // read, or the path joined to the web address would begin with a double slash.
    ASSERT_TRUE(dorvale::sqlCalistir(u"insert into ayarlar (guncellemeAdresi, webAdresi) values (?, ?)"_s,
        { u" http://zil.okul.example/ "_s, u"https://okul.example/"_s }));
    dorvale::regYaz(dorvale::RegKok::CurrentUser, dorvale::ayarAnahtari(), u"guncellemeAnahtari"_s, u"ANAHTAR"_s);
    auto a = dorvale::guncelleyiciAyarlariniOku();
    EXPECT_EQ(a.sunucuAdresi, u"http://zil.okul.example"_s);
    EXPECT_EQ(a.tamKurulumAdresi, u"https://okul.example/download/VantoroDorvale.exe"_s);
    // the key comes from the build alone: a line in the user's settings file changes nothing
    EXPECT_EQ(a.imzaAnahtari, dorvale::varsayilanImzaAnahtari());

    // An installer address of its own replaces the one derived from webAdresi and is used whole:
    // no /download/ part is added to it.
    dorvale::regYaz(dorvale::RegKok::CurrentUser, dorvale::ayarAnahtari(), u"tamKurulumAdresi"_s,
        u"https://indir.example/kurulum"_s);
    a = dorvale::guncelleyiciAyarlariniOku();
    EXPECT_EQ(a.tamKurulumAdresi, u"https://indir.example/kurulum"_s);
}

// The updater only reads the database: it opens it read-only (as an account that cannot
// write data/ must), so the file and its journal mode stay as they were.
TEST_F(AyarlarTest, TheDatabaseIsOnlyRead)
{
    ASSERT_TRUE(dorvale::sqlCalistir(u"delete from ayarlar"_s));
    ASSERT_TRUE(dorvale::sqlCalistir(
        u"insert into ayarlar (guncellemeAdresi) values (?)"_s, { u"https://zil.okul.example"_s }));
    // Leaves WAL mode, so that a reader which switched the file back to WAL would change the
    // header compared below.
    ASSERT_TRUE(dorvale::sqlCalistir(u"PRAGMA journal_mode=DELETE"_s));
    dorvale::Database::kapat();
    // The first 100 bytes are SQLite's file header. It holds the journal mode's version bytes and
    // a change counter, so a switch of mode or an ordinary write shows up there.
    auto basi = [] {
        QFile f(dorvale::Database::dosyaYolu());
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        return f.read(100);
    };
    const QByteArray once = basi();
    ASSERT_EQ(once.at(18), 1); // a rollback journal, not WAL
    const auto a = dorvale::guncelleyiciAyarlariniOku();
    EXPECT_EQ(a.sunucuAdresi, u"https://zil.okul.example"_s);
    EXPECT_EQ(basi(), once);
    EXPECT_FALSE(QFile::exists(dorvale::Database::dosyaYolu() + u"-wal"_s));
}

// The updater's read leaves nothing beside the database: neither for the program's own WAL
// file nor beside what a writer killed in its work left (whose last rows it still reads).
TEST_F(AyarlarTest, TheReadLeavesNoFileBehind)
{
    const QString veri = QFileInfo(dorvale::Database::dosyaYolu()).absolutePath();
    const struct {
        const char* ad;
        std::optional<dorvale::test::Birakilan> birakilan; // nullopt: as the program leaves it
        // Whether the stored row can still be read. A hot journal must first be rolled back, which
        // needs writing, so a reader that may not write falls back to the default address.
        bool okunur;
    } durumlar[] = {
        { "the program's own, closed", std::nullopt, true },
        { "-wal of a killed writer", dorvale::test::Birakilan::Wal, true },
        { "-wal and -shm of a killed writer", dorvale::test::Birakilan::WalVeShm, true },
        { "hot journal", dorvale::test::Birakilan::SicakGunluk, false },
    };
    for (const auto& d : durumlar) {
        SCOPED_TRACE(d.ad);
        // The connection of the round before is closed first, as the branch below may delete the
        // whole folder under it.
        dorvale::Database::kapat();
        if (d.birakilan) {
            // the settings as a writer killed in its work leaves them
            QDir(veri).removeRecursively();
            QDir().mkpath(veri);
            ASSERT_TRUE(dorvale::test::yarimBirak(dorvale::Database::dosyaYolu(), *d.birakilan,
                { u"CREATE TABLE ayarlar (guncellemeAdresi TEXT, webAdresi TEXT)"_s,
                    u"INSERT INTO ayarlar VALUES ('https://zil.okul.example', '')"_s }));
        } else {
            ASSERT_TRUE(dorvale::sqlCalistir(u"delete from ayarlar"_s));
            ASSERT_TRUE(dorvale::sqlCalistir(
                u"insert into ayarlar (guncellemeAdresi) values (?)"_s, { u"https://zil.okul.example"_s }));
            // Closed before the snapshot, so that what closing does to the files is not taken for
            // the work of the updater's read.
            dorvale::Database::kapat();
        }
        const QMap<QString, QByteArray> once = dorvale::test::klasorIcerigi(veri);
        const auto a = dorvale::guncelleyiciAyarlariniOku();
        EXPECT_EQ(a.sunucuAdresi, d.okunur ? u"https://zil.okul.example"_s : dorvale::varsayilanSunucuAdresi());
        // The names are compared first because a failure here prints the stray file, while the
        // comparison of the contents below only says false.
        EXPECT_EQ(dorvale::test::klasorIcerigi(veri).keys(), once.keys());
        EXPECT_TRUE(dorvale::test::klasorIcerigi(veri) == once);
    }
}

TEST(Ayarlar, AMissingDatabaseIsNotCreated)
{
    dorvale::test::TestOrtami ortam(false);
    const auto a = dorvale::guncelleyiciAyarlariniOku();
    EXPECT_EQ(a.sunucuAdresi, dorvale::varsayilanSunucuAdresi());
    // SQLite creates a missing file when it is opened for writing by default, so a file here would
    // mean the read did not open it read-only.
    EXPECT_FALSE(QFile::exists(dorvale::Database::dosyaYolu()));
}

} // namespace
