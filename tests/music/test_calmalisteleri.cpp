// Playlists against a real database file.
#include "calmalistesideposu.hpp"
#include "kayit.hpp"
#include "muziktest.hpp"

using namespace dorvale;
using namespace dorvale::test;

namespace {

// Exercises the playlist side of MuzikCalar: loading a playlist into the play queue, saving,
// renaming and deleting playlists, and the option boxes. Tests store playlists, drive the player
// through its click handlers, then compare three places that can differ: the queue in calar, the
// active playlist in baglam and the rows in the database. Answers go into prompts before the call
// that asks for them, and the log in prompts shows which questions and messages appeared.
// calmaId() reads the active playlist as stored in ayarlar, so a test can tell a stored choice
// from one held only in memory.
class CalmaListesiTest : public MuzikTest {
protected:
    static int calmaId() { return sayi(QStringLiteral("select calmaId from ayarlar")); }
};

} // namespace

// Activating a playlist must reach the context, both captions, the stored setting and the queue.
// The player gets the first track's path but stays silent, so play is enabled and nothing is heard
// until it is pressed.
TEST_F(CalmaListesiTest, ListeYukleAktifYaparVeDosyayiYalnizcaYukler)
{
    listeEkle(QStringLiteral("bir"), 2);
    const int iki = listeEkle(QStringLiteral("iki"), 3);
    aktifYap(iki);
    EXPECT_EQ(baglam.calmaListeId, iki);
    EXPECT_EQ(baglam.calmaListeAdi, QStringLiteral("iki"));
    EXPECT_EQ(calar->lblAktif(), QStringLiteral("iki"));
    EXPECT_EQ(calar->frameYurutmeBasligi(), QStringLiteral("Yürütme Listesi(iki)"));
    EXPECT_EQ(calmaId(), iki);
    EXPECT_EQ(calar->kuyruk().sayi(), 3);
    EXPECT_EQ(mediaPlayer.url(), QStringLiteral("/m/iki-0.mp3"));
    EXPECT_NE(mediaPlayer.playState(), MediaPlayer::Playing);
    EXPECT_TRUE(calar->tusEtkin(QStringLiteral("play")));
}

// One selection is carried through successive loads. With no selection, five tracks give index 0.
// After a click on 3, reloading the same five keeps 3, a two-track playlist pulls it back to 1,
// and an empty one leaves nothing to select.
TEST_F(CalmaListesiTest, YuklemedeSecimKorunurKirpilirYaDaIlkSecilir)
{
    const int bes = listeEkle(QStringLiteral("bes"), 5);
    const int iki = listeEkle(QStringLiteral("iki"), 2);
    const int bos = listeEkle(QStringLiteral("bos"), 0);
    calar->muzikleriYukle(static_cast<qint16>(bes));
    EXPECT_EQ(calar->kuyruk().secili(), 0) << "nothing selected: the first";
    calar->lstSimdi_Click(3);
    calar->muzikleriYukle(static_cast<qint16>(bes));
    EXPECT_EQ(calar->kuyruk().secili(), 3) << "kept";
    calar->muzikleriYukle(static_cast<qint16>(iki));
    EXPECT_EQ(calar->kuyruk().secili(), 1) << "clamped to the last";
    calar->muzikleriYukle(static_cast<qint16>(bos));
    EXPECT_TRUE(calar->kuyruk().bos());
    // An empty queue has nothing to play or step through, so the transport buttons must go off
    // together.
    for (const char* k : { "play", "stop", "geri", "ileri" })
        EXPECT_FALSE(calar->tusEtkin(QString::fromLatin1(k))) << k;
    EXPECT_EQ(baglam.calmaListeId, 0) << "loading the queue leaves the active playlist alone";
}

