/*
 * Builds the settings page, keeps the shared record Baglam::ayar in step with its controls, and
 * loads, resets and saves the settings. Control changes run handlers that copy the value into the
 * record; some handlers also store it at once, some only when auto-save is on, and the rest wait
 * for the save. Loading and resetting go through the same controls, so the handlers fill the
 * record there too. Controls must be built with their initial values before the handlers are
 * connected. A save checks the anthem rows first, then writes the database, then the registry
 * options, and last rebuilds today's bells.
 */
#include "ayarsayfasi.hpp"

#include "ayardeposu.hpp"
#include "baglam.hpp"
#include "clock.hpp"
#include "database.hpp"
#include "kayit.hpp"
#include "mediaplayer.hpp"
#include "programfolder.hpp"
#include "prompts.hpp"
#include "saatkutusu.hpp"
#include "sayikutusu.hpp"
#include "servisler.hpp"
#include "yardimci.hpp"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QSlider>
#include <QStyle>
#include <QToolBar>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace dorvale {

namespace {

// The clock a page uses until saatKaynagi gives it another. The page keeps only a pointer to it,
// so it must live as long as the program does.
const SystemClock kSistemSaati;

QString zilListesiHatasi()
{
    return u"Bugünün zil listesi yenilenemedi."_s;
}

// Indexed by bell row 0 to 3, in the same order as chkZil, lblYol and txtSure. Row 2 is the
// teacher bell, which other code here addresses by that number, so the order must not change.
constexpr const char16_t* kZilAdlari[4] = { u"Giriş Zili", u"Çıkış Zili", u"Öğretmen Zili", u"Okuma Saati" };
// The file names the sound chooser starts with, by the same row index as the captions above.
constexpr const char16_t* kOnAdlar[4] = { u"giris", u"cikis", u"ogretmen", u"okuma" };

// Qt separates the filters with ";;" and the patterns inside one pair of brackets with spaces;
// another separator would merge the entries.
QString dosyaSuzgeci()
{
    return u"Mp3 Dosyaları (*.mp3);;Wav Dosyaları (*.wav);;Windows Media Dosyaları (*.wma);;MIDI Dosyaları (*.mid);;"
           u"Tüm Müzik Dosyaları (*.mp3 *.wav *.wma *.mid);;Tüm Dosyalar (*)"_s;
}

// Stores a yes/no option as 1 or 0, the form AyarDeposu::secenekDegeri reads back. The shift value
// "Ogretim" is not written through here, since it uses -1 for single shift.
void dword(const QString& ad, bool deger)
{
    regDwordYaz(RegKok::CurrentUser, ayarAnahtari(), ad, deger ? 1 : 0);
}

// Sets a text box from code; its change handler runs when the text differs.
void metinAyarla(QLineEdit* kutu, const QString& metin)
{
    // A box with an input mask drops its blank characters from text(), so only displayText() can
    // be compared with a stored text such as "7_:50". Skipping an equal text also ends the
    // ping-pong between this page and the twin fields announced by ikizDegisti.
    const QString simdiki = kutu->inputMask().isEmpty() ? kutu->text() : kutu->displayText();
    if (simdiki != metin)
        kutu->setText(metin);
}

QLineEdit* saatKutusu(QWidget* ebeveyn)
{
    QLineEdit* k = SaatKutusu::yeni(ebeveyn);
    // The width follows the font: five characters of a full time plus 16 pixels for the frame and
    // margins.
    k->setFixedWidth(k->fontMetrics().horizontalAdvance(u"00:00"_s) + 16);
    return k;
}

// Gives the folder of a file with exactly one slash at its end: "C:/ses/a.mp3" becomes "C:/ses/",
// while a file in the root "C:/" already has its slash and gets no second one.
QString klasorOf(const QString& yol)
{
    QString k = QFileInfo(yol).absolutePath();
    if (!k.endsWith(u'/'))
        k += u'/';
    return k;
}

// The settings page's two columns: side by side where the page is wide enough for both,
// one above the other where it is not.
class SutunDuzeni final : public QObject {
public:
    // The scroll area becomes the parent and so deletes this filter. The layouts are only pointed
    // at and belong to the page's content widget.
    SutunDuzeni(QScrollArea* alan, QBoxLayout* izgara, QLayout* sol, QLayout* sag)
        : QObject(alan)
        , alan_(alan)
        , izgara_(izgara)
        , sol_(sol)
        , sag_(sag)
    { }

    // Watches the scroll area's viewport and passes every event on, so the viewport still handles
    // its own resize.
    bool eventFilter(QObject* nesne, QEvent* olay) override
    {
        if (olay->type() == QEvent::Resize) {
            // The room both columns need at their smallest, with the gap and a vertical scroll bar
            // counted in whether or not the bar shows. With columns of 500 and 300, a gap of 6 and
            // a bar of 17 that is 823: a viewport 822 wide stacks them, one 823 wide keeps them
            // side by side.
            const int gereken = sol_->minimumSize().width() + sag_->minimumSize().width() + izgara_->spacing()
                + alan_->verticalScrollBar()->sizeHint().width();
            const auto yon = alan_->viewport()->width() < gereken ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight;
            // Setting a direction invalidates the layout, so it is done only when the direction
            // really changes and not on every resize step.
            if (izgara_->direction() != yon)
                izgara_->setDirection(yon);
        }
        return QObject::eventFilter(nesne, olay);
    }

private:
    QScrollArea* alan_;
    QBoxLayout* izgara_;
    QLayout* sol_;
    QLayout* sag_;
};

} // namespace

// The services and the shared state are held by reference and must outlive the page. The controls
// are built first and connected second: the other way round, setting the initial values would run
// handlers that write to the registry and the database.
AyarSayfasi::AyarSayfasi(
    Baglam& baglam, Prompts& prompts, ZilServisi& zil, CizelgeServisi& cizelge, MuzikServisi& muzik, QWidget* parent)
    : QWidget(parent)
    , baglam_(baglam)
    , prompts_(prompts)
    , zil_(zil)
    , cizelge_(cizelge)
    , muzik_(muzik)
    , saat_(&kSistemSaati)
{
    arayuzKur();
    baglantilariKur();
}

AyarSayfasi::~AyarSayfasi() = default;

void AyarSayfasi::saatKaynagi(const Clock& saat)
{
    // Only the address is kept, so the given clock must outlive the page. The save asks it for
    // today's weekday.
    saat_ = &saat;
}

bool AyarSayfasi::otoKayit() const
{
    // Read from the record, not from the box. The box's handler updates the record before it does
    // anything else, so handlers that run later already see the new choice.
    return baglam_.ayar.chkOtoKayit;
}

// ---------------------------------------------------------------------------------------
// The page. Controls start with the values of Baglam::ayar (the page's initial values), set
// before any handler is connected.

