// The per-user settings file: a file that cannot be read is named at start-up; a value that
// does not reach the file is reported to the program, which says so.
#include "registry.hpp"
#include "testortami.hpp"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <functional>

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;
using dorvale::Registry;

namespace {

class RegistryTest : public dorvale::test::OrtamliTest {
protected:
    ~RegistryTest() override { Registry::setYazmaHatasiBildirimi({}); }
};

TEST_F(RegistryTest, AWriteThatDoesNotReachTheFileIsReported)
{
    QStringList bildirilen;
    Registry::setYazmaHatasiBildirimi([&](const QString& dosya) { bildirilen << dosya; });
    Registry r;
    r.writeText(u"Vantoro\\Dorvale"_s, u"Hide"_s, u"Yes"_s);
    EXPECT_TRUE(bildirilen.isEmpty());
    EXPECT_EQ(r.readText(u"Vantoro\\Dorvale"_s, u"Hide"_s), u"Yes"_s);

    // The folder of the file turns into a file: nothing below it can be written.
    const QString klasor = QFileInfo(r.file()).absolutePath();
    ASSERT_TRUE(QDir(klasor).removeRecursively());
    {
        QFile f(klasor);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    r.writeDword(u"Vantoro\\Dorvale\\Settings"_s, u"AutoStart"_s, 1);
    r.writeText(u"Vantoro\\Dorvale"_s, u"Hide"_s, u"No"_s);
    EXPECT_EQ(bildirilen, QStringList({ r.file(), r.file() }));
}

TEST_F(RegistryTest, ASettingsFileThatCannotBeReadIsNamed)
{
    Registry r;
    EXPECT_TRUE(r.okumaSorunu().isEmpty()); // missing: a new user, nothing to say
    r.writeText(u"Vantoro\\Dorvale"_s, u"Hide"_s, u"Yes"_s);
    EXPECT_TRUE(r.okumaSorunu().isEmpty());
    ASSERT_TRUE(QFile::remove(r.file()));
    QDir().mkpath(r.file()); // something that is not a file stands in its place
    EXPECT_TRUE(r.okumaSorunu().contains(QDir::toNativeSeparators(r.file()))) << r.okumaSorunu().toStdString();
    EXPECT_EQ(r.readText(u"Vantoro\\Dorvale"_s, u"Hide"_s), QString());
}

} // namespace

namespace {

QByteArray icerik(const QString& yol)
{
    QFile f(yol);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Bytes that are no settings file (a disk error, another program's file in its place), of
// the kind the settings reader refuses: a section that never closes.
QByteArray cop()
{
    QByteArray b("[vantoro\x01");
    quint32 x = 2463534242u;
    for (int i = 0; i < 4096; ++i) {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        b.append(char(x & 0xff));
    }
    return b;
}

// A settings file that is damaged, or a link that does not point at a regular file of this
// user's: named for what it is (never as a permission matter). A file with unreadable lines
// is kept whole beside it before the first write; anything else in its place, and what a
// link points at, every write leaves as it was.
TEST_F(RegistryTest, ADamagedOrWronglyLinkedFileIsNamedAndLeftAsItIs)
{
    struct Durum {
        const char* ad;
        std::function<void(const QString& ini, const QString& yan)> hazirla;
        const char* metinde;
        bool yazilir = false;
    };
    const Durum durumlar[] = {
        { "garbage bytes",
            [](const QString& ini, const QString&) {
                QFile f(ini);
                ASSERT_TRUE(f.open(QIODevice::WriteOnly));
                f.write(cop());
            },
            "bozuk", true },
        { "a folder in its place", [](const QString& ini, const QString&) { QDir().mkpath(ini); }, "klasör" },
        { "a link to a pipe",
            [](const QString& ini, const QString& yan) {
                ASSERT_EQ(::mkfifo(QFile::encodeName(yan).constData(), 0600), 0);
                ASSERT_TRUE(QFile::link(yan, ini));
            },
            "bağlantı" },
        { "a link to a folder",
            [](const QString& ini, const QString& yan) {
                QDir().mkpath(yan);
                ASSERT_TRUE(QFile::link(yan, ini));
            },
            "bağlantı" },
    };
    for (const Durum& d : durumlar) {
        SCOPED_TRACE(d.ad);
        dorvale::test::TestOrtami ortam;
        QStringList bildirilen;
        Registry::setYazmaHatasiBildirimi([&](const QString& dosya) { bildirilen << dosya; });
        Registry r;
        const QString yan = QFileInfo(r.file()).absolutePath() + u"/hedef"_s;
        QDir().mkpath(QFileInfo(r.file()).absolutePath());
        d.hazirla(r.file(), yan);
        const QByteArray once = QFileInfo(r.file()).isFile() ? icerik(r.file()) : QByteArray();
        // Read first, as the program's start does, then asked what is wrong with it.
        EXPECT_EQ(r.readText(u"Vantoro\\Dorvale"_s, u"Hide"_s), QString());
        const QString sorun = r.okumaSorunu();
        EXPECT_TRUE(sorun.contains(QString::fromUtf8(d.metinde))) << sorun.toStdString();
        EXPECT_TRUE(sorun.contains(QDir::toNativeSeparators(r.file())));
        EXPECT_FALSE(sorun.contains(u"izni"_s)) << sorun.toStdString();

        r.writeText(u"Vantoro\\Dorvale"_s, u"Hide"_s, u"Yes"_s);
        r.writeMany({ { u"Vantoro\\Dorvale\\Settings"_s, u"Once"_s, 1 } });
        if (d.yazilir) {
            EXPECT_TRUE(bildirilen.isEmpty());
            EXPECT_EQ(icerik(r.file() + u".bozuk"_s), once);
            EXPECT_EQ(r.readText(u"Vantoro\\Dorvale"_s, u"Hide"_s), u"Yes"_s);
            EXPECT_EQ(r.readDword(u"Vantoro\\Dorvale\\Settings"_s, u"Once"_s), 1);
            EXPECT_TRUE(r.okumaSorunu().isEmpty()) << r.okumaSorunu().toStdString();
            Registry::setYazmaHatasiBildirimi({});
            continue;
        }
        EXPECT_EQ(bildirilen.size(), 2);
        struct stat st { };
        const bool bagli = QFileInfo(r.file()).isSymLink();
        if (bagli) {
            ASSERT_EQ(::lstat(QFile::encodeName(yan).constData(), &st), 0);
            EXPECT_FALSE(S_ISREG(st.st_mode)); // the pipe or folder it points at is still that
        } else if (QFileInfo(r.file()).isFile()) {
            EXPECT_EQ(icerik(r.file()), once);
        } else {
            EXPECT_TRUE(QFileInfo(r.file()).isDir());
        }
        Registry::setYazmaHatasiBildirimi({});
    }
}

// The settings file damaged once, written anew, then damaged again (and once more as the
// first time): each damage is kept in a copy of its own, never over an earlier one, and the
// notice names the copy that holds what the file is now.
TEST_F(RegistryTest, EachDamageIsKeptInItsOwnCopy)
{
    Registry r;
    QDir().mkpath(QFileInfo(r.file()).absolutePath());
    const QString yol = QDir::toNativeSeparators(r.file());
    auto boz = [&r](const QByteArray& b) {
        QFile f(r.file());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(b);
    };
    const QByteArray birinci = cop();
    const QByteArray ikinci = "[vantoro\x01\n\xff\xfe=ikinci\n" + cop().right(100);
    const struct {
        const char* ad;
        QByteArray bozuk;
        QString kopya; // where this damage is kept
        QStringList kopyalar; // the copies beside the file afterwards, in order
    } adimlar[] = {
        { "first damage", birinci, u".bozuk"_s, { u".bozuk"_s } },
        { "second damage", ikinci, u".bozuk.2"_s, { u".bozuk"_s, u".bozuk.2"_s } },
        { "the first damage again", birinci, u".bozuk"_s, { u".bozuk"_s, u".bozuk.2"_s } },
    };
    int deger = 0;
    for (const auto& a : adimlar) {
        SCOPED_TRACE(a.ad);
        boz(a.bozuk);
        EXPECT_EQ(r.readText(u"Vantoro\\Dorvale"_s, u"Hide"_s), QString());
        const QString sorun = r.okumaSorunu();
        EXPECT_TRUE(sorun.contains(u"\""_s + yol + a.kopya + u"\""_s)) << sorun.toStdString();
        r.writeMany({ { u"Vantoro\\Dorvale\\Settings"_s, u"Once"_s, ++deger } });
        EXPECT_EQ(r.readDword(u"Vantoro\\Dorvale\\Settings"_s, u"Once"_s), deger);
        EXPECT_TRUE(r.okumaSorunu().isEmpty()) << r.okumaSorunu().toStdString();
        EXPECT_EQ(icerik(r.file() + a.kopya), a.bozuk);
        QStringList kopyalar;
        for (const QString& ad : QDir(QFileInfo(r.file()).absolutePath()).entryList(QDir::Files, QDir::Name))
            if (ad.startsWith(QFileInfo(r.file()).fileName() + u".bozuk"_s))
                kopyalar << ad.mid(QFileInfo(r.file()).fileName().size());
        EXPECT_EQ(kopyalar, a.kopyalar);
    }
    EXPECT_EQ(icerik(r.file() + u".bozuk"_s), birinci);
    EXPECT_EQ(icerik(r.file() + u".bozuk.2"_s), ikinci);
}

// A link to a regular file of this user's is written through: the file takes the value and
// the link stays a link.
TEST_F(RegistryTest, ALinkToTheUsersOwnFileIsWrittenThrough)
{
    Registry r;
    const QString hedef = ortam.kok() + u"/ayarlar.ini"_s;
    {
        QFile f(hedef);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    QDir().mkpath(QFileInfo(r.file()).absolutePath());
    ASSERT_TRUE(QFile::link(hedef, r.file()));
    EXPECT_TRUE(r.okumaSorunu().isEmpty());
    r.writeText(u"Vantoro\\Dorvale"_s, u"Hide"_s, u"Yes"_s);
    EXPECT_TRUE(QFileInfo(r.file()).isSymLink());
    EXPECT_EQ(Registry(hedef).readText(u"Vantoro\\Dorvale"_s, u"Hide"_s), u"Yes"_s);
}

// Run as root: a link to another account's file is not written through either.
TEST_F(RegistryTest, ALinkToAnotherAccountsFileIsNotWrittenThrough)
{
    if (::getuid() != 0)
        GTEST_SKIP() << "needs root to give the file to another account";
    Registry r;
    const QString hedef = ortam.kok() + u"/baskasinin.ini"_s;
    {
        QFile f(hedef);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("[x]\na=1\n");
    }
    ASSERT_EQ(::chown(QFile::encodeName(hedef).constData(), 65534, 65534), 0);
    QDir().mkpath(QFileInfo(r.file()).absolutePath());
    ASSERT_TRUE(QFile::link(hedef, r.file()));
    EXPECT_TRUE(r.okumaSorunu().contains(u"bağlantı"_s));
    r.writeText(u"Vantoro\\Dorvale"_s, u"Hide"_s, u"Yes"_s);
    EXPECT_EQ(icerik(hedef), QByteArray("[x]\na=1\n"));
    struct stat st { };
    ASSERT_EQ(::stat(QFile::encodeName(hedef).constData(), &st), 0);
    EXPECT_EQ(st.st_uid, 65534u);
}

} // namespace