// With shuffle on, a load draws its selection instead of keeping the previous one, so repeated
// loads of the same playlist must land on different tracks.
TEST_F(CalmaListesiTest, KarisikYuklemeRastgeleSecer)
{
    const int id = listeEkle(QStringLiteral("on"), 10);
    calar->chkKarisik_Click(1);
    QSet<int> secimler;
    for (int i = 0; i < 20; ++i) {
        calar->muzikleriYukle(static_cast<qint16>(id));
        ASSERT_GE(calar->kuyruk().secili(), 0);
        secimler.insert(calar->kuyruk().secili());
    }
    // The draw is random, so the check is loose: 20 loads over 10 tracks must hit at least 4
    // different indexes. Even draws would miss that only about once in hundreds of millions of
    // runs.
    EXPECT_GT(secimler.size(), 3);
    // With two tracks and repeat-song the load still selects a track to play.
    const int iki = listeEkle(QStringLiteral("iki"), 2);
    // Shuffle is still on from the start of the test, so this load runs with both options set and
    // the smallest queue that offers a choice.
    calar->chkSarki_Click(1);
    calar->muzikleriYukle(static_cast<qint16>(iki));
    EXPECT_GE(calar->kuyruk().secili(), 0);
}

TEST_F(CalmaListesiTest, FarkliKaydetYeniListeOlusturur)
{
    const int eski = listeEkle(QStringLiteral("eski"), 2);
    aktifYap(eski);
    // Appends p0 behind the two tracks of the active playlist without storing it. The save below
    // therefore has to write both stored and unsaved tracks into the new playlist.
    kuyrukKur(1); // one more by hand
    // The blanks around the name must be trimmed before it is stored, as the check on
    // calmaListeAdi shows.
    prompts.inputAnswers.push_back(QStringLiteral("  Öğle Arası  "));
    int listelerDegisti = 0;
    QObject::connect(calar.get(), &MuzikCalar::calmaListeleriDegisti, [&] { ++listelerDegisti; });
    calar->cmdSave_Click(1);
    const int yeni = baglam.calmaListeId;
    ASSERT_NE(yeni, eski);
    EXPECT_EQ(baglam.calmaListeAdi, QStringLiteral("Öğle Arası"));
    EXPECT_EQ(calmaId(), yeni);
    EXPECT_EQ(adlar(yeni), (QStringList { QStringLiteral("eski-0"), QStringLiteral("eski-1"), QStringLiteral("p0") }));
    // The queue still came from the old playlist's rows, so a save that reused their IDs would
    // take the tracks away from it. The copy needs rows of its own.
    EXPECT_EQ(adlar(eski), (QStringList { QStringLiteral("eski-0"), QStringLiteral("eski-1") })) << "copied, not moved";
    EXPECT_FALSE(calar->calmaListesiDegisti());
    EXPECT_EQ(listelerDegisti, 1) << "both lists show the new playlist";
    EXPECT_EQ(calar->calmaListeleri().size(), 2);
    EXPECT_EQ(calar->lstPlaySecili(), -1);
}

// Saving under the active playlist's own name stops right after the name is entered: no overwrite
// question, no second header.
TEST_F(CalmaListesiTest, FarkliKaydetAyniAdlaHicbirSeyYapmaz)
{
    const int id = listeEkle(QStringLiteral("Sabah"), 2);
    aktifYap(id);
    prompts.inputAnswers.push_back(QStringLiteral("Sabah"));
    calar->cmdSave_Click(1);
    EXPECT_EQ(prompts.kayitlar.size(), 1) << "only the name question";
    EXPECT_EQ(sayi(QStringLiteral("select count(*) from listeler")), 1);
}