void AyarSayfasi::arayuzKur()
{
    const AyarKaydi& a = baglam_.ayar;
    auto ad = [](QObject* o, const QString& n) { o->setObjectName(n); };

    // Bells.
    auto* grpZil = new QGroupBox(u"Zil"_s);
    auto* gZil = new QGridLayout(grpZil);
    for (int i = 0; i < 4; ++i) {
        chkZil_[i] = new QCheckBox(QString::fromUtf16(kZilAdlari[i]));
        chkZil_[i]->setChecked(a.chkZil[i]);
        ad(chkZil_[i], u"chkZil"_s + QString::number(i));
        // A read-only line edit in place of a label: the user cannot type into it, yet setText
        // from code still raises textChanged, which carries the path into the record.
        lblYol_[i] = new QLineEdit(a.lblYol[i]);
        lblYol_[i]->setReadOnly(true);
        lblYol_[i]->setMinimumWidth(120);
        ad(lblYol_[i], u"lblYol"_s + QString::number(i));
        btnGozat_[i] = new QPushButton(u"Değiştir..."_s);
        ad(btnGozat_[i], u"btnGozat"_s + QString::number(i));
        lblSure_[i] = new QLabel(u"Çalma Süresi(Sn)"_s);
        txtSure_[i] = new SayiKutusu(0, AyarDeposu::kAzamiSaniye, 3);
        txtSure_[i]->kutu()->setText(a.txtSure[i]);
        // The same rule as in chkZil_Click: a bell that is switched off has no play length to
        // edit.
        txtSure_[i]->setEnabled(a.chkZil[i]);
        ad(txtSure_[i]->kutu(), u"txtSure"_s + QString::number(i));
        gZil->addWidget(chkZil_[i], i, 0);
        gZil->addWidget(lblYol_[i], i, 1);
        gZil->addWidget(btnGozat_[i], i, 2);
        gZil->addWidget(lblSure_[i], i, 3);
        gZil->addWidget(txtSure_[i], i, 4);
        // Preview of the row's sound: the button stays down while it plays.
        chkplay_[i] = new QPushButton(style()->standardIcon(QStyle::SP_MediaPlay), QString());
        // Checkable, so that the button can show the playing state; onizlemeDurumu sets it from
        // outside when the preview starts or ends.
        chkplay_[i]->setCheckable(true);
        chkplay_[i]->setToolTip(u"Dinle"_s);
        ad(chkplay_[i], u"chkplay"_s + QString::number(i));
        chkstop_[i] = new QPushButton(style()->standardIcon(QStyle::SP_MediaStop), QString());
        chkstop_[i]->setToolTip(u"Durdur"_s);
        ad(chkstop_[i], u"chkstop"_s + QString::number(i));
        gZil->addWidget(chkplay_[i], i, 5);
        gZil->addWidget(chkstop_[i], i, 6);
    }
    auto* satirOgrt = new QHBoxLayout;
    label7_[0] = new QLabel(u"Öğretmen Zilini Giriş Zilinden"_s);
    txtsonra_ = new SayiKutusu(0, AyarDeposu::kAzamiSaniye, 3);
    txtsonra_->kutu()->setText(a.txtsonra);
    ad(txtsonra_->kutu(), u"txtsonra"_s);
    label7_[1] = new QLabel(u"sn sonra çal"_s);
    satirOgrt->addWidget(label7_[0]);
    satirOgrt->addWidget(txtsonra_);
    satirOgrt->addWidget(label7_[1]);
    satirOgrt->addStretch();
    // The delay row belongs to the teacher bell, index 2. The casts are needed because a braced
    // list must have one element type, and labels and number boxes differ.
    for (QWidget* w :
        { static_cast<QWidget*>(label7_[0]), static_cast<QWidget*>(txtsonra_), static_cast<QWidget*>(label7_[1]) })
        w->setEnabled(a.chkZil[2]);
    gZil->addLayout(satirOgrt, 4, 0, 1, 5);

    const QString onceMetni[2]
        = { u"dk önce zil çal"_s, u"dk önce zil çal (Yalnızca ikili öğretim için geçerlidir)"_s };
    const QString onceAdi[2] = { u"Sabah Ders Başlangıcından"_s, u"Öğlen Ders Başlangıcından"_s };
    for (int i = 0; i < 2; ++i) {
        auto* satir = new QHBoxLayout;
        chkOnce_[i] = new QCheckBox(onceAdi[i]);
        chkOnce_[i]->setChecked(a.chkOnce[i]);
        ad(chkOnce_[i], u"chkOnce"_s + QString::number(i));
        txtOnce_[i] = new SayiKutusu(0, AyarDeposu::kAzamiOnce, 3);
        txtOnce_[i]->kutu()->setText(a.txtOnce[i]);
        txtOnce_[i]->setEnabled(false);
        ad(txtOnce_[i]->kutu(), u"txtOnce"_s + QString::number(i));
        satir->addWidget(chkOnce_[i]);
        satir->addWidget(txtOnce_[i]);
        satir->addWidget(new QLabel(onceMetni[i]));
        satir->addStretch();
        gZil->addLayout(satir, 5 + i, 0, 1, 5);
    }
    chkSes_ = new QCheckBox(u"Zillerin Sonuna Anons Ekle"_s);
    chkSes_->setChecked(a.chkSes);
    ad(chkSes_, u"chkSes"_s);
    chkDahil_ = new QCheckBox(u"Öğretmen zilini tenefüs süresine dahil et"_s);
    chkDahil_->setChecked(a.chkDahil);
    ad(chkDahil_, u"chkDahil"_s);
    gZil->addWidget(chkSes_, 7, 0, 1, 2);
    gZil->addWidget(chkDahil_, 8, 0, 1, 5);
    gZil->setColumnStretch(1, 1);
    // The frame's toolbar: the reading-hour editor and the left/right volume dialog.
    auto* barokuma = new QToolBar;
    ad(barokuma, u"barokuma"_s);
    barokuma->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    barokuma->setIconSize(QSize(16, 16));
    // Each key becomes both the action's data and its object name, and barokuma_ButtonClick picks
    // the service call by it. A new entry does nothing until that method knows its key.
    const struct {
        const char16_t* key;
        const char16_t* yazi;
        QStyle::StandardPixmap resim;
    } okumaTuslari[] = {
        { u"okuma", u"&Okuma Saatleri Ayarla  [Ctrl+O]   ", QStyle::SP_FileDialogDetailedView },
        { u"ses", u"Bilgisayar Ses Ayarı                          ", QStyle::SP_MediaVolume },
    };
    for (const auto& t : okumaTuslari) {
        // Inside this loop `a` is the toolbar action and hides the settings record of the same
        // name.
        QAction* a = barokuma->addAction(style()->standardIcon(t.resim), QString::fromUtf16(t.yazi));
        a->setData(QString::fromUtf16(t.key));
        a->setObjectName(QString::fromUtf16(t.key));
    }
    connect(
        barokuma, &QToolBar::actionTriggered, this, [this](QAction* a) { barokuma_ButtonClick(a->data().toString()); });
    gZil->addWidget(barokuma, 9, 0, 1, 7);

    // Lengths.
    auto* grpSure = new QGroupBox(u" Süreler"_s);
    auto* gSure = new QGridLayout(grpSure);
    txtDefDers_ = new SayiKutusu(0, AyarDeposu::kAzamiDers, 3);
    // Element 0 is this page's value and element 1 its twin, which ikizlerdenAl reads back. The
    // handler of the box writes both, so they differ only while the other side has changed its
    // own.
    txtDefDers_->kutu()->setText(a.txtDefDers[0]);
    ad(txtDefDers_->kutu(), u"txtDefDers0"_s);
    txtDefSure_ = new SayiKutusu(0, AyarDeposu::kAzamiDakika, 3);
    txtDefSure_->kutu()->setText(a.txtDefSure[0]);
    ad(txtDefSure_->kutu(), u"txtDefSure0"_s);
    gSure->addWidget(new QLabel(u"Ders Süresi(Dk)"_s), 0, 0);
    gSure->addWidget(txtDefDers_, 0, 1);
    gSure->addWidget(new QLabel(u"Tenefüs Süresi(Dk)"_s), 1, 0);
    gSure->addWidget(txtDefSure_, 1, 1);
    gSure->setColumnStretch(2, 1);

    // Shift.
    auto* grpOgretim = new QGroupBox(u"Öğretim Türü"_s);
    auto* gOgretim = new QGridLayout(grpOgretim);
    optOgretim_[0] = new QRadioButton(u"Tekli Öğretim"_s);
    optOgretim_[1] = new QRadioButton(u"İkili Öğretim(Sabah-Öğle)"_s);
    // The group makes the two choices exclusive, and its IDs equal the array index: 0 single
    // shift, 1 double shift.
    auto* grupOgretim = new QButtonGroup(this);
    for (int i = 0; i < 2; ++i) {
        grupOgretim->addButton(optOgretim_[i], i);
        ad(optOgretim_[i], u"optOgretim"_s + QString::number(i));
    }
    optOgretim_[a.tekliOgretim ? 0 : 1]->setChecked(true);
    lblDersSaat_ = new QLabel(u"Sabah Ders Saat Sayısı"_s);
    txtDersSaat_ = new SayiKutusu(1, 19, 2);
    txtDersSaat_->kutu()->setText(a.txtDersSaat[0]);
    ad(txtDersSaat_->kutu(), u"txtDersSaat0"_s);
    lblDersSaat_->setEnabled(false);
    txtDersSaat_->setEnabled(false);
    gOgretim->addWidget(optOgretim_[0], 0, 0, 1, 2);
    gOgretim->addWidget(optOgretim_[1], 1, 0, 1, 2);
    gOgretim->addWidget(lblDersSaat_, 2, 0);
    gOgretim->addWidget(txtDersSaat_, 2, 1);
    gOgretim->setColumnStretch(2, 1);

    // Anthem.
    auto* grpMars = new QGroupBox(u"İstiklal Marşı Saatleri"_s);
    auto* gMars = new QGridLayout(grpMars);
    for (int k = 0; k < 4; ++k) {
        chkMars_[k] = new QCheckBox(QString::number(k + 1) + u"."_s);
        chkMars_[k]->setChecked(a.chkMars[k]);
        ad(chkMars_[k], u"chkMars"_s + QString::number(k));
        cmbMarsgun_[k] = new QComboBox;
        for (int g = 0; g < 7; ++g)
            cmbMarsgun_[k]->addItem(AyarDeposu::gunAdi(g));
        // Index -1 stands for no weekday chosen and leaves the box empty. The save refuses a
        // ticked row in that state, but accepts it in an unticked one.
        cmbMarsgun_[k]->setCurrentIndex(a.cmbMarsgun[k]);
        ad(cmbMarsgun_[k], u"cmbMarsgun"_s + QString::number(k));
        label8_[k] = new QLabel(u"günü saat"_s);
        mskMars_[k] = saatKutusu(this);
        mskMars_[k]->setText(a.mskMars[k]);
        ad(mskMars_[k], u"mskMars"_s + QString::number(k));
        for (QWidget* w : { static_cast<QWidget*>(cmbMarsgun_[k]), static_cast<QWidget*>(label8_[k]),
                 static_cast<QWidget*>(mskMars_[k]) })
            w->setEnabled(a.chkMars[k]);
        gMars->addWidget(chkMars_[k], k, 0);
        gMars->addWidget(cmbMarsgun_[k], k, 1);
        gMars->addWidget(label8_[k], k, 2);
        gMars->addWidget(mskMars_[k], k, 3);
    }
    auto* grpMarsTur = new QGroupBox(u"İstiklal Marşını "_s);
    auto* hMarsTur = new QHBoxLayout(grpMarsTur);
    optMars_[0] = new QRadioButton(u"Sözlü Çal"_s);
    optMars_[1] = new QRadioButton(u"Sözsüz Çal"_s);
    auto* grupMars = new QButtonGroup(this);
    for (int i = 0; i < 2; ++i) {
        grupMars->addButton(optMars_[i], i);
        ad(optMars_[i], u"optMars"_s + QString::number(i));
        hMarsTur->addWidget(optMars_[i]);
    }
    // Button 0 is the anthem with words, so the flag maps to index 0 when true and 1 when false.
    optMars_[a.sozluMars ? 0 : 1]->setChecked(true);
    gMars->addWidget(grpMarsTur, 4, 0, 1, 4);
    gMars->setColumnStretch(4, 1);

    // Exam bell.
    auto* grpSinav = new QGroupBox(u"Sınav Zili"_s);
    auto* gSinav = new QGridLayout(grpSinav);
    chkSinav_ = new QCheckBox(u"Sınav Zili"_s);
    chkSinav_->setChecked(a.chkSinav);
    ad(chkSinav_, u"chkSinav"_s);
    gSinav->addWidget(chkSinav_, 0, 0, 1, 2);
    const QString sinavAd[2] = { u"Başlangıç"_s, u"Bitiş"_s };
    for (int i = 0; i < 2; ++i) {
        label9_[i] = new QLabel(sinavAd[i]);
        sinavSaat_[i] = saatKutusu(this);
        sinavSaat_[i]->setText(a.sinavSaat[i]);
        ad(sinavSaat_[i], u"sinavSaat"_s + QString::number(i));
        label9_[i]->setEnabled(a.chkSinav);
        sinavSaat_[i]->setEnabled(a.chkSinav);
        gSinav->addWidget(label9_[i], 1 + i, 0);
        gSinav->addWidget(sinavSaat_[i], 1 + i, 1);
    }
    gSinav->setColumnStretch(2, 1);

    // Break music.
    auto* grpMuzik = new QGroupBox(u"Tenefüs Müziği"_s);
    auto* gMuzik = new QGridLayout(grpMuzik);
    chkYayin_ = new QCheckBox(u"Tenefüslerde müzik yayını yap"_s);
    chkYayin_->setChecked(a.chkYayin);
    ad(chkYayin_, u"chkYayin"_s);
    lblListe_ = new QLabel(u"Çalma Listesi"_s);
    // Stays empty here. cmbListeYenile fills it with the playlists, each carrying its ID as item
    // data, and has to run before a stored list can be selected.
    cmbListe_ = new QComboBox;
    ad(cmbListe_, u"cmbListe0"_s);
    lblListe_->setEnabled(a.chkYayin);
    cmbListe_->setEnabled(a.chkYayin);
    chkOtoEkle_ = new QCheckBox(u"Seçileni listeye otomatik ekle"_s);
    chkOtoEkle_->setChecked(a.chkOtoEkle);
    ad(chkOtoEkle_, u"chkOtoEkle"_s);
    gMuzik->addWidget(chkYayin_, 0, 0, 1, 2);
    gMuzik->addWidget(lblListe_, 1, 0);
    gMuzik->addWidget(cmbListe_, 1, 1);
    gMuzik->addWidget(chkOtoEkle_, 2, 0, 1, 2);
    // Effects: kept and used, but not shown on the page.
    auto* grpEfekt = new QGroupBox(u"Efektler"_s, grpMuzik);
    auto* vEfekt = new QVBoxLayout(grpEfekt);
    chkFadeIn_ = new QCheckBox(u"Artarak(Fade In)"_s);
    chkFadeOut_ = new QCheckBox(u"Azalarak(Fade Out)"_s);
    chkDevamEt_ = new QCheckBox(u"Öğretmen ziline kadar çal"_s, grpMuzik);
    chkFadeIn_->setChecked(a.chkFadeIn);
    chkFadeOut_->setChecked(a.chkFadeOut);
    chkDevamEt_->setChecked(a.chkDevamEt);
    ad(chkFadeIn_, u"chkFadeIn"_s);
    ad(chkFadeOut_, u"chkFadeOut"_s);
    ad(chkDevamEt_, u"chkDevamEt"_s);
    vEfekt->addWidget(chkFadeIn_);
    vEfekt->addWidget(chkFadeOut_);
    grpEfekt->hide();
    chkDevamEt_->hide();
    // Hidden in the design and without an action.
    auto* cmdYayinAyar = new QPushButton(u"Müzik Yayın Ayarları"_s, grpMuzik);
    ad(cmdYayinAyar, u"cmdYayinAyar"_s);
    cmdYayinAyar->hide();
    gMuzik->setColumnStretch(1, 1);

    // Levels.
    auto* grpSes = new QGroupBox(u"Ses Seviyesi"_s);
    auto* gSes = new QGridLayout(grpSes);
    auto kaydirac = [](int deger) {
        auto* s = new QSlider(Qt::Horizontal);
        // The range comes before the value, because a new slider ends at 99 and would cut a level
        // of 100 down to 99.
        s->setRange(0, 100);
        s->setSingleStep(1);
        s->setPageStep(10);
        s->setTickPosition(QSlider::TicksBelow);
        s->setTickInterval(10);
        s->setValue(deger);
        return s;
    };
    slider1_ = kaydirac(a.slider1);
    slider2_ = kaydirac(a.slider2);
    ad(slider1_, u"Slider1"_s);
    ad(slider2_, u"Slider2"_s);
    gSes->addWidget(new QLabel(u"Zil Ses Seviyesi"_s), 0, 0);
    gSes->addWidget(slider1_, 0, 1);
    gSes->addWidget(new QLabel(u"Müzik Yayını Ses Seviyesi"_s), 1, 0);
    gSes->addWidget(slider2_, 1, 1);
    gSes->setColumnStretch(1, 1);

    // Unwanted sounds.
    auto* grpIstenmeyen = new QGroupBox(u"İstenmeyen Sesler"_s);
    auto* vIstenmeyen = new QVBoxLayout(grpIstenmeyen);
    chkSesKontrol_ = new QCheckBox(u"Donanımsal ses kontrolü yap"_s);
    chkSesKontrol_->setChecked(a.chkSesKontrol);
    ad(chkSesKontrol_, u"chkSesKontrol"_s);
    // The trailing underscore is needed: `not` is an operator word in C++ and cannot be a variable
    // name.
    auto* not_ = new QLabel(u"Donanımsal ses kontrolü bilgisayarınızın performansına bağlı bir işlemdir. "
                            u"Bilgisayarınızda takılmalar oluyorsa bu özelliği kapatınız.Yazılımsal ses kontrolü "
                            u"otomatik olarak devreye girecektir"_s);
    not_->setWordWrap(true);
    vIstenmeyen->addWidget(chkSesKontrol_);
    vIstenmeyen->addWidget(not_);

    // General options and the institution.
    auto* grpGenel = new QGroupBox(u"Genel"_s);
    auto* gGenel = new QGridLayout(grpGenel);
    gGenel->addWidget(new QLabel(u"Kurum Adı"_s), 0, 0);
    txtKurumAdi_ = new QLineEdit(a.kurumAdi);
    ad(txtKurumAdi_, u"txtKurumAdi"_s);
    gGenel->addWidget(txtKurumAdi_, 0, 1);
    chkOtoKayit_ = new QCheckBox(u"Ayarları Otomatik Kaydet"_s);
    chkStart_ = new QCheckBox(u"Bilgisayarım başladığında programı otomatik olarak çalıştır"_s);
    chkCtrl_ = new QCheckBox(u"Açılışta yeni sürüm kontrolü yap"_s);
    chkkapaKontrol_ = new QCheckBox(u"Programı kapatınca Bilgisayarımın sesini aç"_s);
    chkKapat_ = new QCheckBox(u"Günün Son Zilinden sonra bilgisayarı kapat(15 sn içinde bilgisayarınız kapatılır)"_s);
    chkOtoKayit_->setChecked(a.chkOtoKayit);
    chkStart_->setChecked(a.chkStart);
    chkCtrl_->setChecked(a.chkCtrl);
    chkkapaKontrol_->setChecked(a.chkkapaKontrol);
    chkKapat_->setChecked(a.chkKapat);
    ad(chkOtoKayit_, u"chkOtoKayit"_s);
    ad(chkStart_, u"chkStart"_s);
    ad(chkCtrl_, u"chkCtrl"_s);
    ad(chkkapaKontrol_, u"chkkapaKontrol"_s);
    ad(chkKapat_, u"chkKapat"_s);
    // Row 0 already holds the institution's name, so the five options take rows 1 to 5.
    int satir = 1;
    for (QCheckBox* c : { chkOtoKayit_, chkStart_, chkCtrl_, chkkapaKontrol_, chkKapat_ })
        gGenel->addWidget(c, satir++, 0, 1, 2);
    gGenel->setColumnStretch(1, 1);

    // Buttons.
    cmdKaydet_ = new QPushButton(u"Ayarları Kaydet[F2]"_s);
    cmdKaydet_->setToolTip(u"Yaptığınız Ayarlamaları Kaydedin"_s);
    ad(cmdKaydet_, u"cmdKaydet"_s);
    cmdVarsayilan_ = new QPushButton(u"Varsayılan Ayarlara &Dön"_s);
    ad(cmdVarsayilan_, u"cmdVarsayilan"_s);
    auto* dugmeler = new QHBoxLayout;
    dugmeler->addStretch();
    dugmeler->addWidget(cmdVarsayilan_);
    dugmeler->addWidget(cmdKaydet_);

    // Two columns sized for the main window's default width: the wide groups (bells,
    // general options, custom bells) on the left, the narrow ones on the right. The most used
    // groups come first so that they show without scrolling.
    auto* icerik = new QWidget;
    auto* izgara = new QHBoxLayout(icerik);
    izgara->setContentsMargins(0, 0, 0, 0);
    auto* sol = new QVBoxLayout;
    sol->addWidget(grpZil);
    sol->addWidget(grpGenel);
    sol->addStretch();
    auto* sag = new QVBoxLayout;
    for (QGroupBox* g : { grpSure, grpOgretim, grpSinav, grpMuzik, grpSes, grpIstenmeyen, grpMars })
        sag->addWidget(g);
    sag->addStretch();
    // Spare width is shared 3 to 2. In 1000 pixels the left column gets about 600 and the right
    // about 400, as long as neither falls below its minimum.
    izgara->addLayout(sol, 3);
    izgara->addLayout(sag, 2);

    auto* kaydirma = new QScrollArea;
    kaydirma->setWidget(icerik);
    // Lets the content follow the viewport's width. Without it the content would keep its own size
    // and the columns could not react to a narrower window.
    kaydirma->setWidgetResizable(true);
    kaydirma->setFrameShape(QFrame::NoFrame);
    // Where the two columns do not fit side by side (the smallest screen), the right one
    // goes under the left one, so nothing is cut at the right edge.
    kaydirma->viewport()->installEventFilter(new SutunDuzeni(kaydirma, izgara, sol, sag));
    auto* ana = new QVBoxLayout(this);
    ana->addWidget(kaydirma);
    // The buttons go below the scroll area and not into it, so they stay in view however far the
    // page is scrolled.
    ana->addLayout(dugmeler);
}

