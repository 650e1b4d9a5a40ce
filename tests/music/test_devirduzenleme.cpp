// Edits of the play queue across the break broadcast's hand-over, the "play" caption after a
// playlist load, and a click on the track that is already current.
#include "muziksayfasi.hpp"
#include "muziktest.hpp"

#include <QAction>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

using namespace dorvale;
using namespace dorvale::test;

namespace {

class DevirDuzenlemeTest : public MuzikTest {
protected:
    static QStringList kuyrukAdlari(const MuzikCalar& m)
    {
        QStringList l;
        for (const Parca& p : m.kuyruk().parcalar())
            l << p.adi;
        return l;
    }
    void ekle(const QString& ad)
    {
        calar->lblPath_Change(QStringLiteral("/m/") + ad + QStringLiteral(".mp3"));
        calar->txtAciklama_Change(ad);
        calar->btnEkle_Click();
    }
    // The bell engine's hand-over to break music, in its order.
    void devret(int id)
    {
        calar->muzikleriYukle(static_cast<qint16>(id));
        mediaPlayer.stop();
        calar->yayinIsaretle();
        calar->mediaPlay();
    }
};

// "Seçileni Değiştir" on track 2 of the active playlist, then the exit bell hands over to
// another playlist: the edit ends with the queue it was begun on, so "Değiştir" cannot put
// the file in the place of the broadcast playlist's track 2.
TEST_F(DevirDuzenlemeTest, DevirDuzenlemeyiBitirirYayinListesininParcasiDegismez)
{
    const int a = listeEkle(QStringLiteral("A"), 3);
    const int b = listeEkle(QStringLiteral("B"), 3);
    aktifYap(a);
    calar->lstSimdi_Click(1);
    calar->cmdDegis_Click();
    ASSERT_EQ(calar->btnEkleBasligi(), QStringLiteral("Değiştir"));
    calar->txtAciklama_Change(QStringLiteral("yeni ad"));

    devret(b);
    EXPECT_FALSE(calar->duzenleniyor());
    EXPECT_EQ(calar->duzenlenenIndex(), -1);
    EXPECT_EQ(calar->btnEkleBasligi(), QStringLiteral("Listeye Ekle"));

    calar->btnEkle_Click();
    EXPECT_EQ(calar->kuyruk().parca(1).adi, QStringLiteral("B-1")) << "the broadcast track stays as it is";
    calar->cmdSave_Click(0);
    EXPECT_EQ(adlar(b),
        (QStringList {
            QStringLiteral("B-0"), QStringLiteral("B-1"), QStringLiteral("B-2"), QStringLiteral("yeni ad") }));
    EXPECT_EQ(adlar(a), (QStringList { QStringLiteral("A-0"), QStringLiteral("A-1"), QStringLiteral("A-2") }));
}

// A hand-over of the playlist being edited keeps the queue as shown: the edit goes on and
// lands on the same track.
TEST_F(DevirDuzenlemeTest, AyniListeninDevriDuzenlemeyiVeEklemeleriKorur)
{
    const int a = listeEkle(QStringLiteral("A"), 3);
    aktifYap(a);
    ekle(QStringLiteral("ek"));
    calar->lstSimdi_Click(1);
    calar->cmdDegis_Click();
    calar->txtAciklama_Change(QStringLiteral("yeni ad"));

    devret(a);
    EXPECT_EQ(kuyrukAdlari(*calar),
        (QStringList { QStringLiteral("A-0"), QStringLiteral("A-1"), QStringLiteral("A-2"), QStringLiteral("ek") }));
    EXPECT_TRUE(calar->calmaListesiDegisti());
    EXPECT_EQ(mediaPlayer.playState(), MediaPlayer::Playing);
    ASSERT_TRUE(calar->duzenleniyor());
    calar->btnEkle_Click();
    calar->cmdSave_Click(0);
    EXPECT_EQ(adlar(a),
        (QStringList {
            QStringLiteral("A-0"), QStringLiteral("yeni ad"), QStringLiteral("A-2"), QStringLiteral("ek") }));
    EXPECT_FALSE(calar->calmaListesiDegisti());
}

// Unsaved additions made on the active playlist outlive the hand-over: the flag stays, they
// are named, loading the playlist again brings them back, and "Listeyi Kaydet" (also the
// hide and exit questions' save) writes them into their own playlist only.
TEST_F(DevirDuzenlemeTest, KaydedilmemisEklemelerDevirdenSonraKendiListesineKaydedilir)
{
    const int a = listeEkle(QStringLiteral("A"), 2);
    const int b = listeEkle(QStringLiteral("B"), 2);
    aktifYap(a);
    ekle(QStringLiteral("ek"));
    devret(b);
    EXPECT_EQ(kuyrukAdlari(*calar), (QStringList { QStringLiteral("B-0"), QStringLiteral("B-1") }));
    EXPECT_TRUE(calar->calmaListesiDegisti()) << "the exit and hide questions still offer the save";
    EXPECT_EQ(calar->listeler().degisenListeler(), QStringList { QStringLiteral("A") });
    EXPECT_EQ(calar->listeler().bekleyenListeler(), QList<int> { a });

    // Loading A again (by hand) shows the additions, still unsaved; B's queue had no change.
    aktifYap(a);
    EXPECT_EQ(
        kuyrukAdlari(*calar), (QStringList { QStringLiteral("A-0"), QStringLiteral("A-1"), QStringLiteral("ek") }));
    EXPECT_TRUE(calar->calmaListesiDegisti());
    EXPECT_TRUE(calar->listeler().bekleyenListeler().isEmpty());

    // The next break: saved from there, into A; B stays as stored.
    devret(b);
    calar->cmdSave_Click(0);
    EXPECT_EQ(adlar(a), (QStringList { QStringLiteral("A-0"), QStringLiteral("A-1"), QStringLiteral("ek") }));
    EXPECT_EQ(adlar(b), (QStringList { QStringLiteral("B-0"), QStringLiteral("B-1") }));
    EXPECT_FALSE(calar->calmaListesiDegisti());
    EXPECT_TRUE(calar->listeler().degisenListeler().isEmpty());
    EXPECT_EQ(baglam.calmaListeId, a);
    EXPECT_EQ(kuyrukAdlari(*calar), (QStringList { QStringLiteral("B-0"), QStringLiteral("B-1") }))
        << "the broadcast plays on as it was";
}

// Changes on both sides of a hand-over: each lands in its own playlist with one save. A queue
// that named no playlist asks for a name, and a cancelled name keeps its changes unsaved.
TEST_F(DevirDuzenlemeTest, IkiListedeDegisiklikHerbiriKendiListesine)
{
    const int b = listeEkle(QStringLiteral("B"), 1);
    // No active playlist: tracks added by hand.
    ekle(QStringLiteral("elle"));
    devret(b);
    ekle(QStringLiteral("teneffuse"));
    EXPECT_EQ(calar->listeler().degisenListeler(), (QStringList { QStringLiteral("B"), QString() }));

    prompts.inputAnswers.push_back(std::nullopt); // the name question is cancelled
    calar->cmdSave_Click(0);
    EXPECT_EQ(adlar(b), (QStringList { QStringLiteral("B-0"), QStringLiteral("teneffuse") }));
    EXPECT_TRUE(calar->calmaListesiDegisti()) << "the unnamed queue's track is still offered";

    prompts.inputAnswers.push_back(QStringLiteral("Sabah"));
    calar->cmdSave_Click(0);
    EXPECT_FALSE(calar->calmaListesiDegisti());
    const int sabah = baglam.calmaListeId;
    EXPECT_NE(sabah, 0);
    EXPECT_EQ(adlar(sabah), QStringList { QStringLiteral("elle") });
    EXPECT_EQ(adlar(b), (QStringList { QStringLiteral("B-0"), QStringLiteral("teneffuse") }));
}

// A queue emptied with "Listeyi Temizle" (a clear changes no stored row) and then replaced by
// a break broadcast: the save of the changes kept for it never writes the empty queue over its
// playlist's tracks, and nothing is offered any more.
TEST_F(DevirDuzenlemeTest, TemizlenenKuyrukDevirdenSonraListesiniBosaltmaz)
{
    const int a = listeEkle(QStringLiteral("A"), 2);
    const int b = listeEkle(QStringLiteral("B"), 2);
    aktifYap(a);
    ekle(QStringLiteral("ek"));
    prompts.messageAnswers.push_back(Prompts::Yes);
    calar->cmdClear_Click();
    ASSERT_TRUE(calar->kuyruk().bos());
    devret(b);
    calar->cmdSave_Click(0);
    EXPECT_EQ(adlar(a), (QStringList { QStringLiteral("A-0"), QStringLiteral("A-1") }));
    EXPECT_EQ(adlar(b), (QStringList { QStringLiteral("B-0"), QStringLiteral("B-1") }));
    EXPECT_FALSE(calar->calmaListesiDegisti());
    EXPECT_TRUE(calar->listeler().bekleyenListeler().isEmpty());
}

// "Çalma Listesini Yükle" while music plays stops it: "play" reads "Yürüt" again, and
// pressing it asks the classroom question before the music starts.
TEST_F(DevirDuzenlemeTest, ListeYuklemeMuzigiDurdurunBaslikYurutOlur)
{
    const int a = listeEkle(QStringLiteral("A"), 2);
    aktifYap(a);
    calar->barPlay_ButtonClick(QStringLiteral("play"));
    ASSERT_EQ(calar->yurutBasligi(), QStringLiteral("Duraklat"));
    ASSERT_EQ(zil.soruSayisi, 1);

    calar->tbarZilLst_ButtonClick(QStringLiteral("yukle"));
    EXPECT_NE(mediaPlayer.playState(), MediaPlayer::Playing);
    EXPECT_EQ(calar->yurutBasligi(), QStringLiteral("Yürüt"));
    EXPECT_EQ(calar->yurutResmi(), 1);

    zil.cevap = false;
    calar->barPlay_ButtonClick(QStringLiteral("play"));
    EXPECT_EQ(zil.soruSayisi, 2);
    EXPECT_NE(mediaPlayer.playState(), MediaPlayer::Playing) << "no music without the classroom question";

    // "Listeyi Temizle" while music plays: the music stops and the caption follows.
    zil.cevap = true;
    calar->barPlay_ButtonClick(QStringLiteral("play"));
    ASSERT_EQ(mediaPlayer.playState(), MediaPlayer::Playing);
    prompts.messageAnswers.push_back(Prompts::Yes);
    calar->cmdClear_Click();
    EXPECT_EQ(mediaPlayer.playState(), MediaPlayer::Stopped);
    EXPECT_EQ(calar->yurutBasligi(), QStringLiteral("Yürüt"));
}

// After a start or a hand-over the current track is highlighted; clicking it (a click, not a
// new selection) enables the queue keys.
TEST_F(DevirDuzenlemeTest, VurguluParcayaTiklamaKuyrukTuslariniAcar)
{
    const int a = listeEkle(QStringLiteral("A"), 3);
    const int b = listeEkle(QStringLiteral("B"), 3);
    MuzikSayfasi sayfa(*calar);
    sayfa.resize(900, 700);
    sayfa.show();
    aktifYap(a);
    devret(b);
    auto* degis = sayfa.findChild<QPushButton*>(QStringLiteral("cmdDegis"));
    ASSERT_TRUE(degis);
    const int c = calar->kuyruk().secili();
    ASSERT_GE(c, 0);
    ASSERT_EQ(sayfa.lstSimdi()->currentRow(), c);
    ASSERT_FALSE(degis->isEnabled());

    QListWidgetItem* item = sayfa.lstSimdi()->item(c);
    QTest::mouseClick(
        sayfa.lstSimdi()->viewport(), Qt::LeftButton, {}, sayfa.lstSimdi()->visualItemRect(item).center());
    EXPECT_TRUE(degis->isEnabled());
    EXPECT_TRUE(sayfa.findChild<QPushButton*>(QStringLiteral("cmdSave0"))->isEnabled());
    EXPECT_EQ(calar->kuyruk().secili(), c);
}

} // namespace