TEST_F(CalmaListesiTest, FarkliKaydetBaskaListeninAdiylaTurkceHarfDuyarsiz)
{
    const int aktif = listeEkle(QStringLiteral("aktif"), 2);
    const int diger = listeEkle(QStringLiteral("IŞIKLI"), 3);
    aktifYap(aktif);

    // No: nothing written.
    prompts.inputAnswers.push_back(QStringLiteral("ışıklı"));
    prompts.messageAnswers.push_back(Prompts::No);
    calar->cmdSave_Click(1);
    EXPECT_EQ(prompts.kayitlar.last().metin,
        QStringLiteral("Girmiş olduğunuz ayar adı daha önceden kaydedilmiş. Üzerine kaydetmek istiyormusunuz?"));
    EXPECT_EQ(baglam.calmaListeId, aktif);
    EXPECT_EQ(adlar(diger).size(), 3);

    // Yes: the other playlist gets the queue and becomes active.
    prompts.inputAnswers.push_back(QStringLiteral("ışıklı"));
    prompts.messageAnswers.push_back(Prompts::Yes);
    calar->cmdSave_Click(1);
    EXPECT_EQ(baglam.calmaListeId, diger);
    EXPECT_EQ(calmaId(), diger);
    // The three old tracks are replaced, not added to: the target ends with exactly the two tracks
    // from the queue.
    EXPECT_EQ(adlar(diger), (QStringList { QStringLiteral("aktif-0"), QStringLiteral("aktif-1") }));
    EXPECT_EQ(adlar(aktif).size(), 2) << "the playlist that was active keeps its tracks";
    EXPECT_EQ(sayi(QStringLiteral("select count(*) from listeler")), 2);
}

TEST_F(CalmaListesiTest, ILeBuyukİAyriAdlardir)
{
    listeEkle(QStringLiteral("İKİ"), 1);
    EXPECT_TRUE(CalmaListesiDeposu::adaGoreBul(QStringLiteral("iki")).has_value());
    EXPECT_FALSE(CalmaListesiDeposu::adaGoreBul(QStringLiteral("ıkı")).has_value());
    // In an SQL LIKE comparison a lone % matches any name, so finding nothing shows the text is
    // compared literally.
    EXPECT_FALSE(CalmaListesiDeposu::adaGoreBul(QStringLiteral("%")).has_value()) << "no pattern matching";
}

TEST_F(CalmaListesiTest, KaydetSatirlariKendiNumarasiylaYenidenKullanir)
{
    const int id = listeEkle(QStringLiteral("liste"), 3);
    aktifYap(id);
    // Each entry pairs a row ID with the track name. Keeping the IDs from before the edits lets
    // the test tell an updated row from one deleted and inserted again.
    const auto once = satirlar(id);
    calar->lstSimdi_Click(1);
    // Replace track 1 in place, remove track 0 (deleted at once), add one.
    calar->cmdDegis_Click();
    // After cmdDegis_Click the add button overwrites the selected track instead of appending.
    // Without that call these same three steps would add a fourth track.
    calar->lblPath_Change(QStringLiteral("/m/yeni.mp3"));
    calar->txtAciklama_Change(QStringLiteral("  yeni  "));
    calar->btnEkle_Click();
    prompts.messageAnswers.push_back(Prompts::Yes);
    calar->lstSimdi_Click(0);
    calar->cmdDelete_Click();
    EXPECT_EQ(sayi(QStringLiteral("select count(*) from muzikler where ID=?"), { once[0].first }), 0)
        << "a removed track leaves the stored playlist at once";
    calar->lblPath_Change(QStringLiteral("/m/ek.mp3"));
    calar->txtAciklama_Change(QStringLiteral("ek"));
    calar->btnEkle_Click();
    EXPECT_TRUE(calar->calmaListesiDegisti());

    // The queue went from three tracks to yeni and liste-2 after the removal, then gained ek.
    // Index 0 now holds what was index 1, so the save must follow each track's row ID and not its
    // position.
    calar->cmdSave_Click(0);
    const auto sonra = satirlar(id);
    ASSERT_EQ(sonra.size(), 3);
    EXPECT_EQ(sonra[0], qMakePair(once[1].first, QStringLiteral("yeni")));
    EXPECT_EQ(sonra[1], qMakePair(once[2].first, QStringLiteral("liste-2")));
    EXPECT_EQ(sonra[2].second, QStringLiteral("ek"));
    // A larger ID than the last old row shows that the added track got a new row, while the edited
    // one kept its own.
    EXPECT_GT(sonra[2].first, once[2].first);
    EXPECT_EQ(sayi(QStringLiteral("select count(*) from muzikler where Path=?"), { QStringLiteral("/m/yeni.mp3") }), 1);
    EXPECT_FALSE(calar->calmaListesiDegisti());

    // A second save: the added track is written again, the playlist still shows it once.
    calar->cmdSave_Click(0);
    EXPECT_EQ(adlar(id), (QStringList { QStringLiteral("yeni"), QStringLiteral("liste-2"), QStringLiteral("ek") }));
}

