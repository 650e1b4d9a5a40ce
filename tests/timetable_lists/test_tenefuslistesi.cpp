/*
 * Runs saves of break-length lists and compares what they leave in the database, in the shared
 * context and in the boxes. A test prepares lists and the active id and name, queues the answers
 * the prompts will give, and then calls the save, which must come after the queueing. The checks
 * then look at the result code, the listeler, tenefus and ayarlar tables, the in-memory lengths
 * and the recorded questions. Together they pin down that a save either changes all of these
 * consistently or, when refused or failed, none of them.
 */
#include "listefixture.hpp"

using namespace Qt::StringLiterals;

namespace dorvale::test {
namespace {

constexpr int kK = TenefusListesi::kTenefusSayisi;

class TenefusKaydi : public ListeTesti {
protected:
    // Each save gets a new TenefusListesi, so only the context, the prompts and the database carry
    // over between saves. Index 0 writes into the active list and asks for a name only if there is
    // none; index 1 asks for a name first. The boxes go in by reference because a successful save
    // writes the stored values back into them.
    TenefusListesi::Sonuc kaydet(int index, TenefusListesi::Kutular& k, const QString& aciklama = {})
    {
        TenefusListesi l(baglam, prompts);
        return l.btnKAyit_Click(index, k, aciklama);
    }
    // Compares the whole text, so the name question of the same save is not counted.
    int soruSayisi(const QString& metin) const
    {
        int n = 0;
        for (const auto& s : prompts.kayitlar)
            n += s.metin == metin ? 1 : 0;
        return n;
    }
    static QString uzerineSoru()
    {
        return u"Girmiş olduğunuz ayar adı daha önceden kaydedilmiş. Üzerine kaydetmek istiyormusunuz?"_s;
    }
};

TEST_F(TenefusKaydi, IlkKayitAdSorarListeyiYazarVeEtkinlestirir)
{
    // kutular(n) fills a box with n + day * 10 + row, as the loop below expects: Tuesday's third
    // break is 5 + 10 + 2 = 17.
    auto k = kutular(5);
    k[3].clear(); // Monday, break 4: empty box
    // The blanks around the name, and around the note passed below, must be gone from the stored
    // row and from the context.
    prompts.inputAnswers.push_back(u"  Kış Dönemi  "_s);
    ASSERT_EQ(kaydet(0, k, u" uzun teneffüsler "_s), TenefusListesi::Sonuc::Kaydedildi);

    ASSERT_EQ(prompts.kayitlar.size(), 1);
    EXPECT_EQ(prompts.kayitlar[0].metin, u"Ayarlarınızı Kaydetmek için bir isim giriniz:"_s);
    EXPECT_EQ(prompts.kayitlar[0].baslik, u"Kaydet"_s);

    const auto basliklar = satirlar(u"SELECT ID, listeAdi, aciklama, listeTipi, silindi FROM listeler"_s);
    ASSERT_EQ(basliklar.size(), 1);
    const qint16 id = static_cast<qint16>(basliklar[0][0].toInt());
    EXPECT_EQ(basliklar[0][1].toString(), u"Kış Dönemi"_s);
    EXPECT_EQ(basliklar[0][2].toString(), u"uzun teneffüsler"_s);
    EXPECT_EQ(basliklar[0][3].toInt(), tenefusListesi);
    EXPECT_EQ(basliklar[0][4].toInt(), 0);

    const auto rows = tenefusSatirlari(id);
    ASSERT_EQ(rows.size(), kK);
    for (int r = 0; r < kK; ++r) {
        EXPECT_EQ(rows[r][1].toInt(), r);
        for (int d = 0; d < 7; ++d) {
            // A row holds its own id in column 0, the break code in column 1 and Monday to Sunday
            // in columns 2 to 8. The in-memory table counts both day and break from 1, hence the +
            // 1 on each index.
            const int beklenen = (d == 0 && r == 3) ? 0 : 5 + d * 10 + r;
            EXPECT_EQ(rows[r][2 + d].toInt(), beklenen) << d << "," << r;
            EXPECT_EQ(baglam.tenefusSureleri[d + 1][r + 1], beklenen);
        }
    }
    // The empty box reads 0 afterwards.
    EXPECT_EQ(k[3], u"0"_s);
    EXPECT_EQ(baglam.tenefusListeId, id);
    EXPECT_EQ(baglam.tenefusListeAdi, u"Kış Dönemi"_s);
    EXPECT_EQ(tenefusayarId().toInt(), id);
    // Row 20 is never stored nor touched by a save.
    EXPECT_EQ(baglam.tenefusSureleri[1][20], 0);
}

TEST_F(TenefusKaydi, UygulaSorusuEvetDagitimiCalistirir)
{
    for (const auto cevap : { Prompts::Yes, Prompts::No }) {
        prompts.kayitlar.clear();
        // Assigning replaces the queue, so each pass starts with exactly one answer.
        prompts.messageAnswers = { cevap };
        int dagitim = 0;
        TenefusListesi l(baglam, prompts);
        // The callback stands for the redistribution; counting its calls shows that Yes runs it
        // once and No not at all.
        l.uygulaSor([&] { ++dagitim; });
        ASSERT_EQ(prompts.kayitlar.size(), 1);
        EXPECT_EQ(prompts.kayitlar[0].metin, u"Yapılan Değişiklikleri Ders Çizelgesine uygulamak istermisiniz"_s);
        EXPECT_EQ(prompts.kayitlar[0].baslik, u"Vantoro Dorvale"_s);
        EXPECT_EQ(prompts.kayitlar[0].icon, Prompts::Icon::Question);
        EXPECT_EQ(dagitim, cevap == Prompts::Yes ? 1 : 0);
    }
}

TEST_F(TenefusKaydi, YerindeKayitAyniSatirlariKullanirAdSormaz)
{
    const qint16 id = tenefusListesiEkle(u"Yaz"_s, 1);
    ayarSatiri(QVariant(), id);
    // An in-place save takes its target from this id and name together. The name is padded on
    // purpose: the header must still read "Yaz" afterwards.
    baglam.tenefusListeId = id;
    baglam.tenefusListeAdi = u" Yaz "_s;
    // Taken before the save so the row ids can be compared; equal ids prove that rows were updated
    // and not deleted and inserted again.
    const auto once = tenefusSatirlari(id);

    auto k = kutular(40);
    ASSERT_EQ(kaydet(0, k, u"yeni açıklama"_s), TenefusListesi::Sonuc::Kaydedildi);
    EXPECT_TRUE(prompts.kayitlar.isEmpty());

    const auto sonra = tenefusSatirlari(id);
    ASSERT_EQ(sonra.size(), kK);
    for (int r = 0; r < kK; ++r) {
        EXPECT_EQ(sonra[r][0], once[r][0]); // same row, rewritten
        // Column 4 is Wednesday, day 2, so the base value 40 grows by 2 * 10.
        EXPECT_EQ(sonra[r][4].toInt(), 40 + 20 + r);
    }
    EXPECT_EQ(deger(u"SELECT listeAdi FROM listeler WHERE ID=?"_s, { id }).toString(), u"Yaz"_s);
    EXPECT_EQ(deger(u"SELECT aciklama FROM listeler WHERE ID=?"_s, { id }).toString(), u"yeni açıklama"_s);
    EXPECT_EQ(sayi(u"SELECT COUNT(*) FROM listeler"_s), 1);
    EXPECT_EQ(baglam.tenefusListeId, id);
}

TEST_F(TenefusKaydi, SatirlarSiraylaKullanilirEksikEklenirFazlasiKalir)
{
    struct Durum {
        int satir;
        int beklenenToplam;
    };
    // With 5 rows present, 14 are added; with none, all 19 are; with 22, the first 19 are
    // rewritten and 3 remain, which keeps the total at 22.
    for (const Durum durum : { Durum { 5, kK }, Durum { 0, kK }, Durum { 22, 22 } }) {
        // The passes share one database, so the previous pass's list must go before the next one
        // is built.
        calistir(u"DELETE FROM tenefus"_s);
        calistir(u"DELETE FROM listeler"_s);
        const qint16 id = tenefusListesiEkle(u"L"_s, 1, durum.satir);
        // The surplus rows carry break codes the save never writes.
        calistir(u"UPDATE tenefus SET tnfsKodu=tnfsKodu+100 WHERE listeId=? AND tnfsKodu>=19"_s, { id });
        baglam.tenefusListeId = id;
        baglam.tenefusListeAdi = u"L"_s;
        auto k = kutular(2);
        ASSERT_EQ(kaydet(0, k), TenefusListesi::Sonuc::Kaydedildi);
        const auto rows = tenefusSatirlari(id);
        ASSERT_EQ(rows.size(), durum.beklenenToplam) << durum.satir;
        for (int r = 0; r < kK; ++r)
            EXPECT_EQ(rows[r][1].toInt(), r);
        // The surplus codes 19 to 21 were raised to 119 to 121 above, which is why row 19 must
        // still read 119.
        for (int r = kK; r < rows.size(); ++r)
            EXPECT_EQ(rows[r][1].toInt(), r + 100); // left as they were
    }
}

TEST_F(TenefusKaydi, FarkliKaydetBaskaListeninUzerineEvetIleYazar)
{
    const qint16 aktif = tenefusListesiEkle(u"Güz"_s, 1);
    const qint16 diger = tenefusListesiEkle(u"Bahar"_s, 2);
    ayarSatiri(QVariant(), aktif);
    baglam.tenefusListeId = aktif;
    baglam.tenefusListeAdi = u"Güz"_s;
    const auto aktifOnce = tenefusSatirlari(aktif);

    // The lookup ignores case, so this finds "Bahar". After the Yes, that list takes over the
    // typed spelling, receives the boxes and becomes the active one.
    prompts.inputAnswers.push_back(u"BAHAR"_s);
    prompts.messageAnswers.push_back(Prompts::Yes);
    auto k = kutular(50);
    ASSERT_EQ(kaydet(1, k), TenefusListesi::Sonuc::Kaydedildi);

    EXPECT_EQ(soruSayisi(uzerineSoru()), 1);
    EXPECT_EQ(prompts.kayitlar.last().baslik, u"Uyarı"_s);
    EXPECT_EQ(baglam.tenefusListeId, diger);
    EXPECT_EQ(baglam.tenefusListeAdi, u"BAHAR"_s);
    EXPECT_EQ(tenefusayarId().toInt(), diger);
    EXPECT_EQ(deger(u"SELECT listeAdi FROM listeler WHERE ID=?"_s, { diger }).toString(), u"BAHAR"_s);
    EXPECT_EQ(tenefusSatirlari(diger)[0][2].toInt(), 50);
    // The list that was active before keeps its rows; only the chosen one is overwritten, and no
    // third header appears.
    EXPECT_EQ(tenefusSatirlari(aktif), aktifOnce);
    EXPECT_EQ(sayi(u"SELECT COUNT(*) FROM listeler"_s), 2);
}

TEST_F(TenefusKaydi, UzerineSorusunaHayirHicbirSeyiDegistirmez)
{
    const qint16 aktif = tenefusListesiEkle(u"Güz"_s, 1);
    const qint16 diger = tenefusListesiEkle(u"Bahar"_s, 2);
    ayarSatiri(QVariant(), aktif);
    baglam.tenefusListeId = aktif;
    baglam.tenefusListeAdi = u"Güz"_s;
    // A marker that differs from the 50 this box would store, so a context updated too early would
    // be noticed.
    baglam.tenefusSureleri[1][1] = 77;
    const auto digerOnce = tenefusSatirlari(diger);

    prompts.inputAnswers.push_back(u"bahar"_s);
    prompts.messageAnswers.push_back(Prompts::No);
    auto k = kutular(50);
    // Refusing the overwrite counts as giving up, not as an error, and must come before anything
    // is written to the tables, the settings or the context.
    EXPECT_EQ(kaydet(1, k), TenefusListesi::Sonuc::Vazgecildi);
    EXPECT_EQ(tenefusSatirlari(diger), digerOnce);
    EXPECT_EQ(baglam.tenefusListeId, aktif);
    EXPECT_EQ(baglam.tenefusSureleri[1][1], 77);
    EXPECT_EQ(tenefusayarId().toInt(), aktif);
}

TEST_F(TenefusKaydi, AktifListeninAdiBaskaHarfBuyuklugundeKendiUzerineSorulur)
{
    const qint16 aktif = tenefusListesiEkle(u"kış"_s, 1);
    baglam.tenefusListeId = aktif;
    baglam.tenefusListeAdi = u"kış"_s;
    const auto once = tenefusSatirlari(aktif);

    prompts.inputAnswers.push_back(u"KIŞ"_s);
    prompts.messageAnswers.push_back(Prompts::Yes);
    auto k = kutular(9);
    ASSERT_EQ(kaydet(1, k), TenefusListesi::Sonuc::Kaydedildi);
    // Only the exact active name ends the save silently; another spelling of it is treated like
    // any existing list and needs the overwrite question.
    EXPECT_EQ(soruSayisi(uzerineSoru()), 1);
    EXPECT_EQ(baglam.tenefusListeId, aktif);
    EXPECT_EQ(baglam.tenefusListeAdi, u"KIŞ"_s);
    EXPECT_EQ(deger(u"SELECT listeAdi FROM listeler WHERE ID=?"_s, { aktif }).toString(), u"KIŞ"_s);
    const auto sonra = tenefusSatirlari(aktif);
    ASSERT_EQ(sonra.size(), kK);
    EXPECT_EQ(sonra[0][0], once[0][0]);
    EXPECT_EQ(sonra[0][2].toInt(), 9);
    EXPECT_EQ(sayi(u"SELECT COUNT(*) FROM listeler"_s), 1);
}

TEST_F(TenefusKaydi, VazgecilenKayitlarSessizceBiter)
{
    const qint16 aktif = tenefusListesiEkle(u"Güz"_s, 1);
    struct Durum {
        const char* ad;
        std::optional<QString> cevap;
    };
    // Three ways to give up at the name question: the dialog is cancelled, the name is empty once
    // trimmed, or it is the active list's own name once trimmed. None of them may lead to a second
    // question.
    for (const auto& durum :
        { Durum { "iptal", std::nullopt }, Durum { "bos", u"   "_s }, Durum { "kendi adi", u" Güz "_s } }) {
        prompts.kayitlar.clear();
        baglam.tenefusListeId = aktif;
        baglam.tenefusListeAdi = u"Güz"_s;
        baglam.tenefusSureleri[2][2] = 33;
        prompts.inputAnswers.push_back(durum.cevap);
        auto k = kutular(90);
        EXPECT_EQ(kaydet(1, k), TenefusListesi::Sonuc::Vazgecildi) << durum.ad;
        EXPECT_EQ(prompts.kayitlar.size(), 1) << durum.ad; // only the name was asked
        EXPECT_EQ(baglam.tenefusSureleri[2][2], 33) << durum.ad;
        // The list was created with 1 in this cell; a save that went through would have put 90
        // there.
        EXPECT_EQ(tenefusSatirlari(aktif)[0][2].toInt(), 1) << durum.ad;
        EXPECT_EQ(sayi(u"SELECT COUNT(*) FROM listeler"_s), 1) << durum.ad;
    }
}

// Index 0 would normally save in place. With an id that has no header row it must take the naming
// path, or the break rows would belong to a list that does not exist.
TEST_F(TenefusKaydi, ListesizKimlikListeYokSayilirAdSorulur)
{
    // The factory defaults name list 10, which this database does not hold.
    baglam.tenefusListeId = 10;
    prompts.inputAnswers.push_back(u"Yeni"_s);
    auto k = kutular(3);
    ASSERT_EQ(kaydet(0, k), TenefusListesi::Sonuc::Kaydedildi);
    ASSERT_EQ(prompts.kayitlar.size(), 1);
    // The kind of the record tells the name question apart from a message box.
    EXPECT_EQ(prompts.kayitlar[0].tur, u"input"_s);
    const qint16 id = static_cast<qint16>(sayi(u"SELECT ID FROM listeler WHERE listeAdi='Yeni'"_s));
    EXPECT_NE(id, 0);
    EXPECT_EQ(baglam.tenefusListeId, id);
    EXPECT_EQ(tenefusayarId().toInt(), id);
    EXPECT_EQ(tenefusSatirlari(id).size(), kK);
}

TEST_F(TenefusKaydi, SilinenAktifListeninAdiOnerildigindeYeniListeOlarakKaydedilir)
{
    // After the finder deleted the active list its name stays offered in the name box;
    // taking it saves a new list instead of doing nothing.
    baglam.tenefusListeId = 0;
    // Id 0 means that no list is active. The name alone must not trigger the rule that taking the
    // active list's own name ends the save, since there is no list left to keep.
    baglam.tenefusListeAdi = u"Eski"_s;
    prompts.inputAnswers.push_back(u"Eski"_s);
    auto k = kutular(3);
    ASSERT_EQ(kaydet(0, k), TenefusListesi::Sonuc::Kaydedildi);
    EXPECT_EQ(sayi(u"SELECT COUNT(*) FROM listeler WHERE listeAdi='Eski' AND listeTipi=2"_s), 1);
    EXPECT_NE(baglam.tenefusListeId, 0);
}

TEST_F(TenefusKaydi, BaskaTurdekiAyniAdBulunmaz)
{
    // Names need to be unique only within one list type. The lookup must therefore pass over these
    // two, ask no overwrite question and add a header of type 2.
    listeEkle(u"Ortak"_s, dersListesi);
    listeEkle(u"Ortak"_s, calmaListesi);
    prompts.inputAnswers.push_back(u"ortak"_s);
    auto k = kutular(3);
    ASSERT_EQ(kaydet(1, k), TenefusListesi::Sonuc::Kaydedildi);
    EXPECT_EQ(soruSayisi(uzerineSoru()), 0);
    EXPECT_EQ(sayi(u"SELECT COUNT(*) FROM listeler WHERE listeTipi=2"_s), 1);
}

TEST_F(TenefusKaydi, DegerlerTabloAraligindaTutulur)
{
    // The leading digits count and the rest is ignored, text without a leading number gives 0, and
    // larger numbers are held at 255.
    EXPECT_EQ(TenefusListesi::dakika(u""_s), 0);
    EXPECT_EQ(TenefusListesi::dakika(u"7"_s), 7);
    EXPECT_EQ(TenefusListesi::dakika(u"12x"_s), 12);
    EXPECT_EQ(TenefusListesi::dakika(u"255"_s), 255);
    EXPECT_EQ(TenefusListesi::dakika(u"999"_s), 255);
    EXPECT_EQ(TenefusListesi::dakika(u"abc"_s), 0);

    prompts.inputAnswers.push_back(u"Sınır"_s);
    auto k = kutular(1);
    k[0] = u"999"_s;
    ASSERT_EQ(kaydet(0, k), TenefusListesi::Sonuc::Kaydedildi);
    EXPECT_EQ(k[0], u"255"_s); // the box shows what was stored
    EXPECT_EQ(baglam.tenefusSureleri[1][1], 255);
    EXPECT_EQ(tenefusSatirlari(baglam.tenefusListeId)[0][2].toInt(), 255);
}

TEST_F(TenefusKaydi, YazmaHatasindaHicbirSeyYarimKalmaz)
{
    const qint16 aktif = tenefusListesiEkle(u"Güz"_s, 1);
    ayarSatiri(QVariant(), aktif);
    baglam.tenefusListeId = aktif;
    baglam.tenefusListeAdi = u"Güz"_s;
    // Another marker: box 0 holds 4, so 61 survives only if the context is left alone until the
    // database work has succeeded.
    baglam.tenefusSureleri[1][1] = 61;
    // The 11th row of any new list cannot be written.
    calistir(u"CREATE TRIGGER bozuk BEFORE INSERT ON tenefus WHEN NEW.tnfsKodu=10 "
             u"BEGIN SELECT RAISE(ABORT, 'disk dolu'); END"_s);

    // The trigger strikes partway through the nineteen inserts, so the new header and the rows
    // already written have to be rolled back together. The existing list is unaffected by the
    // trigger, which watches inserts only.
    prompts.inputAnswers.push_back(u"Yeni Liste"_s);
    auto k = kutular(4);
    EXPECT_EQ(kaydet(1, k), TenefusListesi::Sonuc::Hata);
    ASSERT_FALSE(prompts.kayitlar.isEmpty());
    EXPECT_EQ(prompts.kayitlar.last().baslik, u"Hata"_s);
    EXPECT_TRUE(prompts.kayitlar.last().metin.contains(u"Veritabanı işlemi yapılamadı"_s));

    EXPECT_EQ(sayi(u"SELECT COUNT(*) FROM listeler"_s), 1);
    EXPECT_EQ(sayi(u"SELECT COUNT(*) FROM tenefus"_s), kK);
    EXPECT_EQ(tenefusayarId().toInt(), aktif);
    EXPECT_EQ(baglam.tenefusListeId, aktif);
    EXPECT_EQ(baglam.tenefusListeAdi, u"Güz"_s);
    EXPECT_EQ(baglam.tenefusSureleri[1][1], 61);
    EXPECT_EQ(k[0], u"4"_s); // the boxes keep what was typed
    // A transaction left open after the failure would swallow later writes, so none may remain.
    EXPECT_FALSE(Database::islemVar());
}

TEST_F(TenefusKaydi, AyarSatiriYoksaEklenir)
{
    ASSERT_EQ(sayi(u"SELECT COUNT(*) FROM ayarlar"_s), 0);
    // The table is empty, so the first call has to insert the settings row and the second has to
    // update that same row instead of adding another.
    TenefusListesi::tenefusayarKaydet(7);
    TenefusListesi::tenefusayarKaydet(8);
    EXPECT_EQ(sayi(u"SELECT COUNT(*) FROM ayarlar"_s), 1);
    EXPECT_EQ(tenefusayarId().toInt(), 8);
}

} // namespace
} // namespace dorvale::test
