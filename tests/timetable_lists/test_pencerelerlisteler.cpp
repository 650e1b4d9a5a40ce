#include "cizelge.hpp"
#include "cizelgesayfasi.hpp"
#include "fakeclock.hpp"
#include "frmara.hpp"
#include "frmzil.hpp"
#include "kayit.hpp"
#include "listefixture.hpp"
#include "pencerelerlisteler.hpp"

#include <QLineEdit>
#include <QSpinBox>

using namespace Qt::StringLiterals;

namespace dorvale::test {
namespace {

class SayanZil final : public ZilServisi {
public:
    int uyariSayisi = 0;
    void uyari() override { ++uyariSayisi; }
};

class KayitliPencereler final : public CizelgePencereleri {
public:
    QStringList acilanlar;
    void tenefusCizelgesiAc() override { acilanlar << u"tenefus"_s; }
    void listeBulucuAc() override { acilanlar << u"bulucu"_s; }
    void okumaSaatleriAc() override { acilanlar << u"okuma"_s; }
    void raporAc() override { acilanlar << u"rapor"_s; }
    void sihirbazAc() override { acilanlar << u"sihirbaz"_s; }
};

class Pencereler : public ListeTesti {
protected:
    PencerelerListeler::Baglantilar baglantilar()
    {
        PencerelerListeler::Baglantilar b;
        b.dagit = [this] { ++dagitim; };
        b.alanlar = [this] { ++alanlar; };
        b.yardim = [](int) {};
        b.goster = [this](QDialog& d) {
            ++gosterilen;
            if (auto* z = qobject_cast<FrmZil*>(&d); z && editorde)
                editorde(*z);
            if (auto* a = qobject_cast<FrmAra*>(&d); a && bulucuda)
                bulucuda(*a);
        };
        return b;
    }