// A new name reaches every place the playlist's name stands: the list, the frame of the queue
// that shows it, the active playlist, and the changes kept for it while the break plays
// another one (the exit question names it so).
TEST_F(DevirDuzenlemeTest, YeniAdListeninHerYerineUlasir)
{
    const int a = listeEkle(QStringLiteral("A"), 2);
    const int b = listeEkle(QStringLiteral("B"), 2);
    aktifYap(a);
    ekle(QStringLiteral("ek"));
    devret(b);
    calar->calmaListeleriYukle();

    calar->lstPlay_Click(0);
    prompts.inputAnswers.push_back(QStringLiteral("Sabah"));
    calar->listeAdDegistir();
    EXPECT_EQ(calar->listeler().degisenListeler(), QStringList { QStringLiteral("Sabah") });
    EXPECT_EQ(baglam.calmaListeAdi, QStringLiteral("Sabah"));

    calar->lstPlay_Click(1);
    prompts.inputAnswers.push_back(QStringLiteral("Teneffüs"));
    calar->listeAdDegistir();
    EXPECT_EQ(calar->frameYurutmeBasligi(), QStringLiteral("Yürütme Listesi(Teneffüs)"));
    EXPECT_EQ(calar->calmaListeleri(),
        (QList<QPair<QString, int>> { { QStringLiteral("Sabah"), a }, { QStringLiteral("Teneffüs"), b } }));

    // The kept changes are saved under the new name's playlist, with no name question.
    calar->cmdSave_Click(0);
    EXPECT_EQ(adlar(a), (QStringList { QStringLiteral("A-0"), QStringLiteral("A-1"), QStringLiteral("ek") }));
    EXPECT_TRUE(prompts.inputAnswers.empty());
    EXPECT_FALSE(calar->calmaListesiDegisti());
}