// A number box: the filter runs first (guarded against its own re-entry), then the
// box's handler with the filtered text.
void AyarSayfasi::sayiKutusuBagla(QLineEdit* kutu, std::function<void(const QString&)> isleyici)
{
    // Connects one number box. The handler is moved into the connection and lives as long as it
    // does; it always receives the box's text after filtering.
    connect(kutu, &QLineEdit::textChanged, this, [this, kutu, isleyici = std::move(isleyici)] {
        // The setText below raises textChanged again from inside this very handler. The flag ends
        // that nested call, so `isleyici` runs once per edit and not twice. It is one flag for all
        // number boxes and is cleared before the handler runs, so a handler may change another
        // box.
        if (suzuluyor_)
            return;
        const SayiSuzSonuc r = sayiSuz(kutu->text(), kutu->cursorPosition());
        if (r.degisti) {
            suzuluyor_ = true;
            kutu->setText(r.metin);
            // setText moves the cursor to the end. The position worked out by the filter is put
            // back afterwards, so typing in the middle of a number goes on where it was.
            kutu->setCursorPosition(r.imlec);
            suzuluyor_ = false;
        }
        isleyici(kutu->text());
    });
}

void AyarSayfasi::baglantilariKur()
{
    // The lambdas capture this by reference and so refer to the record inside Baglam itself, not
    // to a local variable. They stay valid after this method returns, as long as the Baglam object
    // exists.
    AyarKaydi& a = baglam_.ayar;

    for (int i = 0; i < 4; ++i) {
        // toggled also fires when code changes the box, which the load and the defaults rely on:
        // they only set the boxes and let these handlers fill the record and enable the fields.
        connect(chkZil_[i], &QCheckBox::toggled, this, [this, i] { chkZil_Click(i); });
        // Only the user's clicks ask the engine; its answer sets the button back.
        connect(chkplay_[i], &QPushButton::clicked, this, [this, i](bool basili) { zil_.zilDinle(i, basili); });
        connect(chkstop_[i], &QPushButton::clicked, this, [this, i] { zil_.zilDinlemeyiDurdur(i); });
        connect(lblYol_[i], &QLineEdit::textChanged, this, [&a, i](const QString& t) { a.lblYol[i] = t; });
        connect(btnGozat_[i], &QPushButton::clicked, this, [this, i] { btnGozat_Click(i); });
        sayiKutusuBagla(txtSure_[i]->kutu(), [&a, i](const QString& t) { a.txtSure[i] = t; });
    }
    sayiKutusuBagla(txtsonra_->kutu(), [&a](const QString& t) { a.txtsonra = t; });
    // Both copies are set before ikizDegisti is sent, so a listener finds them equal. If it
    // answers with ikizlerdenAl, the texts match already and nothing runs a second time.
    sayiKutusuBagla(txtDefSure_->kutu(), [this, &a](const QString& t) {
        a.txtDefSure[0] = t;
        a.txtDefSure[1] = t;
        emit ikizDegisti();
    });
    sayiKutusuBagla(txtDefDers_->kutu(), [this, &a](const QString& t) {
        a.txtDefDers[0] = t;
        a.txtDefDers[1] = t;
        emit ikizDegisti();
    });
    sayiKutusuBagla(txtDersSaat_->kutu(), [this](const QString&) { txtDersSaat_Change(); });
    for (int i = 0; i < 2; ++i) {
        connect(chkOnce_[i], &QCheckBox::toggled, this, [this, i] { chkOnce_Click(i); });
        sayiKutusuBagla(txtOnce_[i]->kutu(), [this, i](const QString&) { txtOnce_Change(i); });
        // Changing the choice raises toggled on both radio buttons. Only the one that becomes
        // selected may act, otherwise the shift would be set twice with opposite values.
        connect(optOgretim_[i], &QRadioButton::toggled, this, [this, i](bool secili) {
            if (secili)
                optOgretim_Click(i);
        });
        // Runs for both buttons at each change, but reads button 0 itself and not the signal's
        // argument, so either call ends in the right value.
        connect(optMars_[i], &QRadioButton::toggled, this, [this, &a] { a.sozluMars = optMars_[0]->isChecked(); });
        // The shown text is stored and not the signal's, because text() drops the blanks of the
        // mask: "7_:50" would arrive as "7:50" and a half-typed time could no longer be told from
        // a complete one.
        connect(sinavSaat_[i], &QLineEdit::textChanged, this,
            [this, &a, i] { a.sinavSaat[i] = sinavSaat_[i]->displayText(); });
    }
    for (int k = 0; k < 4; ++k) {
        connect(chkMars_[k], &QCheckBox::toggled, this, [this, k] { chkMars_Click(k); });
        // A cleared selection arrives as -1 and is stored like that, which is what the anthem
        // check looks for.
        connect(cmbMarsgun_[k], &QComboBox::currentIndexChanged, this, [&a, k](int i) { a.cmbMarsgun[k] = i; });
        connect(
            mskMars_[k], &QLineEdit::textChanged, this, [this, &a, k] { a.mskMars[k] = mskMars_[k]->displayText(); });
    }
    connect(chkSinav_, &QCheckBox::toggled, this, [this] { chkSinav_Click(); });
    connect(chkYayin_, &QCheckBox::toggled, this, [this] { chkYayin_Click(); });
    // The record holds the playlist's ID and not its place in the box; no selection is kept as 0.
    connect(cmbListe_, &QComboBox::currentIndexChanged, this,
        [this, &a](int i) { a.yayinListeId = i >= 0 ? cmbListe_->itemData(i).toInt() : 0; });

    // Levels.
    connect(slider1_, &QSlider::valueChanged, this, [&a](int v) { a.slider1 = v; });
    // Fires for changes by code as well as by hand, so every new value reaches both the record and
    // the music service's level bar.
    connect(slider2_, &QSlider::valueChanged, this, [this, &a](int v) {
        a.slider2 = v;
        muzik_.sesBarAyarla(v);
    });
    // Dragging or stepping the music level by hand sets the player's volume at once.
    connect(slider2_, &QSlider::actionTriggered, this, [this] { muzik_.muzikSesiAyarla(slider2_->sliderPosition()); });
    connect(slider2_, &QSlider::sliderReleased, this, [this] { slider2Birakildi(); });
    // Keyboard and wheel changes end without sliderReleased. The filter watches for the loss of
    // focus, so the last level is stored then.
    slider1_->installEventFilter(this);
    slider2_->installEventFilter(this);

    // Options stored at once, always.
    connect(chkCtrl_, &QCheckBox::toggled, this, [&a](bool v) {
        a.chkCtrl = v;
        dword(u"Update"_s, v);
    });
    connect(chkStart_, &QCheckBox::toggled, this, [this](bool v) { chkStart_Click(v); });
    connect(chkkapaKontrol_, &QCheckBox::toggled, this, [&a](bool v) {
        a.chkkapaKontrol = v;
        dword(u"SoundOnOff"_s, v);
    });
    connect(chkOtoEkle_, &QCheckBox::toggled, this, [&a](bool v) {
        a.chkOtoEkle = v;
        dword(u"AutoAdd"_s, v);
    });
    // The record changes first, so otoKayit() gives the new answer at once. The choice itself is
    // stored in either case; otherwise switching auto-save off would not be remembered.
    connect(chkOtoKayit_, &QCheckBox::toggled, this, [&a](bool v) {
        a.chkOtoKayit = v;
        sqlCalistir(u"update ayarlar set otoKayit=?"_s, { v ? 1 : 0 });
    });
    connect(chkSes_, &QCheckBox::toggled, this, [&a](bool v) {
        a.chkSes = v;
        sqlCalistir(u"update ayarlar set anons=?"_s, { v ? 1 : 0 });
    });
    // Options stored at once only with auto-save.
    connect(chkDahil_, &QCheckBox::toggled, this, [this, &a](bool v) {
        a.chkDahil = v;
        if (!otoKayit())
            return;
        dword(u"Dahil"_s, v);
        uyariYenile();
    });
    connect(chkFadeIn_, &QCheckBox::toggled, this, [this, &a](bool v) {
        a.chkFadeIn = v;
        if (otoKayit())
            dword(u"Fade In"_s, v);
    });
    connect(chkFadeOut_, &QCheckBox::toggled, this, [this, &a](bool v) {
        a.chkFadeOut = v;
        if (otoKayit())
            dword(u"Fade Out"_s, v);
    });
    connect(chkDevamEt_, &QCheckBox::toggled, this, [this, &a](bool v) {
        a.chkDevamEt = v;
        if (otoKayit())
            dword(u"PlayRing"_s, v);
    });
    // Stored only by the save.
    connect(chkKapat_, &QCheckBox::toggled, this, [&a](bool v) { a.chkKapat = v; });
    connect(chkSesKontrol_, &QCheckBox::toggled, this, [this] { chkSesKontrol_Click(); });

    connect(txtKurumAdi_, &QLineEdit::textChanged, this, [&a](const QString& t) { a.kurumAdi = t; });
    connect(cmdKaydet_, &QPushButton::clicked, this, [this] { cmdKaydet_Click(); });
    connect(cmdVarsayilan_, &QPushButton::clicked, this, [this] { cmdVarsayilan_Click(); });
}