// The exit bell's hand-over puts the broadcast playlist in the queue while another
// playlist stays active: the frame names the broadcast playlist, and a save or a removal
// acts on it. The active playlist never receives its tracks.
TEST_F(CalmaListesiTest, TenefusDevrindenSonraKaydetVeSilmeGosterilenListeyeIsler)
{
    const int a = listeEkle(QStringLiteral("A"), 2);
    const int b = listeEkle(QStringLiteral("B"), 3);
    aktifYap(a);
    // A track added to A and not saved.
    calar->lblPath_Change(QStringLiteral("/m/yeni.mp3"));
    calar->txtAciklama_Change(QStringLiteral("yeni"));
    calar->btnEkle_Click();
    ASSERT_TRUE(calar->calmaListesiDegisti());
    // Taken while the added track is still unsaved, so it holds only A's two stored rows. That is
    // why the later check compares just the first two rows after the save.
    const auto aSatirlari = satirlar(a);
    const auto bSatirlari = satirlar(b);

    // The bell engine's hand-over.
    calar->muzikleriYukle(static_cast<qint16>(b));
    // The load above swapped the queue and the frame title to B but left baglam on A. The checks
    // that follow depend on these two staying apart.
    mediaPlayer.stop();
    calar->yayinIsaretle();
    calar->mediaPlay();

    EXPECT_EQ(baglam.calmaListeId, a);
    EXPECT_EQ(calar->lblAktif(), QStringLiteral("A"));
    EXPECT_EQ(calar->frameYurutmeBasligi(), QStringLiteral("Yürütme Listesi(B)"));
    EXPECT_EQ(calar->listeler().kuyrukListeId(), b);
    EXPECT_TRUE(calar->calmaListesiDegisti()) << "the addition to A is kept, unsaved";

    // "Listeyi Kaydet": the addition lands in A, B's tracks never do.
    calar->cmdSave_Click(0);
    EXPECT_EQ(adlar(a), (QStringList { QStringLiteral("A-0"), QStringLiteral("A-1"), QStringLiteral("yeni") }));
    EXPECT_EQ(satirlar(a).mid(0, 2), aSatirlari) << "A keeps its own rows";
    EXPECT_EQ(satirlar(b), bSatirlari);
    EXPECT_FALSE(calar->calmaListesiDegisti());
    // A fresh snapshot, because A now has three rows. The remaining steps act on B and must leave
    // this one unchanged.
    const auto aSonra = satirlar(a);
    EXPECT_EQ(calmaId(), a);
    EXPECT_EQ(baglam.calmaListeId, a);

    // Removing a track: it leaves B, which the frame names.
    calar->lstSimdi_Click(0);
    prompts.messageAnswers.push_back(Prompts::Yes);
    // Index 0 of the queue is B-0. It is deleted from the database straight away, from the
    // playlist the queue was loaded from and not from the active one.
    calar->cmdDelete_Click();
    EXPECT_EQ(adlar(b), (QStringList { QStringLiteral("B-1"), QStringLiteral("B-2") }));
    EXPECT_EQ(satirlar(a), aSonra);

    // An edit saved with "Listeyi Kaydet" lands in B.
    calar->lblPath_Change(QStringLiteral("/m/ek.mp3"));
    calar->txtAciklama_Change(QStringLiteral("ek"));
    calar->btnEkle_Click();
    // Nothing is pending for A any more, so this same save now writes to B, the playlist shown in
    // the queue. The active playlist stays A throughout.
    calar->cmdSave_Click(0);
    EXPECT_EQ(adlar(b), (QStringList { QStringLiteral("B-1"), QStringLiteral("B-2"), QStringLiteral("ek") }));
    EXPECT_EQ(satirlar(a), aSonra);
    EXPECT_EQ(baglam.calmaListeId, a);
    EXPECT_FALSE(calar->calmaListesiDegisti());
}

