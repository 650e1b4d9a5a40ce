#include "uygulama.hpp"

#include "ayarsayfasi.hpp"
#include "cizelge.hpp"
#include "cizelgesayfasi.hpp"
#include "clock.hpp"
#include "database.hpp"
#include "frmrapor.hpp"
#include "frmses.hpp"
#include "frmuyari.hpp"
#include "muzikcalar.hpp"
#include "muziksayfasi.hpp"
#include "nixorahost.hpp"
#include "pencerelerdiger.hpp"
#include "pencerelerlisteler.hpp"
#include "prompts.hpp"
#include "saatpaneli.hpp"
#include "simdicalsayfasi.hpp"
#include "yardim.hpp"
#include "zilmotoru.hpp"

#include <QCheckBox>
#include <QProgressBar>
#include <QTabWidget>

using namespace Qt::StringLiterals;

namespace dorvale {

Uygulama::Uygulama(UygulamaParcalari p)
    : p_(std::move(p))
    , rastgele_(std::random_device {}())
{
    saatPaneli_ = new SaatPaneli;
    muzik_ = std::make_unique<MuzikCalar>(baglam_, p_.saat, p_.prompts, p_.mediaPlayer, p_.media3, rastgele_);
    zil_ = std::make_unique<ZilMotoru>(
        baglam_, p_.saat, p_.prompts, p_.shell, p_.ses, p_.mediaZil, *muzik_, *saatPaneli_);
    // The break music and the music page's preview hold the sound gate open too.
    zil_->calarEkle(p_.mediaPlayer);
    zil_->calarEkle(p_.media3);
    muzik_->setZilServisi(zil_.get());
    muzik_->setShell(&p_.shell);
    cizelge_ = std::make_unique<Cizelge>(baglam_, p_.prompts, *zil_, p_.saat);

    AnaPencereSayfalari sayfalar;
    sayfalar.cizelge = cizelge_->sayfa();
    sayfalar.muzik = new MuzikSayfasi(*muzik_);
    auto* simdiCal = new SimdiCalSayfasi(*zil_, baglam_);
    sayfalar.simdiCal = simdiCal;
    sayfalar.saatler = saatPaneli_;
    if (p_.dijitalSaat)
        sayfalar.dijitalSaat = nixoraOlustur(nullptr);
    frm_ = std::make_unique<FrmMain>(AnaPencereServisleri { baglam_, p_.saat, p_.prompts, p_.shell, *zil_, *cizelge_,
                                         *muzik_, *saatPaneli_, &p_.ses },
        sayfalar, p_.ayarlar);
    uyari_ = std::make_unique<FrmUyari>(*zil_, p_.saat);
    FrmSes::baglan(*zil_, baglam_, p_.ses, p_.prompts, frm_.get());
    pencereleriKur();
    baglantilariKur();
    yazmaZamanlayici_.setInterval(10 * 1000);
    QObject::connect(&yazmaZamanlayici_, &QTimer::timeout, [this] { yazmaDenetimi(); });
    yazmaZamanlayici_.start();
    // Every settings load shows the custom bells' files on the ring-now page.
    if (AyarSayfasi* ayar = ayarSayfasi())
        QObject::connect(ayar, &AyarSayfasi::ozelZillerYuklendi, simdiCal, &SimdiCalSayfasi::ozelZilleriGoster);
}

// The timetable's dialogs: the break-length editor and the list finder, the reading-hour
// editor, the weekly report and the set-up wizard.
void Uygulama::pencereleriKur()
{
    Cizelge* cz = cizelge_.get();
    FrmMain* frm = frm_.get();
    Shell* shell = &p_.shell;
    PencerelerListeler::Baglantilar b;
    b.dagit = [cz] { cz->btnDagit_Click(); };
    b.alanlar = [frm] { frm->alanlar(); };
    Prompts* prompts = &p_.prompts;
    b.yardim = [shell, prompts](int baglam) { yardimGoster(*shell, *prompts, baglam); };
    b.ebeveyn = frm;
    listePencereleri_ = std::make_unique<PencerelerListeler>(baglam_, p_.prompts, b);
    digerPencereler_
        = std::make_unique<PencerelerDiger>(baglam_, p_.prompts, p_.saat, &p_.shell, *cz, listePencereleri_.get());
    listePencereleri_->setDigerleri(digerPencereler_.get());
    digerPencereler_->setSahip(frm);
    // The weekly report fills under the main window's progress frame, as the reload does.
    digerPencereler_->setIlerleme({
        [frm](bool goster) { frm->cerLoad()->setVisible(goster); },
        [frm](int deger, int azami, const QString& metin) {
            auto* bar = frm->cerLoad()->findChild<QProgressBar*>(QStringLiteral("barLoad"));
            if (!bar)
                return;
            const bool yeniMetin = bar->format() != metin;
            bar->setFormat(metin);
            bar->setMaximum(qMax(1, azami));
            bar->setValue(qBound(0, deger, qMax(1, azami)));
            if (yeniMetin && bar->isVisible())
                bar->repaint();
        },
    });
    PencerelerListeler* listeler = listePencereleri_.get();
    digerPencereler_->setSihirbazIslemleri({
        [this] {
            if (AyarSayfasi* ayar = ayarSayfasi())
                ayar->cmdKaydet_Click();
        },
        [listeler](const QString& varsayilan) { listeler->tenefusCizelgesiAcVarsayilanla(varsayilan); },
        [shell, prompts](int baglam) { yardimGoster(*shell, *prompts, baglam); },
    });
    cz->setPencereler(digerPencereler_.get());
}

Uygulama::~Uygulama()
{
    // The window's pages call into the services while they go; the window goes first.
    if (cizelge_)
        cizelge_->setPencereler(nullptr);
    digerPencereler_.reset();
    listePencereleri_.reset();
    frm_.reset();
    uyari_.reset();
}

void Uygulama::yazmaDenetimi()
{
    Database::yazmayaDon(p_.saat.now().date());
}

AyarSayfasi* Uygulama::ayarSayfasi() const
{
    return qobject_cast<AyarSayfasi*>(frm_->ayarSayfasi());
}

void Uygulama::baglantilariKur()
{
    FrmMain* frm = frm_.get();
    ZilMotoru* zil = zil_.get();
    Cizelge* cz = cizelge_.get();
    MuzikCalar* muzik = muzik_.get();
    SaatPaneli* saatler = saatPaneli_;
    AyarSayfasi* ayar = ayarSayfasi();

    // Bell engine -> window, clocks, settings page.
    QObject::connect(zil, &ZilMotoru::kapaliDurumu, saatler, &SaatPaneli::kapali);
    QObject::connect(zil, &ZilMotoru::kalanSureMetni, saatler, &SaatPaneli::kalanMetni);
    QObject::connect(zil, &ZilMotoru::pencereGosterIstendi, frm, &FrmMain::digerKopyaGosterIstedi);
    if (p_.mesajKutusuKapat)
        QObject::connect(zil, &ZilMotoru::mesajKutusuKapatIstendi, frm, p_.mesajKutusuKapat);
    if (ayar) {
        QObject::connect(zil, &ZilMotoru::onizlemeDurumu, ayar, &AyarSayfasi::onizlemeDurumu);
        QObject::connect(zil, &ZilMotoru::sinavKapatildi, ayar, &AyarSayfasi::sinavKapat);
    }

    // Timetable <-> settings page: the mirrored lesson/break length, shift and morning count.
    if (ayar) {
        QObject::connect(cz, &Cizelge::ortakAyarDegisti, ayar, &AyarSayfasi::ikizlerdenAl);
        QObject::connect(ayar, &AyarSayfasi::ikizDegisti, cz, &Cizelge::ikizleriYenile);
    }
    // The timetable's "Değişiklikleri İptal Et" and Ctrl+D: a reload that fails shows its box
    // and the program goes on.
    QObject::connect(cz, &Cizelge::tamYenilemeIstendi, frm, &FrmMain::alanlarKorumali, Qt::DirectConnection);
    QObject::connect(cz, &Cizelge::aktifCizelgeDegisti, frm, &FrmMain::basligiYenile);

    // Music -> settings page and window.
    if (ayar) {
        QObject::connect(muzik, &MuzikCalar::calmaListeleriDegisti, ayar, &AyarSayfasi::cmbListeYenile);
        QObject::connect(muzik, &MuzikCalar::sesSeviyesiDegisti, ayar, &AyarSayfasi::slider2Ayarla);
        // "Seçileni listeye otomatik ekle" stands on both pages: each shows what the other set.
        QObject::connect(muzik, &MuzikCalar::durumDegisti, ayar, &AyarSayfasi::chkOtoEkleGoster);
        if (auto* kutu = ayar->findChild<QCheckBox*>(u"chkOtoEkle"_s))
            QObject::connect(kutu, &QCheckBox::toggled, muzik, &MuzikCalar::durumDegisti);
    }
}

} // namespace dorvale
