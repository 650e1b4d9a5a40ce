// The queue's steps with their boxes against a real database file: the browse and the
// multiple choice of the add-a-file box, removing and clearing, and the track's folder.
#include "kayit.hpp"
#include "muziktest.hpp"

using namespace dorvale;
using namespace dorvale::test;
using namespace Qt::StringLiterals;

namespace {

class KuyrukDuzenlemeTest : public MuzikTest { };

} // namespace

TEST_F(KuyrukDuzenlemeTest, GozatOtomatikEklerVeKlasoruHatirlar)
{
    baglam.ayar.chkOtoEkle = true;
    prompts.fileAnswers.push_back({ QStringLiteral("/müzik/klasör/şarkı.mp3") });
    calar->cmdGozat_Click();
    ASSERT_EQ(calar->kuyruk().sayi(), 1);
    EXPECT_EQ(calar->kuyruk().parca(0),
        (Parca { QStringLiteral("şarkı.mp3"), QStringLiteral("/müzik/klasör/şarkı.mp3"), 0 }));
    EXPECT_EQ(calar->kuyruk().secili(), 0);
    EXPECT_TRUE(calar->lblPath().isEmpty());
    EXPECT_TRUE(calar->txtAciklama().isEmpty());
    EXPECT_TRUE(calar->calmaListesiDegisti());
    EXPECT_TRUE(calar->kuyrukTuslariEtkin());
    EXPECT_EQ(regOku(RegKok::CurrentUser, ayarAnahtari(), QStringLiteral("mp3dir")), QStringLiteral("/müzik/klasör/"));

    // Without auto-add the box only fills; a cancelled dialog changes nothing.
    baglam.ayar.chkOtoEkle = false;
    prompts.fileAnswers.push_back({ QStringLiteral("/a/b.wav") });
    calar->cmdGozat_Click();
    EXPECT_EQ(calar->kuyruk().sayi(), 1);
    EXPECT_EQ(calar->lblPath(), QStringLiteral("/a/b.wav"));
    EXPECT_EQ(calar->txtAciklama(), QStringLiteral("b.wav"));
    EXPECT_TRUE(calar->btnEkleEtkin());
    EXPECT_TRUE(calar->cmdCalEtkin());
    calar->cmdGozat_Click();
    EXPECT_EQ(calar->lblPath(), QStringLiteral("/a/b.wav"));
}

TEST_F(KuyrukDuzenlemeTest, CokluSecim)
{
    prompts.fileAnswers.push_back({ QStringLiteral("/k/tek.mp3") });
    calar->btnCokluSecim_Click();
    ASSERT_EQ(calar->kuyruk().sayi(), 1);
    EXPECT_EQ(calar->kuyruk().parca(0).adi, QStringLiteral("/k/tek.mp3")) << "one file: its full path as name";
    prompts.fileAnswers.push_back({ QStringLiteral("/k/a.mp3"), QStringLiteral("/k/b.mp3") });
    calar->btnCokluSecim_Click();
    ASSERT_EQ(calar->kuyruk().sayi(), 3);
    EXPECT_EQ(calar->kuyruk().parca(1), (Parca { QStringLiteral("a.mp3"), QStringLiteral("/k/a.mp3"), 0 }));
    EXPECT_EQ(calar->kuyruk().parca(2).adi, QStringLiteral("b.mp3"));
    EXPECT_EQ(calar->kuyruk().secili(), 0);
    calar->btnCokluSecim_Click(); // cancelled
    EXPECT_EQ(calar->kuyruk().sayi(), 3);
}

TEST_F(KuyrukDuzenlemeTest, SilVeTemizle)
{
    kuyrukKur(3);
    calar->lstSimdi_Click(2);
    prompts.messageAnswers.push_back(Prompts::No);
    calar->cmdDelete_Click();
    EXPECT_EQ(prompts.kayitlar.last().metin,
        QStringLiteral("p2\r\nBu Parçayı Yürütme Listesinden Silmek İstediğinize Emin misiniz?"));
    EXPECT_EQ(calar->kuyruk().sayi(), 3);
    prompts.messageAnswers.push_back(Prompts::Yes);
    calar->cmdDelete_Click();
    EXPECT_EQ(calar->kuyruk().sayi(), 2);
    EXPECT_EQ(calar->kuyruk().secili(), 0) << "the first track becomes current";

    // Removing the last track disables the buttons and stops the music.
    calar->barPlay_ButtonClick(QStringLiteral("play"));
    for (int i = 0; i < 2; ++i) {
        prompts.messageAnswers.push_back(Prompts::Yes);
        calar->cmdDelete_Click();
    }
    EXPECT_TRUE(calar->kuyruk().bos());
    EXPECT_FALSE(calar->kuyrukTuslariEtkin());
    EXPECT_EQ(mediaPlayer.playState(), MediaPlayer::Stopped);
    EXPECT_EQ(calar->yurutBasligi(), QStringLiteral("Yürüt"));

    // No selection: the plural question, nothing removed; an empty queue: no question.
    const auto sorular = prompts.kayitlar.size();
    calar->cmdClear_Click();
    EXPECT_EQ(prompts.kayitlar.size(), sorular);
    kuyrukKur(2);
    prompts.messageAnswers.push_back(Prompts::Yes);
    calar->cmdClear_Click();
    EXPECT_TRUE(calar->kuyruk().bos());
}