bool AyarSayfasi::eventFilter(QObject* nesne, QEvent* olay)
{
    // Runs on each loss of focus, even if the level has not moved; the same value is then simply
    // written again. The event still goes on to the base class.
    if (olay->type() == QEvent::FocusOut) {
        if (nesne == slider1_)
            slider1Birakildi();
        else if (nesne == slider2_)
            slider2Birakildi();
    }
    return QWidget::eventFilter(nesne, olay);
}

// ---------------------------------------------------------------------------------------
// Handlers.

void AyarSayfasi::chkZil_Click(int i)
{
    baglam_.ayar.chkZil[i] = chkZil_[i]->isChecked();
    // Taken from box 2 whichever bell was clicked. For the other rows this sets the delay fields
    // to the state they already have, so no separate case is needed.
    const bool ogretmen = chkZil_[2]->isChecked();
    txtsonra_->setEnabled(ogretmen);
    label7_[0]->setEnabled(ogretmen);
    label7_[1]->setEnabled(ogretmen);
    txtSure_[i]->setEnabled(chkZil_[i]->isChecked());
    lblSure_[i]->setEnabled(chkZil_[i]->isChecked());
}

void AyarSayfasi::chkMars_Click(int k)
{
    const bool acik = chkMars_[k]->isChecked();
    baglam_.ayar.chkMars[k] = acik;
    cmbMarsgun_[k]->setEnabled(acik);
    label8_[k]->setEnabled(acik);
    mskMars_[k]->setEnabled(acik);
}

