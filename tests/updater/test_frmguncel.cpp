// The updater window shows the procedure's state and hands it the clicks.
#include "fakeprompts.hpp"
#include "fakeshell.hpp"
#include "frmguncel.hpp"
#include "guncelleyici.hpp"
#include "testanahtari.hpp"
#include "testortami.hpp"
#include "yerelsunucu.hpp"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Covers what the window does without a server: its first state, Esc, the link and closing. The
// configured address is a local port where no answer is expected, so no test here gets as far as a
// download.
class FrmGuncelTest : public dorvale::test::OrtamliTest {
protected:
    FrmGuncelTest()
        : g(prompts, shell, ayarlar(), ortam.programKlasoru())
        , pencere(g)
    { }
    // Static because it runs in the constructor's initialiser list, while the members are still
    // being built, and so must not depend on them.
    static dorvale::GuncelleyiciAyarlari ayarlar()
    {
        dorvale::GuncelleyiciAyarlari a;
        a.sunucuAdresi = u"http://127.0.0.1:1"_s;
        a.tamKurulumAdresi = u"https://www.vantoro.com.tr/download/VantoroDorvale.exe"_s;
        return a;
    }
    // sendEvent delivers the key to the window at once, without needing focus or an event loop, so
    // the effect can be checked on the next line.
    void esc()
    {
        QKeyEvent olay(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(&pencere, &olay);
    }

    // Declaration order matters: members are built in this order, the procedure is given the
    // prompts and the shell, and the window is given the procedure. Destruction runs the other
    // way, so the window goes first.
    dorvale::test::FakePrompts prompts;
    dorvale::test::FakeShell shell;
    dorvale::Guncelleyici g;
    dorvale::FrmGuncel pencere;
};

TEST_F(FrmGuncelTest, StartsReadyWithItsTexts)
{
    EXPECT_EQ(pencere.windowTitle(), u"Vantoro Dorvale Güncelleme"_s);
    EXPECT_EQ(pencere.basla()->text(), u"Şimdi Yükselt"_s);
    EXPECT_EQ(pencere.btniptal()->text(), u" İptal"_s);
    EXPECT_EQ(pencere.cmdClose()->text(), u"Kapat"_s);
    EXPECT_TRUE(pencere.lblActive()->text().contains(u"Programın Tamamını İndirmek için buraya tıklayınız"_s));
    EXPECT_TRUE(pencere.basla()->isEnabled());
    EXPECT_FALSE(pencere.btniptal()->isEnabled());
    EXPECT_TRUE(pencere.cmdClose()->isEnabled());
    EXPECT_TRUE(pencere.durum()->text().isEmpty());
    EXPECT_TRUE(pencere.pbar()->format().isEmpty());
}

TEST_F(FrmGuncelTest, EscCancelsOnlyWhileCancelIsPossible)
{
    esc();
    EXPECT_TRUE(prompts.kayitlar.isEmpty());

    pencere.basla()->click(); // nothing listens on port 1: the fetch fails later
    // Read directly after the click, before the test waits for any network reply, so this is the
    // first status text and the failure has not arrived yet.
    EXPECT_EQ(pencere.durum()->text(), u"İnternet bağlantınız kontrol ediliyor"_s);
    EXPECT_FALSE(pencere.btniptal()->isEnabled()) << "the buttons change only after the version text";
}

TEST_F(FrmGuncelTest, TheLinkAndTheCloseBoxReachTheProcedure)
{
    // The signal is emitted directly in place of a mouse click. The "#" is not what gets opened;
    // the address comes from the full-setup setting.
    emit pencere.lblActive()->linkActivated(u"#"_s);
    EXPECT_EQ(shell.acilanlar, QStringList { u"https://www.vantoro.com.tr/download/VantoroDorvale.exe"_s });

    // The close box after a cancel deletes the download.
    const QString indirilen = QDir(ortam.programKlasoru()).filePath(u"dorvale_down"_s);
    // An empty file plays the part of an earlier download. Closing may delete it only after a
    // cancel, and none has happened here.
    QFile f(indirilen);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    pencere.show();
    pencere.close();
    EXPECT_TRUE(QFile::exists(indirilen)) << "kept: no cancel happened";
}

// The window over a real procedure and a local server.
class FrmGuncelSunucuTest : public dorvale::test::OrtamliTest {
protected:
    // The resources form a chain: a version text, a text naming the program file, and the file
    // itself. The name in the second must match the path of the third, or the download finds
    // nothing.
    FrmGuncelSunucuTest()
    {
        dorvale::test::YerelSunucu::Kaynak surum;
        surum.govde = "v.2.7.0";
        sunucu.kaynaklar.insert("/dorvale/surumZil2.txt", surum);
        dorvale::test::YerelSunucu::Kaynak ad;
        ad.govde = "Dorvale_v27";
        sunucu.kaynaklar.insert("/dorvale/zildosya2.txt", ad);
        program.govde = QByteArray(6000, 'p');
        program.headUzunluk = 4000; // the server sends more than it announced
        sunucu.kaynaklar.insert("/dorvale/Dorvale_v27", program);
        // The address comes from the running server object, so the settings are completed here.
        // Each test creates its own procedure later, after adjusting the resources it needs.
        a.sunucuAdresi = sunucu.adres();
        a.imzaAnahtari = anahtar.acikAnahtar();
    }