    int dagitim = 0;
    int alanlar = 0;
    int gosterilen = 0;
    std::function<void(FrmZil&)> editorde;
    std::function<void(FrmAra&)> bulucuda;
};

TEST_F(Pencereler, EditorAcilirSihirbazVarsayilaniYazar)
{
    baglam.ayar.txtDefSure[0] = u"10"_s;
    PencerelerListeler p(baglam, prompts, baglantilar());
    int deger = -1;
    editorde = [&](FrmZil& z) { deger = z.txtDef->value(); };
    p.tenefusCizelgesiAc();
    EXPECT_EQ(deger, 10);
    p.tenefusCizelgesiAcVarsayilanla(u"15"_s);
    EXPECT_EQ(deger, 15);
    EXPECT_EQ(gosterilen, 2);

    // The editor's distribution button reaches the timetable page's distribution.
    editorde = [](FrmZil& z) { z.btnDagit_Click(); };
    p.tenefusCizelgesiAc();
    EXPECT_EQ(dagitim, 1);
}

TEST_F(Pencereler, IkinciEditorAcilmaz)
{
    PencerelerListeler p(baglam, prompts, baglantilar());
    editorde = [&](FrmZil&) { p.tenefusCizelgesiAc(); };
    p.tenefusCizelgesiAc();
    EXPECT_EQ(gosterilen, 1);
    editorde = nullptr;
    p.tenefusCizelgesiAc();
    EXPECT_EQ(gosterilen, 2);
}

TEST_F(Pencereler, BulucuCizelgeleriGosterirSecimTamYenilemeIster)
{
    const qint16 id = listeEkle(u"Güz"_s, dersListesi);
    listeEkle(u"Tenefüs"_s, tenefusListesi);
    PencerelerListeler p(baglam, prompts, baglantilar());
    int satir = -1;
    bulucuda = [&](FrmAra& a) {
        EXPECT_EQ(a.frmtip(), int(dersListesi));
        satir = a.bulucu().satirlar().size();
        a.btnTamam_Click();
    };
    p.listeBulucuAc();
    EXPECT_EQ(satir, 1);
    EXPECT_EQ(baglam.dersListeId, id);
    EXPECT_EQ(alanlar, 1);
}

TEST_F(Pencereler, EditordekiBulucudanCizelgeSilinceTamYenileme)
{
    // A break-length finder never touches timetables; only the timetable finder asks for
    // the full reload.
    const qint16 t = tenefusListesiEkle(u"Güz"_s, 1);
    baglam.tenefusListeId = t;
    PencerelerListeler p(baglam, prompts, baglantilar());
    editorde = [](FrmZil& z) { z.cmdOpen_Click(); };
    bulucuda = [&](FrmAra& a) {
        prompts.messageAnswers = { Prompts::Yes, Prompts::Yes };
        a.btnSil_Click();
    };
    p.tenefusCizelgesiAc();
    EXPECT_EQ(baglam.tenefusListeId, 0);
    EXPECT_EQ(alanlar, 0);
}

TEST_F(Pencereler, DigerPencerelerIletilir)
{
    KayitliPencereler diger;
    PencerelerListeler p(baglam, prompts, baglantilar(), &diger);
    p.okumaSaatleriAc();
    p.raporAc();
    p.sihirbazAc();
    EXPECT_EQ(diger.acilanlar, (QStringList { u"okuma"_s, u"rapor"_s, u"sihirbaz"_s }));
    EXPECT_EQ(gosterilen, 0);

    PencerelerListeler yalniz(baglam, prompts, baglantilar());
    yalniz.okumaSaatleriAc(); // nothing there, nothing happens
    EXPECT_EQ(gosterilen, 0);
}

// Choosing a timetable in the finder (Ctrl+G) while the grid holds unsaved changes asks
// the question of Ctrl+D first, also for the timetable already active; No keeps the grid.
TEST_F(Pencereler, BulucudanSecimKaydedilmemisDegisiklikleriSorar)
{
    SayanZil zil;
    FakeClock saat;
    Cizelge cizelge(baglam, prompts, zil, saat);
    cizelge.cizelgeHazirla();
    PencerelerListeler p(baglam, prompts, baglantilar());
    cizelge.setPencereler(&p);
    const qint16 id = listeEkle(u"Güz"_s, dersListesi);
    baglam.dersListeId = id;
    baglam.dersListeAdi = u"Güz"_s;
    bulucuda = [](FrmAra& a) { a.btnTamam_Click(); };
    const QString soru = u"Yaptığınız değişiklikler iptal edilerek. Ayarlar geri yüklenecek."_s;

    // Nothing unsaved: no question.
    cizelge.kayitliAyarAc();
    EXPECT_EQ(alanlar, 1);
    EXPECT_TRUE(prompts.metinler().filter(soru).isEmpty());

    cizelge.hucreYaz(1, 1, u"08:30-09:10"_s);
    cizelge.secilenleriAyarla(0); // a grid command: unsaved
    ASSERT_TRUE(cizelge.degisiklikVar());
    prompts.messageAnswers = { Prompts::No };
    cizelge.kayitliAyarAc();
    EXPECT_EQ(prompts.metinler().filter(soru).size(), 1);
    EXPECT_EQ(alanlar, 1); // no reload
    EXPECT_EQ(cizelge.hucreMetni(1, 1), u"08:30-09:10"_s);
    EXPECT_FALSE(baglam.acikSaatler[1][1]);
    EXPECT_TRUE(cizelge.degisiklikVar());

    prompts.messageAnswers = { Prompts::Yes };
    cizelge.kayitliAyarAc();
    EXPECT_EQ(prompts.metinler().filter(soru).size(), 2);
    EXPECT_EQ(alanlar, 2);
    EXPECT_EQ(baglam.dersListeId, id);
}

// The distribution without break lengths asks; Yes opens the editor, a list saved there
// is active at once and the distribution spaces the lessons with its minutes.
TEST_F(Pencereler, DagitimSorusundanKaydedilenListeKullanilir)
{
    SayanZil zil;
    FakeClock saat;
    Cizelge cizelge(baglam, prompts, zil, saat);
    cizelge.cizelgeHazirla();
    auto b = baglantilar();
    b.dagit = [&] { cizelge.btnDagit_Click(); };
    PencerelerListeler p(baglam, prompts, b);
    cizelge.setPencereler(&p);

    baglam.ayar.txtDefDers[0] = u"40"_s;
    baglam.ayar.txtDefSure[0] = u"10"_s;
    cizelge.sayfa()->mskBasla[0]->setText(u"08:00"_s);
    editorde = [](FrmZil& z) {
        for (QLineEdit* k : z.sure)
            k->setText(u"5"_s);
        z.btnKAyit_Click(0);
    };
    // The question, the name, and No to applying from inside the editor.
    prompts.messageAnswers = { Prompts::Yes, Prompts::No };
    prompts.inputAnswers = { u"Beşer"_s };
    cizelge.btnDagit_Click();

    EXPECT_EQ(gosterilen, 1);
    EXPECT_NE(baglam.tenefusListeId, 0);
    EXPECT_EQ(regOku(RegKok::CurrentUser, ayarAnahtari(), u"CzlgDlg"_s), u"True"_s);
    EXPECT_EQ(cizelge.hucreMetni(1, 1), u"08:00-08:40"_s);
    EXPECT_EQ(cizelge.hucreMetni(2, 1), u"08:45-09:25"_s);
    EXPECT_EQ(baglam.tenefusSureleri[1][19], 5);
    EXPECT_EQ(baglam.tenefusSureleri[1][20], 0); // the list's table, not the default fill
}

// The distribution started from inside the open editor asks the same; Yes leads back to
// that editor (no second one, no default break used behind the user's back), and the list
// saved there is what the distribution then uses.
TEST_F(Pencereler, EditorIcindenEvetAcikEditoreDonerKaydedilenleDagitir)
{
    SayanZil zil;
    FakeClock saat;
    Cizelge cizelge(baglam, prompts, zil, saat);
    cizelge.cizelgeHazirla();
    auto b = baglantilar();
    b.dagit = [&] { cizelge.btnDagit_Click(); };
    PencerelerListeler p(baglam, prompts, b);
    cizelge.setPencereler(&p);
    baglam.ayar.txtDefDers[0] = u"40"_s;
    baglam.ayar.txtDefSure[0] = u"10"_s;
    cizelge.sayfa()->mskBasla[0]->setText(u"08:00"_s);

    editorde = [&](FrmZil& z) {
        z.show();
        z.txtAciklama->setFocus();
        prompts.messageAnswers = { Prompts::Yes };
        z.btnDagit_Click();
        EXPECT_EQ(gosterilen, 1);
        EXPECT_EQ(z.focusWidget(), z.sure[static_cast<size_t>(z.sonKutu())]);
        EXPECT_EQ(cizelge.hucreMetni(1, 1), u"__:__-__:__"_s);
        for (QLineEdit* k : z.sure)
            k->setText(u"5"_s);
        prompts.inputAnswers = { u"Beşer"_s };
        prompts.messageAnswers = { Prompts::Yes }; // apply to the timetable
        z.btnKAyit_Click(0);
    };
    p.tenefusCizelgesiAc();

    EXPECT_EQ(gosterilen, 1);
    EXPECT_EQ(prompts.metinler().filter(u"Tenefüs Süreleri Girilmediği"_s).size(), 1);
    EXPECT_EQ(cizelge.hucreMetni(1, 1), u"08:00-08:40"_s);
    EXPECT_EQ(cizelge.hucreMetni(2, 1), u"08:45-09:25"_s);
    EXPECT_EQ(baglam.tenefusSureleri[1][1], 5);
}

} // namespace
} // namespace dorvale::test