// After "Listeyi Farklı Kaydet" the queue holds the new playlist's rows: removing a track
// takes it from the new playlist and leaves the one it was copied from whole.
TEST_F(CalmaListesiTest, FarkliKaydettenSonraSilmeYeniListeyeIsler)
{
    const int a = listeEkle(QStringLiteral("A"), 3);
    aktifYap(a);
    const auto aSatirlari = satirlar(a);
    prompts.inputAnswers.push_back(QStringLiteral("C"));
    calar->cmdSave_Click(1);
    const int c = baglam.calmaListeId;
    ASSERT_NE(c, a);
    EXPECT_EQ(calar->frameYurutmeBasligi(), QStringLiteral("Yürütme Listesi(C)"));

    // The first queue entry must by now point at C's copy of A-0. If it still held A's row ID,
    // this removal would delete the original.
    calar->lstSimdi_Click(0);
    prompts.messageAnswers.push_back(Prompts::Yes);
    calar->cmdDelete_Click();
    EXPECT_EQ(satirlar(a), aSatirlari);
    EXPECT_EQ(adlar(c), (QStringList { QStringLiteral("A-1"), QStringLiteral("A-2") }));
    // A second save reuses the rows of the first.
    const auto cSatirlari = satirlar(c);
    // cSatirlari includes row IDs, so equality means the save neither inserted the tracks again
    // nor brought back the removed one.
    calar->cmdSave_Click(0);
    EXPECT_EQ(satirlar(c), cSatirlari);
}

// Neither path nor name identifies a track. Two identical additions stay separate entries in the
// queue and become two rows when saved.
TEST_F(CalmaListesiTest, AyniDosyaIkiKezEklenirseIkiSatirOlur)
{
    const int id = listeEkle(QStringLiteral("liste"), 0);
    aktifYap(id);
    for (int i = 0; i < 2; ++i) {
        calar->lblPath_Change(QStringLiteral("/m/ayni.mp3"));
        calar->txtAciklama_Change(QStringLiteral("ayni"));
        calar->btnEkle_Click();
    }
    EXPECT_EQ(calar->kuyruk().sayi(), 2);
    calar->cmdSave_Click(0);
    EXPECT_EQ(adlar(id), (QStringList { QStringLiteral("ayni"), QStringLiteral("ayni") }));
}

// An apostrophe would end a quoted SQL literal early, and % and _ are LIKE wildcards. All must
// come through as plain text in track names, playlist names and the name lookup.
TEST_F(CalmaListesiTest, OzelKarakterliAdlarVeYollar)
{
    kuyrukKur(0);
    calar->lblPath_Change(QStringLiteral("/m/O'Neil %_ şarkı.mp3"));
    calar->txtAciklama_Change(QStringLiteral("O'Neil %_"));
    calar->btnEkle_Click();
    prompts.inputAnswers.push_back(QStringLiteral("Ali'nin %100 listesi"));
    calar->cmdSave_Click(0); // no active playlist: asks for a name
    ASSERT_NE(baglam.calmaListeId, 0);
    EXPECT_EQ(baglam.calmaListeAdi, QStringLiteral("Ali'nin %100 listesi"));
    EXPECT_EQ(adlar(baglam.calmaListeId), QStringList { QStringLiteral("O'Neil %_") });
    // Combines the apostrophe and the percent sign with Turkish upper case. An empty result also
    // fails here, since an empty optional never equals a number.
    EXPECT_EQ(CalmaListesiDeposu::adaGoreBul(QStringLiteral("ALİ'NİN %100 LİSTESİ")), baglam.calmaListeId);
}

