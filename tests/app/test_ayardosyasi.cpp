// The per-user settings file as a school may find it: damaged, or a link to something that
// is not the user's file. The program says what it is once, at the start, rings as usual,
// and loses nothing: a damaged file is kept whole beside the one it writes anew, anything
// else is left as it is.
#include "baglama.hpp"
#include "frmmain.hpp"
#include "kayit.hpp"
#include "registry.hpp"
#include "uygulamatesti.hpp"
#include "zilmotoru.hpp"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTabWidget>

#include <sys/stat.h>

using namespace Qt::StringLiterals;
using namespace dorvale;

namespace {

class AyarDosyasiTest : public test::UygulamaTesti {
protected:
    void yenidenBaslat()
    {
        TearDown();
        prompts.kayitlar.clear();
        SetUp();
        QCoreApplication::processEvents();
    }
    int say(const QString& parca) const { return prompts.metinler().filter(parca).size(); }
};

TEST_F(AyarDosyasiTest, ADamagedFileIsSaidToBeDamagedOnceAndKept)
{
    const QString ini = Registry().file();
    struct Durum {
        const char* ad;
        const char* metinde;
    };
    for (const Durum& d :
        { Durum { "garbage", "bozuk" }, Durum { "folder", "klasör" }, Durum { "pipe link", "bağlantı" } }) {
        SCOPED_TRACE(d.ad);
        // The file is found so at a start: the run before has ended (its end writes the file).
        TearDown();
        QFile::remove(ini);
        QDir(ini).removeRecursively();
        const QString ad = QString::fromLatin1(d.ad);
        if (ad == u"garbage"_s) {
            QFile f(ini);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write("[vantoro\x01\x02\x03\n\xff\xfe=\n");
        } else if (ad == u"folder"_s) {
            QDir().mkpath(ini);
        } else {
            const QString boru = ortam.kok() + u"/boru"_s;
            ASSERT_EQ(::mkfifo(QFile::encodeName(boru).constData(), 0600), 0);
            ASSERT_TRUE(QFile::link(boru, ini));
        }
        const QByteArray once = QFileInfo(ini).isFile() && !QFileInfo(ini).isSymLink() ? [&] {
            QFile f(ini);
            return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        }()
                                                                                        : QByteArray();
        yenidenBaslat();
        EXPECT_TRUE(cikislar.isEmpty());
        EXPECT_EQ(say(QString::fromUtf8(d.metinde)), 1) << prompts.metinler().join(u'|').toStdString();
        EXPECT_EQ(say(u"izni"_s), 0) << prompts.metinler().join(u'|').toStdString();

        // A save says nothing more. A file with unreadable lines is kept whole beside it and
        // written anew; anything else in its place is left as it is.
        uyg->pencere().tabMenu()->setCurrentIndex(0);
        uyg->pencere().Form_KeyDown(Qt::Key_F2, {});
        QCoreApplication::processEvents();
        EXPECT_EQ(prompts.kayitlar.size(), 1) << prompts.metinler().join(u'|').toStdString();
        if (!once.isEmpty()) {
            QFile f(ini + u".bozuk"_s);
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            EXPECT_EQ(f.readAll(), once);
            EXPECT_TRUE(Registry().okumaSorunu().isEmpty());
            EXPECT_EQ(regDwordOku(RegKok::CurrentUser, ayarAnahtari(), u"FirstStart"_s), 1);
            QFile::remove(ini + u".bozuk"_s);
        }
        if (ad == u"pipe link"_s) {
            struct stat st { };
            ASSERT_EQ(::stat(QFile::encodeName(ini).constData(), &st), 0);
            EXPECT_TRUE(S_ISFIFO(st.st_mode));
            QFile::remove(ini);
            QFile::remove(ortam.kok() + u"/boru"_s);
        }
    }
}

// A damaged file in a folder that takes no write (mounted read-only): the notice does not
// promise a rewrite and a kept copy that cannot happen; it says the options cannot be saved.
// Nothing more is said at a save, and the file stays as it was.
TEST_F(AyarDosyasiTest, ADamagedFileInAFolderThatCannotBeWrittenIsSaidToStayUnsaved)
{
    const QString ini = Registry().file();
    TearDown();
    const QByteArray bozuk = "[vantoro\x01\x02\x03\n\xff\xfe=\n";
    {
        QFile f(ini);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bozuk);
    }
    test::Baglama baglama;
    if (!baglama.kendineBagla(QFileInfo(ini).absolutePath()))
        GTEST_SKIP() << baglama.neden.toStdString();
    ASSERT_TRUE(baglama.saltOkunur(true));
    yenidenBaslat();
    EXPECT_TRUE(cikislar.isEmpty());
    ASSERT_EQ(prompts.kayitlar.size(), 1) << prompts.metinler().join(u'|').toStdString();
    const QString metin = prompts.kayitlar[0].metin;
    EXPECT_TRUE(metin.startsWith(u"Ayarlar dosyası bozuk, bazı satırları okunamadı: "_s)) << metin.toStdString();
    EXPECT_TRUE(metin.contains(u"dosya olduğu gibi kalır ve seçeneklerde yapılan değişiklikler kaydedilemez."_s))
        << metin.toStdString();
    EXPECT_FALSE(metin.contains(u".bozuk"_s)) << metin.toStdString();

    uyg->pencere().tabMenu()->setCurrentIndex(0);
    uyg->pencere().Form_KeyDown(Qt::Key_F2, {});
    QCoreApplication::processEvents();
    EXPECT_EQ(prompts.kayitlar.size(), 1) << prompts.metinler().join(u'|').toStdString();
    QFile f(ini);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), bozuk);
    EXPECT_FALSE(QFileInfo::exists(ini + u".bozuk"_s));
    TearDown(); // the program's end, while the folder is still read-only
}

} // namespace