void AyarSayfasi::chkSinav_Click()
{
    const bool acik = chkSinav_->isChecked();
    baglam_.ayar.chkSinav = acik;
    for (int i = 0; i < 2; ++i) {
        label9_[i]->setEnabled(acik);
        sinavSaat_[i]->setEnabled(acik);
    }
}

void AyarSayfasi::chkYayin_Click()
{
    const bool acik = chkYayin_->isChecked();
    baglam_.ayar.chkYayin = acik;
    cmbListe_->setEnabled(acik);
    lblListe_->setEnabled(acik);
}

void AyarSayfasi::chkOnce_Click(int i)
{
    AyarKaydi& a = baglam_.ayar;
    a.chkOnce[i] = chkOnce_[i]->isChecked();
    if (otoKayit()) {
        // Writes both values whichever box was clicked. A load that ticks the first box therefore
        // overwrites the stored second value, which is why secenekleriYukle reads all options
        // before it sets any.
        dword(u"Once"_s, chkOnce_[0]->isChecked());
        dword(u"Once2"_s, chkOnce_[1]->isChecked());
    }
    txtOnce_[0]->setEnabled(chkOnce_[0]->isChecked());
    txtOnce_[1]->setEnabled(chkOnce_[1]->isChecked());
}

void AyarSayfasi::txtOnce_Change(int i)
{
    const QString t = txtOnce_[i]->kutu()->text();
    baglam_.ayar.txtOnce[i] = t;
    // The record keeps the text as typed, the registry the number read from it: index 0 goes to
    // "Sure", index 1 to "Sure2".
    if (otoKayit())
        regDwordYaz(RegKok::CurrentUser, ayarAnahtari(), i == 0 ? u"Sure"_s : u"Sure2"_s, sayiOku(t));
}

void AyarSayfasi::txtDersSaat_Change()
{
    // The count goes into both copies before the signal is sent. Unlike the minutes of the early
    // bells it is stored as a text, and the load reads it as one.
    const QString t = txtDersSaat_->kutu()->text();
    baglam_.ayar.txtDersSaat[0] = t;
    baglam_.ayar.txtDersSaat[1] = t;
    if (otoKayit())
        regYaz(RegKok::CurrentUser, ayarAnahtari(), u"DersSaat"_s, t.trimmed());
    emit ikizDegisti();
}

void AyarSayfasi::optOgretim_Click(int i)
{
    const bool tekli = i == 0;
    baglam_.ayar.tekliOgretim = tekli;
    lblDersSaat_->setEnabled(!tekli);
    txtDersSaat_->setEnabled(!tekli);
    // -1 means single and 0 double shift; the load takes each value other than 0 as single. The
    // option reader would refuse -1, so this value is read on its own.
    if (otoKayit())
        regDwordYaz(RegKok::CurrentUser, ayarAnahtari(), u"Ogretim"_s, tekli ? -1 : 0);
    emit ikizDegisti();
    cizelge_.ararenk(false);
}