TEST_F(CalmaListesiTest, BosKuyrukKaydedilmez)
{
    kuyrukKur(1);
    calar->parcaKaldir(0);
    ASSERT_TRUE(calar->calmaListesiDegisti()) << "the queue was emptied by hand";
    // Clears earlier prompts so the next check sees only what the save shows. There is no active
    // playlist, so an exact single message also proves that the empty queue is noticed before a
    // name is asked for.
    prompts.kayitlar.clear();
    calar->cmdSave_Click(0);
    EXPECT_EQ(prompts.metinler(), QStringList { QStringLiteral("Listede Müzik Yok") });
    // A refused save must leave the changed mark set, because nothing was stored.
    EXPECT_TRUE(calar->calmaListesiDegisti());
    EXPECT_EQ(sayi(QStringLiteral("select count(*) from listeler")), 0);
}

TEST_F(CalmaListesiTest, KayitHatasindaHicbirSeyYazilmazVeGosterilir)
{
    // This playlist has to exist before the trigger is created: from then on every insert into
    // muzikler fails.
    const int aktif = listeEkle(QStringLiteral("aktif"), 1);
    aktifYap(aktif);
    kuyrukKur(2);
    // The track table cannot take rows: the save must leave nothing half written.
    sqlCalistir(
        QStringLiteral("create trigger engel before insert on muzikler begin select raise(abort, 'dolu'); end"));
    prompts.inputAnswers.push_back(QStringLiteral("yeni liste"));
    calar->cmdSave_Click(1);
    EXPECT_EQ(prompts.kayitlar.last().baslik, QStringLiteral("Hata"));
    // RAISE(ABORT) undoes only the statement that failed and leaves the transaction open. A header
    // inserted before the tracks would survive unless the save rolls the whole transaction back.
    EXPECT_EQ(sayi(QStringLiteral("select count(*) from listeler")), 1) << "no header without its tracks";
    EXPECT_EQ(baglam.calmaListeId, aktif);
    EXPECT_EQ(calmaId(), aktif);
    EXPECT_EQ(adlar(aktif), QStringList { QStringLiteral("aktif-0") }) << "the old rows were not marked removed";
}

// Creating a playlist switches the context to it and empties the queue, yet ayarlar still names
// the old one. Memory and database differ here until the next save or load.
TEST_F(CalmaListesiTest, YeniListe)
{
    const int eski = listeEkle(QStringLiteral("eski"), 2);
    aktifYap(eski);
    prompts.inputAnswers.push_back(QStringLiteral("bos liste"));
    calar->tbarZilLst_ButtonClick(QStringLiteral("yeni"));
    EXPECT_NE(baglam.calmaListeId, eski);
    EXPECT_TRUE(calar->kuyruk().bos());
    EXPECT_EQ(calar->calmaListeleri().size(), 2);
    EXPECT_EQ(calmaId(), eski) << "the new playlist is stored by the next save or load";
}