TEST_F(KuyrukDuzenlemeTest, SecimsizSilCogulSoruSorar)
{
    kuyrukKur(0);
    calar->lblPath_Change(QStringLiteral("/x.mp3"));
    calar->txtAciklama_Change(QStringLiteral("x"));
    calar->btnEkle_Click();
    calar->parcaKaldir(5); // out of range: nothing
    EXPECT_EQ(calar->kuyruk().sayi(), 1);
    // Force "no selection" as after a queue refill by the engine of an empty list (the
    // unsaved track is kept aside for its own queue).
    calar->muzikleriYukle(static_cast<qint16>(listeEkle(QStringLiteral("boş"), 0)));
    ASSERT_TRUE(calar->kuyruk().bos());
    prompts.messageAnswers.push_back(Prompts::Yes);
    calar->cmdDelete_Click();
    EXPECT_EQ(prompts.kayitlar.last().metin,
        QStringLiteral(" Seçtiğiniz Parçaları Yürütme Listesinden Silmek İstediğinize Emin misiniz?"));
}

TEST_F(KuyrukDuzenlemeTest, DosyaKonumunuAcYalnizcaKlasorAcar)
{
    const QString klasor = ortam.kok() + QStringLiteral("/Müzik");
    QDir().mkpath(klasor);
    calar->lblPath_Change(klasor + QStringLiteral("/a.mp3"));
    calar->txtAciklama_Change(QStringLiteral("a"));
    calar->btnEkle_Click();
    calar->mnuYer_Click();
    EXPECT_EQ(shell.acilanlar, QStringList { klasor + QStringLiteral("/") });

    calar->lblPath_Change(QStringLiteral("calistir.sh"));
    calar->txtAciklama_Change(QStringLiteral("b"));
    calar->btnEkle_Click();
    calar->lstSimdi_Click(1);
    calar->mnuYer_Click();
    EXPECT_EQ(shell.acilanlar.size(), 1) << "a path without a folder is never opened";
}

// A track removed while the music plays: the playing file plays on, the first track is the
// selected one, and the player still knows which track of the queue plays, so that a fault
// of the playing file afterwards takes that track out (or, when it is the one removed, none).
TEST_F(KuyrukDuzenlemeTest, CalarkenKaldirilanParcaCalaniVeSecimiBozmaz)
{
    baglam.ayar.hataKaldir = true;
    const struct {
        int kaldirilan;
        QStringList hatadanSonra; // the queue once the playing file has failed
    } durumlar[] = {
        { 2, { u"p0"_s, u"p1"_s, u"p3"_s } }, // the playing track itself: nothing more leaves
        { 0, { u"p1"_s, u"p3"_s } }, // a track before it
        { 3, { u"p0"_s, u"p1"_s } }, // a track after it
    };
    for (const auto& d : durumlar) {
        SCOPED_TRACE(d.kaldirilan);
        if (!calar->kuyruk().bos()) {
            prompts.messageAnswers.push_back(Prompts::Yes);
            calar->cmdClear_Click();
        }
        kuyrukKur(4);
        calar->lstSimdi_Click(2);
        calar->barPlay_ButtonClick(u"play"_s);
        ASSERT_EQ(mediaPlayer.url(), yol(2));

        calar->lstSimdi_Click(d.kaldirilan);
        prompts.messageAnswers.push_back(Prompts::Yes);
        calar->cmdDelete_Click();
        EXPECT_EQ(mediaPlayer.url(), yol(2)) << "the playing file plays on";
        EXPECT_EQ(mediaPlayer.playState(), MediaPlayer::Playing);
        EXPECT_EQ(calar->kuyruk().secili(), 0);
        EXPECT_EQ(calar->yurutBasligi(), u"Duraklat"_s);

        mediaPlayer.hataVer();
        teslimEt();
        QStringList adlar;
        for (const Parca& p : calar->kuyruk().parcalar())
            adlar << p.adi;
        EXPECT_EQ(adlar, d.hatadanSonra);
        EXPECT_EQ(mediaPlayer.playState(), MediaPlayer::Playing) << "the music goes on";
    }
}