void AyarSayfasi::chkSesKontrol_Click()
{
    // The record is updated first in both cases. With auto-save the choice is stored before
    // zil_.sesAc is called; without it the registry keeps its old value and zil_.sesAcDonanim is
    // called instead.
    baglam_.ayar.chkSesKontrol = chkSesKontrol_->isChecked();
    if (otoKayit()) {
        dword(u"SoundControl"_s, baglam_.ayar.chkSesKontrol);
        zil_.sesAc(true);
    } else {
        zil_.sesAcDonanim(true);
    }
}

void AyarSayfasi::slider1Birakildi()
{
    // Without auto-save the level is already in the record and reaches the database with the save.
    if (!otoKayit())
        return;
    const int v = slider1_->value();
    try {
        sqlYurut(u"update ayarlar set zilSes=?"_s, { v });
    } catch (const DbError&) {
        // Returning here keeps the bell engine at its present level, since the single column could
        // not be stored.
        cmdKaydet_Click(); // the full save in place of the one column; it says what failed
        return;
    }
    zil_.sesSeviyeAyarla(v);
}

void AyarSayfasi::slider2Birakildi()
{
    if (!otoKayit())
        return;
    // Unlike the bell level there is no engine call after the write: the player has followed the
    // slider while it moved.
    try {
        sqlYurut(u"update ayarlar set sesDuzey=?"_s, { slider2_->value() });
    } catch (const DbError&) {
        cmdKaydet_Click(); // the full save in place of the one column; it says what failed
    }
}

void AyarSayfasi::optHataAyarla(bool kaldir)
{
    // An unchanged value neither touches the database nor redraws the music options. This also
    // ends the round trip when the setting comes back from the page that shows it.
    if (baglam_.ayar.hataKaldir == kaldir)
        return;
    baglam_.ayar.hataKaldir = kaldir;
    sqlCalistir(u"update ayarlar set hata=?"_s, { kaldir ? 1 : 0 });
    muzik_.secenekleriGoster();
}

void AyarSayfasi::chkKarisikAyarla(bool acik)
{
    if (baglam_.ayar.chkKarisik == acik)
        return;
    baglam_.ayar.chkKarisik = acik;
    // The record always changes, but the column is written only while the music service reports
    // tiklamaAktif(). The repeat-track option follows the same condition.
    if (muzik_.tiklamaAktif())
        sqlCalistir(u"update ayarlar set karma=?"_s, { acik ? 1 : 0 });
    muzik_.secenekleriGoster();
}

void AyarSayfasi::chkYineleAyarla(bool acik)
{
    if (baglam_.ayar.chkYinele == acik)
        return;
    baglam_.ayar.chkYinele = acik;
    sqlCalistir(u"update ayarlar set yineleme=?"_s, { acik ? 1 : 0 });
    muzik_.secenekleriGoster();
}

void AyarSayfasi::chkSarkiAyarla(bool acik)
{
    if (baglam_.ayar.chkSarki == acik)
        return;
    baglam_.ayar.chkSarki = acik;
    // Repeating a track is the next-track rule's, never the player's own loop: a looping
    // player reports no track end, so unticking the box would never stop the repeat.
    if (muzik_.tiklamaAktif())
        sqlCalistir(u"update ayarlar set SarkiYinele=?"_s, { acik ? 1 : 0 });
    muzik_.secenekleriGoster();
}

void AyarSayfasi::btnGozat_Click(int index)
{
    // The index reaches into arrays of four; any other value would read past their end.
    if (index < 0 || index > 3)
        return;
    // Starts in the folder used last, or in "zil" under the program folder when none is stored.
    // For index 0 the proposed path then ends in "/zil/giris".
    QString klasor = regOku(RegKok::CurrentUser, ayarAnahtari(), u"mp3dir"_s);
    if (klasor.isEmpty())
        klasor = programKlasoru() + u"/zil"_s;
    const QString baslangic = QDir(klasor).filePath(QString::fromUtf16(kOnAdlar[index]));
    const QString yol = prompts_.openFile(QString::fromUtf16(kZilAdlari[index]), baslangic, dosyaSuzgeci());
    // An empty path means that no file was chosen, so neither the row nor the remembered folder
    // changes.
    if (yol.isEmpty())
        return;
    // The textChanged handler copies the path into the record; the database gets it at the next
    // save. The folder on the next line is remembered at once, with or without auto-save.
    lblYol_[index]->setText(yol);
    regYaz(RegKok::CurrentUser, ayarAnahtari(), u"mp3dir"_s, klasorOf(yol));
}

void AyarSayfasi::barokuma_ButtonClick(const QString& key)
{
    if (key == u"okuma"_s)
        cizelge_.okumaDuzenleyici();
    else if (key == u"ses"_s)
        zil_.sesAyariAc();
}

void AyarSayfasi::uyariYenile()
{
    // Called from a signal handler, and Qt does not support exceptions that leave one. The
    // database error therefore ends here as a message.
    try {
        zil_.uyari();
    } catch (const DbError& e) {
        hataGoster(zilListesiHatasi(), e);
    }
}

void AyarSayfasi::hataGoster(const QString& metin, const DbError& e)
{
    // The Turkish text in the box, the driver's own text behind "Ayrıntıları Göster…".
    prompts_.messageAyrintili(
        metin + satirSonu() + e.mesaj(), e.ayrinti(), Prompts::Icon::Critical, Prompts::Buttons::Ok, u"Hata"_s);
}

void AyarSayfasi::chkCtrlAyarla(bool acik)
{
    // Goes through the box, so its toggled handler updates the record and stores the value. When
    // the box already has this state no signal comes and nothing is written.
    chkCtrl_->setChecked(acik);
}

void AyarSayfasi::chkOtoKayitAyarla(bool acik)
{
    chkOtoKayit_->setChecked(acik);
}

void AyarSayfasi::uyariDurumu(bool basili)
{
    // The meaning is turned round: a pressed button stands for a bell system that is off. A stored
    // `aktif` of true is passed in as false and gives uyariAktif true.
    baglam_.uyariAktif = !basili;
}

void AyarSayfasi::cmbListeYenile()
{
    // The chosen playlist stays chosen by its ID whatever its name or place in the list
    // now; only a list that is gone leaves no entry selected (which the save stores as
    // nothing).
    const int secili = baglam_.ayar.yayinListeId;
    // Clearing the box raises currentIndexChanged, and so does adding the first entry, which
    // selects it. Their handler would put 0 or the wrong list's ID into the record.
    const QSignalBlocker engel(cmbListe_);
    cmbListe_->clear();
    for (const auto& [ad, id] : muzik_.calmaListeleri())
        cmbListe_->addItem(ad, id);
    // Example: with ID 7 chosen and that list now third, findData gives 2 and the ID stays 7. If
    // list 7 is gone it gives -1 and the record becomes 0. An ID of 0 means no list and is not
    // looked up.
    const int i = secili != 0 ? cmbListe_->findData(secili) : -1;
    cmbListe_->setCurrentIndex(i);
    // Written by hand because the blocked signal cannot do it.
    baglam_.ayar.yayinListeId = i >= 0 ? secili : 0;
}

void AyarSayfasi::ikizlerdenAl()
{
    // Takes over the twin values, element 1, into the boxes. A box whose text differs runs its
    // handler, which sets element 0 as well and sends ikizDegisti; equal texts pass silently, so
    // the exchange comes to rest.
    const AyarKaydi& a = baglam_.ayar;
    metinAyarla(txtDefSure_->kutu(), a.txtDefSure[1]);
    metinAyarla(txtDefDers_->kutu(), a.txtDefDers[1]);
    metinAyarla(txtDersSaat_->kutu(), a.txtDersSaat[1]);
    optOgretim_[a.tekliOgretim ? 0 : 1]->setChecked(true);
}

// ---------------------------------------------------------------------------------------
// Load, defaults, save.

void AyarSayfasi::alanCtrl()
{
    AyarDeposu::alanCtrl();
}

