/*
 * Exercises the saved-list finder dialog: rows go into the listeler table, an FrmAra is opened for
 * one kind of list, and its search box, buttons or function keys are worked. The outcome is read
 * from the grid, the shared baglam, the settings row in the database, the recorded prompts and the
 * two signals. Database rows and settings must be in place before the dialog is constructed,
 * because its grid is read with no separate load call. Prompt answers are likewise queued before
 * the click that asks, and counters connected before the action they count.
 */
#include "frmara.hpp"
#include "listebulucu.hpp"
#include "listefixture.hpp"

#include <QCoreApplication>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTableWidget>

using namespace Qt::StringLiterals;

namespace dorvale::test {
namespace {

class ListeBulucuTesti : public ListeTesti {
protected:
    // Reads column 0 from top to bottom, so comparing the result checks row order as well as
    // content. Each cell must hold an item, since item() gives null for an empty cell and the call
    // on it would crash.
    static QStringList adlar(const FrmAra& f)
    {
        QStringList r;
        for (int i = 0; i < f.gridListe->rowCount(); ++i)
            r << f.gridListe->item(i, 0)->text();
        return r;
    }
    // Connects counters to a finder's signals; the flag says whether it was hidden when the
    // full reload was asked for.
    struct Sayac {
        int alanlar = 0;
        int tenefus = 0;
        bool gizliyken = false;
    };
    // Both lambdas hold references, so s has to be alive whenever f emits. No context object is
    // given, so the connections last until f is destroyed.
    static void bagla(FrmAra& f, Sayac& s)
    {
        QObject::connect(&f, &FrmAra::alanlarIstendi, [&] {
            ++s.alanlar;
            s.gizliyken = f.isHidden();
        });
        QObject::connect(&f, &FrmAra::tenefusListesiDegisti, [&] { ++s.tenefus; });
    }
};

TEST_F(ListeBulucuTesti, GridBasligiVeTurunListeleri)
{
    listeEkle(u"Çizelge A"_s, dersListesi, u"01.09.2026"_s);
    listeEkle(u"Tenefüs A"_s, tenefusListesi, u"kış"_s);
    listeEkle(u"Müzik"_s, calmaListesi);
    listeEkle(u"Çizelge B"_s, dersListesi);
    // Flags the row instead of removing it, so the grid check below depends on the finder's own
    // filter.
    calistir(u"UPDATE listeler SET silindi=1 WHERE listeAdi='Çizelge B'"_s);

    FrmAra ders(baglam, prompts, dersListesi);
    EXPECT_EQ(ders.windowTitle(), u"Kayıt Bul"_s);
    // The two spaces before "Ders" belong to the expected title; the break-list title further down
    // has a single one.
    EXPECT_EQ(ders.gridCerceve->title(), u"Kayıtlı  Ders Listeleri"_s);
    EXPECT_EQ(adlar(ders), QStringList { u"Çizelge A"_s }); // one marked deleted is not offered
    EXPECT_EQ(ders.gridListe->item(0, 1)->text(), u"01.09.2026"_s);
    EXPECT_EQ(ders.gridListe->horizontalHeaderItem(0)->text(), u"Ayar Adı"_s);
    EXPECT_EQ(ders.gridListe->horizontalHeaderItem(1)->text(), u"Açıklama"_s);

    FrmAra tenefus(baglam, prompts, tenefusListesi);
    EXPECT_EQ(tenefus.gridCerceve->title(), u"Kayıtlı Tenefüs Listeleri"_s);
    EXPECT_EQ(adlar(tenefus), QStringList { u"Tenefüs A"_s });
    EXPECT_TRUE(prompts.kayitlar.isEmpty());
}

TEST_F(ListeBulucuTesti, AramaTurkceHarfKurallariylaOnEkArar)
{
    for (const QString& ad : { u"kış"_s, u"Kışlık"_s, u"Yaz"_s, u"ilkbahar"_s, u"ılık"_s, u"İKİNCİ"_s, u"O'Brien"_s,
             u"100% Ders"_s, u"a_b"_s, u"axb"_s })
        listeEkle(ad, tenefusListesi);
    // Ten names plus this nameless row make the 11 rows expected below: with an empty search box,
    // a NULL name is listed too.
    calistir(u"INSERT INTO listeler (listeAdi, listeTipi) VALUES (NULL, 2)"_s);
    FrmAra f(baglam, prompts, tenefusListesi);
    ASSERT_EQ(f.gridListe->rowCount(), 11);

    struct Durum {
        QString metin;
        QStringList beklenen;
    };
    // Matching is by prefix, so "z" does not find "Yaz", and blanks around the text are dropped. %
    // and _ count as plain characters: as LIKE wildcards "%" would match every name and "a_" would
    // also bring "axb". Expected names stand in the order they were added, ilkbahar before İKİNCİ,
    // which is not alphabetical.
    const Durum durumlar[] = {
        { u"KIŞ"_s, { u"kış"_s, u"Kışlık"_s } },
        { u"  kı "_s, { u"kış"_s, u"Kışlık"_s } },
        { u"I"_s, { u"ılık"_s } }, // dotless: not "ilkbahar"
        { u"i"_s, { u"ilkbahar"_s, u"İKİNCİ"_s } },
        { u"ikinci"_s, { u"İKİNCİ"_s } },
        { u"O'"_s, { u"O'Brien"_s } },
        { u"100%"_s, { u"100% Ders"_s } },
        { u"%"_s, {} },
        { u"a_"_s, { u"a_b"_s } },
        { u"z"_s, {} },
    };
    for (const auto& d : durumlar) {
        // Setting the text is enough to filter. One dialog serves all cases, so each search must
        // start from the whole list: after "%" leaves no row, "a_" must still find "a_b".
        f.txtAra->setText(d.metin);
        EXPECT_EQ(adlar(f), d.beklenen) << d.metin.toStdString();
    }
    // Blanks only: every row that has a name.
    f.txtAra->setText(u"   "_s);
    EXPECT_EQ(f.gridListe->rowCount(), 10);
    // An empty box lifts the search altogether, unlike blanks, so the nameless row returns and the
    // count goes from 10 back to 11.
    f.txtAra->clear();
    EXPECT_EQ(f.gridListe->rowCount(), 11);
    EXPECT_TRUE(prompts.kayitlar.isEmpty());
}

TEST_F(ListeBulucuTesti, CizelgeSecmekEtkinlestirirVeTamYenilemeIster)
{
    listeEkle(u"Birinci"_s, dersListesi);
    const qint16 ikinci = listeEkle(u"İkinci"_s, dersListesi);
    FrmAra f(baglam, prompts, dersListesi);
    // A window that was never shown already reports isHidden(), so without this call gizliyken
    // would be true whatever btnTamam_Click did.
    f.show();
    Sayac s;
    bagla(f, s);
    f.txtAra->setText(u"iK"_s);
    ASSERT_EQ(f.gridListe->rowCount(), 1);
    // No row is selected by hand; the one row the search left is taken as the choice.
    f.btnTamam_Click();

    EXPECT_EQ(baglam.dersListeId, ikinci);
    EXPECT_EQ(baglam.dersListeAdi, u"İkinci"_s);
    EXPECT_EQ(dersayarId().toInt(), ikinci);
    EXPECT_EQ(s.alanlar, 1);
    EXPECT_TRUE(s.gizliyken);
    EXPECT_EQ(s.tenefus, 0);
    EXPECT_EQ(f.result(), QDialog::Accepted);
}

TEST_F(ListeBulucuTesti, TenefusListesiSecmekAyaraYazarVeDuzenleyiciyiYeniler)
{
    const qint16 id = listeEkle(u"Bahar"_s, tenefusListesi);
    // Starts the settings row with timetable 5 and no break list, so the checks can tell that
    // choosing a break list writes its own column and leaves the 5 alone.
    ayarSatiri(5, 0);
    FrmAra f(baglam, prompts, tenefusListesi);
    Sayac s;
    bagla(f, s);
    QKeyEvent f10(QEvent::KeyPress, Qt::Key_F10, Qt::NoModifier);
    // sendEvent delivers at once and straight to the dialog, so the window need not be shown or
    // focused and the results can be read on the next line. F10 does the work of btnTamam_Click.
    QCoreApplication::sendEvent(&f, &f10);
    EXPECT_EQ(baglam.tenefusListeId, id);
    EXPECT_EQ(baglam.tenefusListeAdi, u"Bahar"_s);
    EXPECT_EQ(tenefusayarId().toInt(), id);
    EXPECT_EQ(dersayarId().toInt(), 5);
    EXPECT_EQ(s.tenefus, 1);
    EXPECT_EQ(s.alanlar, 0);
}

TEST_F(ListeBulucuTesti, BosListedeTamamVeSilMesajVerir)
{
    FrmAra f(baglam, prompts, tenefusListesi);
    Sayac s;
    bagla(f, s);
    f.btnTamam_Click();
    f.btnSil_Click();
    ASSERT_EQ(prompts.kayitlar.size(), 2);
    EXPECT_EQ(prompts.kayitlar[0].metin, u"Listede Kayıt Yok"_s);
    EXPECT_EQ(prompts.kayitlar[0].baslik, u"Vantoro Dorvale"_s);
    EXPECT_EQ(prompts.kayitlar[0].icon, Prompts::Icon::Critical);
    EXPECT_EQ(prompts.kayitlar[1].metin, u"Silinecek Kayıt Yok"_s);
    EXPECT_EQ(prompts.kayitlar[1].baslik, u"Kayıt Sil"_s);
    EXPECT_NE(f.result(), QDialog::Accepted);
    EXPECT_EQ(s.tenefus + s.alanlar, 0);

    // A search that leaves no row behaves the same.
    listeEkle(u"Yaz"_s, tenefusListesi);
    // The first dialog filled its grid before this row was added, so a second one is opened to see
    // it.
    FrmAra g(baglam, prompts, tenefusListesi);
    g.txtAra->setText(u"Kış"_s);
    g.btnTamam_Click();
    EXPECT_EQ(prompts.kayitlar.last().metin, u"Listede Kayıt Yok"_s);
    EXPECT_EQ(baglam.tenefusListeId, 0);
}

TEST_F(ListeBulucuTesti, EtkinOlmayaniSilmekBirKezSorarSatirlariBirakir)
{
    const qint16 a = tenefusListesiEkle(u"Güz"_s, 1);
    const qint16 b = tenefusListesiEkle(u"Bahar"_s, 1);
    baglam.tenefusListeId = a;
    FrmAra f(baglam, prompts, tenefusListesi);
    Sayac s;
    bagla(f, s);
    f.txtAra->setText(u"ba"_s);
    // One answer is enough because b is not the active list; the second question comes only when
    // the active one is being deleted.
    prompts.messageAnswers = { Prompts::Yes };
    f.btnSil_Click();

    ASSERT_EQ(prompts.kayitlar.size(), 1);
    EXPECT_EQ(prompts.kayitlar[0].metin, u"Bahar\r\nBu ayarları silmek istediğinize emin misiniz?"_s);
    EXPECT_EQ(prompts.kayitlar[0].baslik, u"Sil"_s);
    EXPECT_EQ(sayi(u"SELECT COUNT(*) FROM listeler WHERE ID=?"_s, { b }), 0);
    EXPECT_EQ(sayi(u"SELECT COUNT(*) FROM tenefus WHERE listeId=?"_s, { b }), 19); // rows stay
    EXPECT_EQ(baglam.tenefusListeId, a);
    EXPECT_EQ(s.tenefus, 0);
    // The grid shows every row of the kind again; the box keeps its text.
    EXPECT_EQ(adlar(f), QStringList { u"Güz"_s });
    EXPECT_EQ(f.txtAra->text(), u"ba"_s);
}

TEST_F(ListeBulucuTesti, SilmeyeHayirHicbirSeyiDegistirmez)
{
    const qint16 a = listeEkle(u"Güz"_s, dersListesi);
    baglam.dersListeId = a;
    ayarSatiri(a, 0);
    // Refuses once at the first question and once at the second, which appears because a is
    // active. Neither path may touch the row, the setting or baglam.
    for (const auto& cevaplar :
        { std::deque<Prompts::Answer> { Prompts::No }, std::deque<Prompts::Answer> { Prompts::Yes, Prompts::No } }) {
        FrmAra f(baglam, prompts, dersListesi);
        Sayac s;
        bagla(f, s);
        prompts.messageAnswers = cevaplar;
        f.btnSil_Click();
        EXPECT_EQ(sayi(u"SELECT COUNT(*) FROM listeler"_s), 1);
        EXPECT_EQ(baglam.dersListeId, a);
        EXPECT_EQ(dersayarId().toInt(), a);
        EXPECT_EQ(s.alanlar, 0);
    }
}

TEST_F(ListeBulucuTesti, EtkinCizelgeyiSilmekIkiKezSorarVeTamYenilemeIster)
{
    const qint16 a = listeEkle(u"Güz"_s, dersListesi);
    listeEkle(u"Bahar"_s, dersListesi);
    calistir(u"INSERT INTO DersCzlg (listeId, gunkod, derskod, saat, ziltip, acik) VALUES (?, 1, 1, '08:30', 1, 1)"_s,
        { a });
    baglam.dersListeId = a;
    baglam.dersListeAdi = u"Güz"_s;
    ayarSatiri(a, 0);

    FrmAra f(baglam, prompts, dersListesi);
    Sayac s;
    bagla(f, s);
    // Starts at -1, which is neither a list ID nor the 0 expected later, so a signal that never
    // came would show.
    qint16 yenilemedekiKimlik = -1;
    // Records the ID as it stands while the signal is being handled: a reload run from here must
    // already find 0, or it would load the deleted timetable again.
    QObject::connect(&f, &FrmAra::alanlarIstendi, [&] { yenilemedekiKimlik = baglam.dersListeId; });
    prompts.messageAnswers = { Prompts::Yes, Prompts::Yes };
    f.btnSil_Click();

    ASSERT_EQ(prompts.kayitlar.size(), 2);
    EXPECT_EQ(prompts.kayitlar[1].metin,
        u"Silmeye çalıştığınız kayıt şu anda aktif olarak kullanılmaktadır.\r\nDevam etmek istediğinize eminmisiniz"_s);
    EXPECT_EQ(prompts.kayitlar[1].baslik, u"Kayıt Sil"_s);
    EXPECT_EQ(prompts.kayitlar[1].icon, Prompts::Icon::Question);
    EXPECT_EQ(baglam.dersListeId, 0);
    // Only the ID is cleared and the old name stays behind, so code that asks whether a timetable
    // is active has to look at the ID.
    EXPECT_EQ(baglam.dersListeAdi, u"Güz"_s);
    EXPECT_EQ(dersayarId().toInt(), 0);
    EXPECT_EQ(s.alanlar, 1);
    EXPECT_EQ(yenilemedekiKimlik, 0);
    EXPECT_EQ(sayi(u"SELECT COUNT(*) FROM listeler WHERE ID=?"_s, { a }), 0);
    EXPECT_EQ(sayi(u"SELECT COUNT(*) FROM DersCzlg WHERE listeId=?"_s, { a }), 1);
    EXPECT_EQ(adlar(f), QStringList { u"Bahar"_s });
    EXPECT_NE(f.result(), QDialog::Accepted); // stays open
}

TEST_F(ListeBulucuTesti, EtkinTenefusListesiniSilmekAyariSifirlar)
{
    const qint16 a = tenefusListesiEkle(u"Güz"_s, 1);
    baglam.tenefusListeId = a;
    baglam.tenefusListeAdi = u"Güz"_s;
    ayarSatiri(3, a);
    FrmAra f(baglam, prompts, tenefusListesi);
    Sayac s;
    bagla(f, s);
    prompts.messageAnswers = { Prompts::Yes, Prompts::Yes };
    QKeyEvent f9(QEvent::KeyPress, Qt::Key_F9, Qt::NoModifier);
    // F9 does the work of btnSil_Click.
    QCoreApplication::sendEvent(&f, &f9);

    EXPECT_EQ(baglam.tenefusListeId, 0);
    EXPECT_EQ(baglam.tenefusListeAdi, u"Güz"_s);
    EXPECT_EQ(tenefusayarId().toInt(), 0);
    // The timetable's setting is a separate value in the same row and must survive the reset of
    // the break list.
    EXPECT_EQ(dersayarId().toInt(), 3);
    EXPECT_EQ(s.tenefus, 1);
    EXPECT_EQ(s.alanlar, 0);
    EXPECT_EQ(sayi(u"SELECT COUNT(*) FROM tenefus WHERE listeId=?"_s, { a }), 19);
    EXPECT_EQ(f.gridListe->rowCount(), 0);
}

TEST_F(ListeBulucuTesti, SilmeHatasindaAyarVeBellekDegismez)
{
    const qint16 a = listeEkle(u"Güz"_s, dersListesi);
    baglam.dersListeId = a;
    ayarSatiri(a, 0);
    // RAISE(ABORT) undoes just the failing DELETE and leaves an open transaction open, so the
    // setting returns to its old value only if the dialog rolls back itself.
    calistir(u"CREATE TRIGGER bozuk BEFORE DELETE ON listeler BEGIN SELECT RAISE(ABORT, 'kilitli'); END"_s);
    FrmAra f(baglam, prompts, dersListesi);
    Sayac s;
    bagla(f, s);
    prompts.messageAnswers = { Prompts::Yes, Prompts::Yes };
    f.btnSil_Click();

    EXPECT_EQ(prompts.kayitlar.last().baslik, u"Hata"_s);
    EXPECT_TRUE(prompts.kayitlar.last().metin.contains(u"Veritabanı işlemi yapılamadı"_s));
    EXPECT_EQ(dersayarId().toInt(), a); // rolled back with the failed delete
    // The copy in memory may change only once the database work has succeeded, otherwise it would
    // say 0 while the settings row still names a.
    EXPECT_EQ(baglam.dersListeId, a);
    EXPECT_EQ(s.alanlar, 0);
    EXPECT_EQ(f.gridListe->rowCount(), 1);
    EXPECT_FALSE(Database::islemVar());
}

TEST_F(ListeBulucuTesti, IptalHicbirSeyiDegistirmez)
{
    listeEkle(u"Güz"_s, dersListesi);
    FrmAra f(baglam, prompts, dersListesi);
    Sayac s;
    bagla(f, s);
    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QCoreApplication::sendEvent(&f, &esc);
    EXPECT_EQ(f.result(), QDialog::Rejected);
    EXPECT_EQ(baglam.dersListeId, 0);
    EXPECT_EQ(s.alanlar, 0);
}

} // namespace
} // namespace dorvale::test