TEST_F(CalmaListesiTest, YenidenAdlandir)
{
    const int a = listeEkle(QStringLiteral("a"), 1);
    const int b = listeEkle(QStringLiteral("b"), 1);
    aktifYap(a);
    calar->calmaListeleriYukle();
    int degisti = 0;
    QObject::connect(calar.get(), &MuzikCalar::calmaListeleriDegisti, [&] { ++degisti; });

    // Row 0 is a and row 1 is b. The row click sets the selection that the rename then acts on.
    calar->lstPlay_Click(1);
    prompts.inputAnswers.push_back(QStringLiteral(" a "));
    calar->tbarZilLst_ButtonClick(QStringLiteral("lstRename"));
    EXPECT_EQ(calar->calmaListeleri().at(1), qMakePair(QStringLiteral("a"), b)) << "two playlists may share a name";
    EXPECT_EQ(calar->lstPlaySecili(), 1);

    // Renaming the active playlist: a later "Listeyi Kaydet" keeps the new name.
    calar->lstPlay_Click(0);
    prompts.inputAnswers.push_back(QStringLiteral("Teneffüs"));
    calar->listeAdDegistir();
    EXPECT_EQ(baglam.calmaListeAdi, QStringLiteral("Teneffüs"));
    calar->cmdSave_Click(0);
    EXPECT_EQ(calar->calmaListeleri().at(0).first, QStringLiteral("Teneffüs"));
    // The two successful renames must each announce a change. The check is a lower bound, so a
    // further signal from the save between them does not matter.
    EXPECT_GE(degisti, 2);

    // Cancel, blanks and the same name change nothing.
    calar->lstPlay_Click(0);
    // std::nullopt stands for Cancel. The three answers are used up in order, one for each call in
    // the loop below.
    prompts.inputAnswers.push_back(std::nullopt);
    prompts.inputAnswers.push_back(QStringLiteral("   "));
    prompts.inputAnswers.push_back(QStringLiteral("Teneffüs"));
    for (int i = 0; i < 3; ++i)
        calar->listeAdDegistir();
    EXPECT_EQ(calar->calmaListeleri().at(0).first, QStringLiteral("Teneffüs"));

    // A header that has gone: the generic error box.
    sqlCalistir(QStringLiteral("delete from listeler where ID=?"), { b });
    // The header was deleted directly in the database, so the list on screen still offers b in row
    // 1. The rename then has no row to change and must report it.
    calar->lstPlay_Click(1);
    prompts.inputAnswers.push_back(QStringLiteral("c"));
    calar->listeAdDegistir();
    EXPECT_TRUE(prompts.kayitlar.last().metin.startsWith(QStringLiteral("Beklenmeyen bir hata oluştu.")));
}

// Deleting the active playlist removes its header but keeps its track rows. With a gone only b
// remains, so it is activated, stored and loaded, and the queue ends with b's three tracks.
TEST_F(CalmaListesiTest, AktifListeSilinirseKuyrukBosalirVeKalanTekListeAktifOlur)
{
    const int a = listeEkle(QStringLiteral("a"), 2);
    const int b = listeEkle(QStringLiteral("b"), 3);
    aktifYap(a);
    calar->lstPlay_Click(0);
    prompts.messageAnswers.push_back(Prompts::Yes);
    calar->tbarZilLst_ButtonClick(QStringLiteral("sil"));
    EXPECT_EQ(prompts.kayitlar.last().metin, QStringLiteral("Aktif Çalma Listesini Silmek İstediğinize Emin misiniz?"));
    EXPECT_EQ(prompts.kayitlar.last().baslik, QStringLiteral("Kayıt Sil"));
    EXPECT_EQ(sayi(QStringLiteral("select count(*) from listeler where ID=?"), { a }), 0);
    EXPECT_EQ(sayi(QStringLiteral("select count(*) from muzikler where listeId=?"), { a }), 2) << "tracks stay";
    // Exactly one playlist is left: it becomes the active one at once.
    EXPECT_EQ(baglam.calmaListeId, b);
    EXPECT_EQ(calmaId(), b);
    EXPECT_EQ(calar->kuyruk().sayi(), 3);
    EXPECT_EQ(calar->calmaListeleri().size(), 1);
}

// Three playlists are needed here: after one is deleted two remain, so none is chosen
// automatically. The context, queue, captions, buttons and stored ID must then all fall back to no
// active playlist.
TEST_F(CalmaListesiTest, AktifListeSilinirseCalmaIdSifirlanir)
{
    const int a = listeEkle(QStringLiteral("a"), 2);
    listeEkle(QStringLiteral("b"), 1);
    listeEkle(QStringLiteral("c"), 1);
    aktifYap(a);
    calar->lstPlay_Click(0);
    prompts.messageAnswers.push_back(Prompts::Yes);
    calar->listeSil();
    EXPECT_EQ(baglam.calmaListeId, 0);
    EXPECT_TRUE(baglam.calmaListeAdi.isEmpty());
    EXPECT_TRUE(calar->kuyruk().bos());
    EXPECT_EQ(calmaId(), 0);
    EXPECT_FALSE(calar->listeTuslariEtkin());
    EXPECT_EQ(calar->lblAktif(), QStringLiteral("Aktif Liste"));

    // Another one, answered No; and none selected.
    calar->lstPlay_Click(0);
    // Row 0 is now b, which is not active, so the question uses the other wording. Answering No
    // must keep both remaining playlists.
    prompts.messageAnswers.push_back(Prompts::No);
    calar->listeSil();
    EXPECT_EQ(prompts.kayitlar.last().metin, QStringLiteral("Bu Çalma Listesini Silmek İstediğinize Emin misiniz?"));
    EXPECT_EQ(calar->calmaListeleri().size(), 2);
    // Index -1 clears the selection. The delete must then show a message telling the user to
    // choose a playlist first.
    calar->lstPlay_Click(-1);
    calar->listeSil();
    EXPECT_EQ(prompts.kayitlar.last().metin, QStringLiteral("Lütfen Önce Silinecek Çama Listesini Seçiniz"));
}