void AyarSayfasi::ayarYukle(bool sesDuzeyleri)
{
    // The missing columns must exist before the row is read, and the playlist box must be filled
    // before the stored list can be found in it. A DbError from satirOku is not caught here and
    // reaches the caller.
    alanCtrl();
    cmbListeYenile();
    baglam_.uyariAktif = true;
    const std::optional<AyarSatiri> satir = AyarDeposu::satirOku();
    if (!satir) {
        // A new (or rebuilt) settings table: the database part starts from the defaults,
        // but the per-user options stay what this user's settings file holds; the first
        // save writes them back as they were.
        varsayilanAyarlar();
        try {
            // Only values the user's key really holds are taken, so an absent one does not replace
            // the default just set.
            secenekleriYukle(true);
            ozelZilleriYukle();
        } catch (const std::exception&) {
            // the options keep the page's values
        }
        // Bell rows without a settings row (the table was lost): their timetable stays the
        // active one, so they go on ringing and the save creates no timetable beside them.
        baglam_.dersListeId = AyarDeposu::zilSatirlarininCizelgesi();
        // The second step consists of an update statement, which changes nothing unless the save
        // has added the row.
        if (kaydet())
            varsayilanlariSakla();
        return;
    }
    const AyarSatiri& s = *satir;

    // From here the row's values mostly go through the controls, whose handlers fill the record.
    // Values without a control on this page are assigned directly.
    optHataAyarla(s.hata);
    uyariDurumu(!s.aktif);
    emit uyariDugmesiYuklendi(!s.aktif);
    metinAyarla(txtsonra_->kutu(), s.ogrzilsure);
    metinAyarla(txtDefSure_->kutu(), s.tenefus);
    metinAyarla(txtDefDers_->kutu(), s.ders);
    baglam_.dersSuresi = s.dersSuresi;
    for (int i = 0; i < 4; ++i) {
        chkZil_[i]->setChecked(s.zil[i]);
        metinAyarla(lblYol_[i], s.zilYolu[i]);
        metinAyarla(txtSure_[i]->kutu(), s.zilSure[i]);
    }
    chkYayin_->setChecked(s.yayin);
    if (s.yayinlisteId) {
        // An ID that is in no entry leaves the selection as cmbListeYenile set it, and so does a
        // row without a list.
        const int i = cmbListe_->findData(*s.yayinlisteId);
        if (i >= 0)
            cmbListe_->setCurrentIndex(i);
    }
    for (int k = 0; k < 4; ++k) {
        chkMars_[k]->setChecked(s.mars[k]);
        cmbMarsgun_[k]->setCurrentIndex(s.marsGun[k]);
        metinAyarla(mskMars_[k], s.marsSaat[k]);
    }
    optMars_[s.sozluMars ? 0 : 1]->setChecked(true);
    chkSinav_->setChecked(s.sinav);
    metinAyarla(sinavSaat_[0], s.bslsaat);
    metinAyarla(sinavSaat_[1], s.btssaat);
    baglam_.dersListeId = s.dersayarId;
    baglam_.tenefusListeId = s.tenefusayarId;
    baglam_.calmaListeId = s.calmaId;
    chkKarisikAyarla(s.karma);
    chkYineleAyarla(s.yineleme);
    // From this line otoKayit() follows the stored row. With auto-save on, the option handlers run
    // by secenekleriYukle below write to the registry while the options are still being applied.
    chkOtoKayit_->setChecked(s.otoKayit);
    chkSes_->setChecked(s.anons);
    chkSarkiAyarla(s.sarkiYinele);
    metinAyarla(txtKurumAdi_, s.kurumAdi);
    baglam_.ayar.guncellemeAdresi = s.guncellemeAdresi;
    baglam_.ayar.webAdresi = s.webAdresi;
    baglam_.ayar.iletisimAdresi = s.iletisimAdresi;

    // From here on nothing stops the load: a step that cannot be done is left out.
    try {
        // Volumes. A reload after a playlist save leaves them as they are: setting them again
        // would step the PC's volume down and up and undo a running fade of the music.
        if (sesDuzeyleri) {
            // A stored level outside the range is cut to it: 130 becomes 100 and -5 becomes 0.
            const int muzikSeviyesi = std::clamp(s.sesDuzey, 0, 100);
            // Called directly because slider2_ raises no valueChanged when it already stands at
            // this level.
            muzik_.sesBarAyarla(muzikSeviyesi);
            muzik_.sesiKapat(s.mute);
            // The slider limits the value to 0..100 itself. Its handler only updates the record,
            // so the engine is told separately below, with the limited value read back from the
            // slider.
            slider1_->setValue(s.zilSes);
            // The bell player may be absent, so the pointer is tested. It is set to 100; the
            // chosen bell level goes through zil_.sesSeviyeAyarla.
            if (MediaPlayer* zilCalar = zil_.zilCalar())
                zilCalar->setVolume(100);
            slider2_->setValue(muzikSeviyesi);
            zil_.sesSeviyeAyarla(slider1_->value());
        }

        // Shares one try block with the volumes: if a step throws, those after it are left out and
        // their controls keep the values they have.
        secenekleriYukle();

        ozelZilleriYukle();
    } catch (const std::exception&) {
        // Nothing of the volumes and options may end the load.
    }
}

// The custom bells' files of the settings file (they are shown and chosen on the ring-now page).
void AyarSayfasi::ozelZilleriYukle()
{
    // The five paths are stored as "RingID-0" to "RingID-4". The signal follows once, after the
    // last of them, so a listener finds the full set.
    for (int i = 0; i < 5; ++i)
        baglam_.ayar.lblOzelZil[i]
            = regOku(RegKok::CurrentUser, ozelZilAnahtari(), u"RingID-"_s + QString::number(i)).trimmed();
    emit ozelZillerYuklendi();
}

// The per-user options of the settings file onto the page; with `yalnizKayitli` only the
// values the file holds (a new settings table keeps the page's initial values for the rest).
void AyarSayfasi::secenekleriYukle(bool yalnizKayitli)
{
    // Without the restriction each name counts as present and the registry is not asked; with it,
    // a value counts only if it exists.
    auto var = [yalnizKayitli](
                   const QString& ad) { return !yalnizKayitli || regVarMi(RegKok::CurrentUser, ayarAnahtari(), ad); };
    // Option values of the registry, read together before any handler writes them.
    const KayitSecenekleri k = AyarDeposu::secenekleriOku();
    // Needs both a usable value (0, 1 or 2) and a name that passes `var`. Otherwise the box is
    // left alone.
    auto uygula = [&var](QCheckBox* kutu, const QString& ad, const std::optional<bool>& deger) {
        if (deger && var(ad))
            kutu->setChecked(*deger);
    };
    // Example for the early read: both values are stored as 1, both boxes are empty and auto-save
    // is on. Ticking the first box makes its handler write "Once2" as 0. The value in `k` is still
    // true, so the next line ticks the second box and stores 1 again.
    uygula(chkOnce_[0], u"Once"_s, k.once);
    uygula(chkOnce_[1], u"Once2"_s, k.once2);
    uygula(chkStart_, u"AutoStart"_s, k.autoStart);
    uygula(chkkapaKontrol_, u"SoundOnOff"_s, k.soundOnOff);
    uygula(chkSesKontrol_, u"SoundControl"_s, k.soundControl);
    uygula(chkOtoEkle_, u"AutoAdd"_s, k.autoAdd);
    uygula(chkDahil_, u"Dahil"_s, k.dahil);
    uygula(chkFadeIn_, u"Fade In"_s, k.fadeIn);
    uygula(chkFadeOut_, u"Fade Out"_s, k.fadeOut);
    uygula(chkDevamEt_, u"PlayRing"_s, k.playRing);
    uygula(chkKapat_, u"ShutDown"_s, k.shutDown);

    // Morning lesson count and shift.
    if (var(u"DersSaat"_s)) {
        metinAyarla(txtDersSaat_->kutu(), regOku(RegKok::CurrentUser, ayarAnahtari(), u"DersSaat"_s));
        // A count such as "0" cannot describe a morning, so the page falls back to one lesson and
        // single shift.
        if (sayiOku(txtDersSaat_->kutu()->text()) < 1) {
            metinAyarla(txtDersSaat_->kutu(), u"1"_s);
            optOgretim_[0]->setChecked(true);
            // Written even without auto-save, and needed when button 0 was selected already and
            // ran no handler. The read of "Ogretim" below then finds -1 and keeps single shift,
            // where an old 0 would switch back to double.
            regDwordYaz(RegKok::CurrentUser, ayarAnahtari(), u"Ogretim"_s, -1);
        }
        // Read from the box and not from the registry, so the twin gets the text after the number
        // filter. An unchanged text runs no handler, which would leave the twin behind.
        baglam_.ayar.txtDersSaat[1] = txtDersSaat_->kutu()->text();
    }
    if (var(u"Ogretim"_s)) {
        const bool tekli = regDwordOku(RegKok::CurrentUser, ayarAnahtari(), u"Ogretim"_s) != 0;
        optOgretim_[tekli ? 0 : 1]->setChecked(true);
    }

    // Minutes of the early bells (a number that cannot be a lead reads as 0).
    for (int i = 0; i < 2; ++i) {
        const QString ad = i == 0 ? u"Sure"_s : u"Sure2"_s;
        if (!var(ad))
            continue;
        const qint32 n = regDwordOku(RegKok::CurrentUser, ayarAnahtari(), ad);
        // 0 to 99 are kept as they are; 100 and -1 both give "0".
        metinAyarla(txtOnce_[i]->kutu(), QString::number(n >= 0 && n <= AyarDeposu::kAzamiOnce ? n : 0));
    }
}