    dorvale::test::YerelSunucu sunucu;
    dorvale::test::YerelSunucu::Kaynak program;
    dorvale::test::TestAnahtari anahtar;
    dorvale::GuncelleyiciAyarlari a;
    dorvale::test::FakePrompts prompts;
    dorvale::test::FakeShell shell;
};

TEST_F(FrmGuncelSunucuTest, ProgressBeyondTheAnnouncedSizeStaysOnTheBar)
{
    dorvale::Guncelleyici g(prompts, shell, a, ortam.programKlasoru());
    dorvale::FrmGuncel pencere(g);
    pencere.basla()->click();
    ASSERT_TRUE(dorvale::test::bekle([&] { return g.asama() == dorvale::Guncelleyici::Asama::Hatali; }));
    EXPECT_EQ(pencere.pbar()->maximum(), 4000);
    // QProgressBar ignores values above its maximum, so the count must be limited to 4000 before
    // it is set, or the bar would stay at an earlier position.
    EXPECT_EQ(pencere.pbar()->value(), 4000);
    // The text is not limited like the bar: 6000 received of 4000 announced is 150%.
    EXPECT_EQ(pencere.pbar()->format(), u"150%"_s);
    EXPECT_EQ(pencere.durum()->text(), u"Dosya İndiriliyor Lütfen Bekleyiniz"_s);
    // After this failure the buttons stay as they were during the transfer, with cancel as the one
    // that can be pressed.
    EXPECT_FALSE(pencere.basla()->isEnabled());
    EXPECT_TRUE(pencere.btniptal()->isEnabled());
    EXPECT_FALSE(pencere.cmdClose()->isEnabled());
    EXPECT_EQ(prompts.metinler(), QStringList { u"Dosya İndirme Hatası Oluştu:\nCould not read Url"_s });
}

TEST_F(FrmGuncelSunucuTest, EscCancelsARunningTransferAndTheCloseBoxThenDeletesTheFile)
{
    sunucu.kaynaklar["/dorvale/Dorvale_v27"].headUzunluk = -2;
    // The server halts after 2048 of the 6000 bytes. Waiting for that value on the bar therefore
    // catches the transfer reliably in the middle.
    sunucu.kaynaklar["/dorvale/Dorvale_v27"].dur = 2048;
    dorvale::Guncelleyici g(prompts, shell, a, ortam.programKlasoru());
    dorvale::FrmGuncel pencere(g);
    pencere.show();
    pencere.basla()->click();
    ASSERT_TRUE(dorvale::test::bekle([&] { return pencere.pbar()->value() == 2048; }));
    QKeyEvent olay(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(&pencere, &olay);
    EXPECT_EQ(prompts.metinler(), QStringList { u"Güncelleme iptal edildi"_s });
    EXPECT_EQ(pencere.pbar()->value(), 0);
    EXPECT_TRUE(pencere.pbar()->format().isEmpty());
    EXPECT_EQ(pencere.durum()->text(), u"Güncelleme iptal edildi"_s);
    EXPECT_TRUE(pencere.basla()->isEnabled());
    EXPECT_FALSE(pencere.btniptal()->isEnabled());
    const QString indirilen = QDir(ortam.programKlasoru()).filePath(u"dorvale_down"_s);
    // Cancelling resets the window but keeps the partial file; it is the later close that removes
    // it, so the two checks must stay on either side of close().
    EXPECT_TRUE(QFile::exists(indirilen));
    pencere.close();
    EXPECT_FALSE(QFile::exists(indirilen));
}

} // namespace