TEST_F(CalmaListesiTest, CiftTiklamaYukleyipCalar)
{
    const int id = listeEkle(QStringLiteral("a"), 2);
    calar->calmaListeleriYukle();
    calar->lstPlay_Click(0);
    // The double click takes no row and works on the selection made by the click before it. Unlike
    // a plain activation, it also starts playback.
    calar->lstPlay_DblClick();
    EXPECT_EQ(baglam.calmaListeId, id);
    EXPECT_EQ(mediaPlayer.url(), QStringLiteral("/m/a-0.mp3"));
    EXPECT_EQ(mediaPlayer.playState(), MediaPlayer::Playing);
}

TEST_F(CalmaListesiTest, SecenekKutulariYazarVeGriKurali)
{
    // A music room whose start-up is still loading.
    calar = std::make_unique<MuzikCalar>(baglam, clock, prompts, mediaPlayer, media3, uretec);
    // The new player has not yet been told that start-up is over, so this click changes the box
    // but must not reach ayarlar. baslangicBitti() below is what allows writing.
    calar->chkKarisik_Click(1);
    EXPECT_EQ(sayi(QStringLiteral("select karma from ayarlar")), 0) << "nothing written while loading";
    calar->baslangicBitti();
    calar->chkSarki_Click(1);
    // 2 is the greyed state. Shuffle was 1, and turning on repeat-song greys it instead of
    // clearing it.
    EXPECT_EQ(calar->chkKarisik(), 2);
    EXPECT_EQ(sayi(QStringLiteral("select SarkiYinele from ayarlar")), 1);
    EXPECT_EQ(sayi(QStringLiteral("select karma from ayarlar")), 0) << "greying writes nothing";
    // The option index runs opposite to the stored value: index 1 stores 0 and clears hataKaldir,
    // index 0 stores 1.
    calar->optHata_Click(1);
    EXPECT_FALSE(baglam.ayar.hataKaldir);
    EXPECT_EQ(sayi(QStringLiteral("select hata from ayarlar")), 0);
    calar->optHata_Click(0);
    EXPECT_EQ(sayi(QStringLiteral("select hata from ayarlar")), 1);
    calar->chkYinele_Click(true);
    EXPECT_EQ(sayi(QStringLiteral("select yineleme from ayarlar")), 1);

    // The settings load shows stored values without running the handlers again.
    baglam.ayar.chkKarisik = false;
    baglam.ayar.chkSarki = true;
    // Takes both boxes from baglam.ayar, so the fields must be set first. Shuffle ends at 0 and
    // not at the greyed 2, which shows that the repeat-song click handler did not run.
    calar->secenekleriGoster();
    EXPECT_EQ(calar->chkKarisik(), 0);
    EXPECT_EQ(calar->chkSarki(), 1);
    // The caption and the player's mute state must change together in both directions.
    calar->sesiKapat(true);
    EXPECT_EQ(calar->sesBasligi(), QStringLiteral("Sesi Aç"));
    EXPECT_TRUE(mediaPlayer.mute());
    calar->sesiKapat(false);
    EXPECT_EQ(calar->sesBasligi(), QStringLiteral("Ses"));
    EXPECT_FALSE(mediaPlayer.mute());
}