void AyarSayfasi::cmdVarsayilan_Click()
{
    const auto cevap = prompts_.message(u"Bu işlem sonucunda tüm ayarlarınız başlangıç ayarlarına dönecektir."_s
            + satirSonu() + u"Devam etmek istiyor musunuz?"_s,
        Prompts::Icon::Question, Prompts::Buttons::YesNo, u"Ayarları Sıfırla"_s);
    // Only Yes resets. The page then shows the defaults, but most of them reach the database and
    // the registry only with the next save.
    if (cevap == Prompts::Yes)
        varsayilanAyarlar();
}

void AyarSayfasi::varsayilanAyarlar()
{
    // Sets the defaults through the controls, so the record follows by way of the handlers. It
    // does not call the save itself, but controls that store at once, such as the start-up box, do
    // so here when their state changes.
    optHataAyarla(true);
    metinAyarla(txtsonra_->kutu(), QString::number(AyarDeposu::kOgrZilSure));
    metinAyarla(txtDefSure_->kutu(), QString::number(AyarDeposu::kTenefus));
    metinAyarla(txtDefDers_->kutu(), QString::number(AyarDeposu::kDers));
    baglam_.dersSuresi = AyarDeposu::kDers;
    // The active break-length list stays as it is: no list stands under a fixed ID.
    for (int i = 0; i < 4; ++i) {
        chkZil_[i]->setChecked(true);
        metinAyarla(lblYol_[i], AyarDeposu::varsayilanZilYolu(i));
        metinAyarla(txtSure_[i]->kutu(), QString::number(AyarDeposu::kZilSure[i]));
    }
    chkYayin_->setChecked(false);
    // Leaves no entry selected; the handler then sets the record's list ID to 0.
    cmbListe_->setCurrentIndex(-1);
    for (int k = 0; k < 4; ++k) {
        chkMars_[k]->setChecked(false);
        // No weekday and a time of 00:00 are acceptable here because the row has just been
        // unticked, and the save checks ticked rows only.
        cmbMarsgun_[k]->setCurrentIndex(-1);
        metinAyarla(mskMars_[k], u"00:00"_s);
    }
    optMars_[0]->setChecked(true);
    chkSinav_->setChecked(false);
    metinAyarla(sinavSaat_[0], u"00:00"_s);
    metinAyarla(sinavSaat_[1], u"00:00"_s);
    // Told directly, since the slider below stays silent when it already stands at the default
    // level.
    muzik_.sesBarAyarla(AyarDeposu::kSesDuzey);
    if (MediaPlayer* p = zil_.zilCalar())
        p->setVolume(100);
    slider1_->setValue(AyarDeposu::kZilSes);
    // The music level shows the level the player was just given.
    slider2_->setValue(AyarDeposu::kSesDuzey);
    chkkapaKontrol_->setChecked(false);
    chkSesKontrol_->setChecked(false);
    chkStart_->setChecked(true);
}

// Keeps two places in step: the user's own "AutoStart" value and the machine-wide start entry that
// launches the program. ilkAcilisAyarlari calls it directly when the box is ticked already and
// would raise no signal.
void AyarSayfasi::chkStart_Click(bool v)
{
    baglam_.ayar.chkStart = v;
    dword(u"AutoStart"_s, v);
    // Writing and removing use this same name. If it changed, an entry written earlier would no
    // longer be removed by unticking the box.
    const QString runAdi = u"Vantoro Dorvale"_s;
    if (v)
        regYaz(RegKok::LocalMachine, QString::fromUtf16(runAnahtari), runAdi, programKlasoru() + u"/Dorvale"_s);
    else
        regSil(RegKok::LocalMachine, QString::fromUtf16(runAnahtari), runAdi);
}

void AyarSayfasi::varsayilanlariSakla()
{
    // The defaults the save leaves to their own controls: the faulty-file option and the
    // music level (settings row) and auto-add (registry), as the pages show them now.
    const AyarKaydi& a = baglam_.ayar;
    // The values are bound in the order of the question marks, the faulty-file option first and
    // the music level second.
    sqlCalistir(u"update ayarlar set hata=?, sesDuzey=?"_s, { a.hataKaldir ? 1 : 0, slider2_->value() });
    dword(u"AutoAdd"_s, a.chkOtoEkle);
}

void AyarSayfasi::ilkAcilisAyarlari()
{
    if (!AyarDeposu::ilkAcilis())
        return;
    chkCtrl_->setChecked(true);
    // Written explicitly because a box that was ticked before raises no signal, and the value
    // would then be missing from the registry.
    dword(u"Update"_s, true);
    // On a new program folder the box stands ticked already (its initial value and the
    // defaults), so ticking it runs nothing: the entry is written here all the same.
    if (chkStart_->isChecked())
        chkStart_Click(true);
    else
        chkStart_->setChecked(true);
    dword(u"AutoStart"_s, true);
    // Marked last, so that a start which breaks off earlier goes through these steps again next
    // time.
    AyarDeposu::ilkAcilisIsaretle();
}

void AyarSayfasi::cmdKaydet_Click()
{
    // The result can be dropped here: the save is not silent and has already shown what failed.
    kaydet();
}

// Returns true only if the settings were stored and today's bells were rebuilt. With `sessiz` no
// message appears and the result alone tells the caller of a failure.
bool AyarSayfasi::kaydet(bool sessiz)
{
    AyarKaydi& a = baglam_.ayar;
    // Checked before anything is written, so a ticked anthem row without a day or a valid time
    // leaves both the database and the registry as they were.
    if (const auto hata = AyarDeposu::marsKontrol(a)) {
        if (sessiz)
            return false;
        prompts_.message(
            hata->gunYok ? u"Lütfen İstiklal Marşının Çalınacağı Günü Seçiniz"_s : u"Lütfen Geçerli Bir Saat Giriniz"_s,
            Prompts::Icon::Exclamation, Prompts::Buttons::Ok, u"Vantoro Dorvale"_s);
        // The save can be started while another page is showing; the focus is moved to the faulty
        // field only if the user can see it.
        if (isVisible()) {
            if (hata->gunYok)
                cmbMarsgun_[hata->satir]->setFocus();
            else
                mskMars_[hata->satir]->setFocus();
        }
        return false;
    }

    KayitSonucu sonuc;
    try {
        // dayOfWeek gives 1 for Monday to 7 for Sunday, the numbering the save expects. A
        // timetable ID of 0 makes it create the first timetable.
        sonuc = AyarDeposu::kaydet(a, baglam_.dersListeId, baglam_.uyariAktif, saat_->now().date().dayOfWeek());
    } catch (const DbError& e) {
        if (!sessiz)
            hataGoster(u"Ayarlar kaydedilemedi. Yaptığınız değişiklikler veritabanına yazılamadı."_s, e);
        return false;
    }
    // The new ID must be kept: with 0 still in place the next save would create another timetable.
    if (sonuc.yeniCizelge) {
        baglam_.dersListeId = sonuc.dersListeId;
        baglam_.dersListeAdi = sonuc.dersListeAdi;
    }
    // Comes after the database part, so a failed transaction also leaves the registry options
    // unchanged.
    AyarDeposu::secenekleriYaz(a);
    emit kaydedildi();

    try {
        // The lesson start is worked out before the bells are refreshed. An error here returns
        // false although the settings are already stored and kaydedildi has been sent, so false
        // does not prove that nothing was saved.
        cizelge_.ders_baslangic();
        zil_.uyari();
    } catch (const DbError& e) {
        if (!sessiz)
            hataGoster(zilListesiHatasi(), e);
        return false;
    }
    return true;
}

void AyarSayfasi::onizlemeDurumu(int index, bool basili)
{
    // The state comes from outside the page, so an index without a preview button is ignored.
    if (index < 0 || index >= static_cast<int>(chkplay_.size()))
        return;
    // The button still changes its look while its signals are blocked, but no listener takes the
    // engine's report for a new request.
    const QSignalBlocker b(chkplay_[index]);
    chkplay_[index]->setChecked(basili);
}

void AyarSayfasi::sinavKapat()
{
    // Goes through the box, so the record and the two time fields follow. The settings row keeps
    // its old value until the next save.
    chkSinav_->setChecked(false);
}

void AyarSayfasi::chkOtoEkleGoster()
{
    // The record already holds the value and the box only has to show it; without the blocker the
    // handler would write "AutoAdd" again.
    const QSignalBlocker b(chkOtoEkle_);
    chkOtoEkle_->setChecked(baglam_.ayar.chkOtoEkle);
}

void AyarSayfasi::slider2Ayarla(int seviye)
{
    // Runs the valueChanged handler, so the record and the level bar follow. It writes nothing to
    // the database, and a level outside 0..100 is limited by the slider.
    slider2_->setValue(seviye);
}

} // namespace dorvale
