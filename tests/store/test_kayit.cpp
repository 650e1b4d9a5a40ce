/*
 * Checks the registry-like calls regOku, regDwordOku, regYaz, regDwordYaz and regSil, which
 * address a value by root, key path and name. Ordinary values are kept in the file named by
 * Registry::defaultFile(), and one test drives Registry objects directly to show that several can
 * share that file. Values under the run key show up as desktop files in the autostart folder
 * instead. The fixture's `ortam` supplies the folders the tests look into, and the tests that
 * expect no store file depend on starting without one.
 */
#include "kayit.hpp"
#include "registry.hpp"
#include "testortami.hpp"

#include <QFile>
#include <QProcess>

using namespace Qt::StringLiterals;
using namespace dorvale;

namespace {

class KayitTest : public test::OrtamliTest {
protected:
    // Both members are set after the OrtamliTest base is constructed, and googletest builds a new
    // fixture for each test.
    const QString ayar = ayarAnahtari();
    const QString taban = QString::fromUtf16(kayitAnahtari);
};

TEST_F(KayitTest, MissingValuesReadEmptyAndZero)
{
    EXPECT_EQ(regOku(RegKok::CurrentUser, taban, u"Hide"_s), QString());
    EXPECT_EQ(regDwordOku(RegKok::CurrentUser, ayar, u"Update"_s), 0);
    EXPECT_FALSE(QFile::exists(Registry::defaultFile())); // reading creates nothing
}

TEST_F(KayitTest, TypesAreKept)
{
    regYaz(RegKok::CurrentUser, ayar, u"news"_s, u"v.2.6.0"_s);
    regDwordYaz(RegKok::CurrentUser, ayar, u"Ogretim"_s, -1);
    EXPECT_EQ(regOku(RegKok::CurrentUser, ayar, u"news"_s), u"v.2.6.0"_s);
    EXPECT_EQ(regDwordOku(RegKok::CurrentUser, ayar, u"Ogretim"_s), -1);
    // a number read as text is empty, text read as a number is 0
    EXPECT_EQ(regOku(RegKok::CurrentUser, ayar, u"Ogretim"_s), QString());
    EXPECT_EQ(regDwordOku(RegKok::CurrentUser, ayar, u"news"_s), 0);
    // a text that looks like a number is still text
    regYaz(RegKok::CurrentUser, ayar, u"DersSaat"_s, u"5"_s);
    EXPECT_EQ(regDwordOku(RegKok::CurrentUser, ayar, u"DersSaat"_s), 0);
}

TEST_F(KayitTest, NamesWithBlanksAndAnyCase)
{
    // The two names share the part before the blank. If a name were cut there, the second write
    // would replace 1 with 0 and the next read would fail.
    regDwordYaz(RegKok::CurrentUser, ayar, u"Fade In"_s, 1);
    regDwordYaz(RegKok::CurrentUser, ayar, u"Fade Out"_s, 0);
    EXPECT_EQ(regDwordOku(RegKok::CurrentUser, ayar, u"fade in"_s), 1);
    // The key path ignores case as well as the value name: this spelling must reach the same entry
    // as `ayar`.
    EXPECT_EQ(regDwordOku(RegKok::CurrentUser, u"VANTORO\\dorvale\\settings"_s, u"FADE IN"_s), 1);
    // A write in another case has to replace the entry. A second entry beside it could leave the
    // old 1 to be found.
    regDwordYaz(RegKok::CurrentUser, ayar, u"FADE IN"_s, 0);
    EXPECT_EQ(regDwordOku(RegKok::CurrentUser, ayar, u"Fade In"_s), 0);
}

TEST_F(KayitTest, TextEndsAtItsFirstNulAndEmptyTextReadsEmpty)
{
    // The string holds 3 + 1 + 4 = 8 characters, of which the first 3 come back.
    regYaz(RegKok::CurrentUser, taban, u"Hide"_s, u"Yes"_s + QChar(u'\0') + u"tail"_s);
    EXPECT_EQ(regOku(RegKok::CurrentUser, taban, u"Hide"_s), u"Yes"_s);
    // Overwrites "Yes", so the empty read proves the old text is gone. Qt compares a null and an
    // empty QString as equal, so the check accepts either.
    regYaz(RegKok::CurrentUser, taban, u"Hide"_s, QString());
    EXPECT_EQ(regOku(RegKok::CurrentUser, taban, u"Hide"_s), QString());
}

TEST_F(KayitTest, TurkishTextSurvives)
{
    regYaz(RegKok::CurrentUser, ozelZilAnahtari(), u"RingID-0"_s, u"/müzik/İstiklal Marşı ğüşıöç.mp3"_s);
    EXPECT_EQ(regOku(RegKok::CurrentUser, ozelZilAnahtari(), u"RingID-0"_s), u"/müzik/İstiklal Marşı ğüşıöç.mp3"_s);
}

TEST_F(KayitTest, DeleteOfMissingValueCreatesNothing)
{
    // Has to stay ahead of the first write, because the next check wants no file at all.
    regSil(RegKok::CurrentUser, ayar, u"Show"_s);
    EXPECT_FALSE(QFile::exists(Registry::defaultFile()));
    regYaz(RegKok::CurrentUser, ayar, u"Show"_s, u"True"_s);
    regSil(RegKok::CurrentUser, ayar, u"show"_s);
    EXPECT_EQ(regOku(RegKok::CurrentUser, ayar, u"Show"_s), QString());
}

TEST_F(KayitTest, GarbageLinesInTheFileLoseNothingElse)
{
    regYaz(RegKok::CurrentUser, taban, u"Hide"_s, u"Yes"_s);
    {
        // The inner block closes the file, so the appended bytes are on disk before the next read.
        QFile f(Registry::defaultFile());
        ASSERT_TRUE(f.open(QIODevice::Append));
        // The leading newline ends whatever line came last, so the garbage cannot damage it. After
        // that come bytes that are not valid UTF-8, a section header without its bracket, and a
        // number entry holding text.
        f.write("\n\xff\xfe garbage ===\n[broken\nvantoro\\dorvale\\settings\\update=notanumber\n");
    }
    EXPECT_EQ(regOku(RegKok::CurrentUser, taban, u"Hide"_s), u"Yes"_s);
    EXPECT_EQ(regDwordOku(RegKok::CurrentUser, ayar, u"Update"_s), 0);
    // The new number has to win over the unreadable entry of the same name, and the write must not
    // drop "Hide".
    regDwordYaz(RegKok::CurrentUser, ayar, u"Update"_s, 1);
    EXPECT_EQ(regDwordOku(RegKok::CurrentUser, ayar, u"Update"_s), 1);
    EXPECT_EQ(regOku(RegKok::CurrentUser, taban, u"Hide"_s), u"Yes"_s);
}

TEST_F(KayitTest, TwoStoresWritingDifferentValuesBothSurvive)
{
    // Both objects stay open while their writes alternate. If `a` wrote A1 from what it knew
    // before `b` stored B0, B0 would be lost.
    Registry a, b;
    for (int i = 0; i < 50; ++i) {
        a.writeText(ayar, u"A%1"_s.arg(i), u"a"_s);
        b.writeDword(ayar, u"B%1"_s.arg(i), i);
    }
    // A new object reads what reached the file, not what `a` or `b` may hold in memory.
    Registry c;
    for (int i = 0; i < 50; ++i) {
        EXPECT_EQ(c.readText(ayar, u"A%1"_s.arg(i)), u"a"_s);
        EXPECT_EQ(c.readDword(ayar, u"B%1"_s.arg(i)), i);
    }
}

TEST_F(KayitTest, RunValuesBecomeOurOwnAutostartEntries)
{
    const QString run = QString::fromUtf16(runAnahtari);
    regYaz(RegKok::LocalMachine, run, u"Vantoro Dorvale"_s, u"/opt/okul zili/Dorvale"_s);
    EXPECT_EQ(regOku(RegKok::LocalMachine, run, u"Vantoro Dorvale"_s), u"/opt/okul zili/Dorvale"_s);
    // The file name is the value name in lower case with its blank turned into a hyphen, behind
    // "vantoro-": "Vantoro Dorvale" gives vantoro-vantoro-dorvale.desktop.
    const QString dosya = ortam.configKlasoru() + u"/autostart/vantoro-vantoro-dorvale.desktop"_s;
    ASSERT_TRUE(QFile::exists(dosya));
    QFile f(dosya);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The path contains a blank, so it must be quoted in Exec or it would be split into two
    // arguments.
    EXPECT_TRUE(f.readAll().contains("Exec=\"/opt/okul zili/Dorvale\""));
    f.close();
    regSil(RegKok::LocalMachine, run, u"Vantoro Dorvale"_s);
    EXPECT_FALSE(QFile::exists(dosya));
    EXPECT_EQ(regOku(RegKok::LocalMachine, run, u"Vantoro Dorvale"_s), QString());
}

TEST_F(KayitTest, AnotherProgramsAutostartFileIsNeverTouched)
{
    const QString run = QString::fromUtf16(runAnahtari);
    // The value name "start" maps to this very file name, so the read, delete and write below all
    // meet a file that they did not make.
    const QString dosya = ortam.configKlasoru() + u"/autostart/vantoro-start.desktop"_s;
    QDir().mkpath(ortam.configKlasoru() + u"/autostart"_s);
    {
        QFile f(dosya);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("[Desktop Entry]\nType=Application\nExec=/usr/bin/other\n");
    }
    EXPECT_EQ(regOku(RegKok::LocalMachine, run, u"start"_s), QString());
    regSil(RegKok::LocalMachine, run, u"start"_s);
    regYaz(RegKok::LocalMachine, run, u"start"_s, u"/x/start"_s);
    ASSERT_TRUE(QFile::exists(dosya));
    QFile f(dosya);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(f.readAll().contains("/usr/bin/other"));
}

TEST_F(KayitTest, ShellFoldersAndOtherSystemKeys)
{
    const QString sf = QString::fromUtf16(shellFoldersAnahtari);
    EXPECT_FALSE(regOku(RegKok::CurrentUser, sf, u"Personal"_s).isEmpty());
    // The cache folder must lie under the test's own root, not in the real home of whoever runs
    // the tests.
    EXPECT_TRUE(regOku(RegKok::CurrentUser, sf, u"Cache"_s).startsWith(ortam.kok()));
    EXPECT_EQ(regOku(RegKok::LocalMachine, u"SOFTWARE\\Microsoft\\Shared Tools\\MSINFO"_s, u"PATH"_s), QString());
    EXPECT_EQ(satirSonu(), u"\r\n"_s);
}

} // namespace
