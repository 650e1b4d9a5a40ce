/*
 * A five-page setup wizard that collects the lesson length, default break and weekday start times,
 * then hands them to the settings and the timetable page. sayfa_ (0..4) is the current page;
 * ileri_Click and geri_Click check the page before moving it, and sayfaGoster brings the window in
 * line. On the start time page the application's focus signal drives the rest: odakDegisti checks
 * the box being left and baslangicOdak brings up the hour list for the one entered. Lengths and
 * start times stay in the wizard's own controls until bitir runs, so cancelling leaves those
 * values unapplied.
 */
#include "frmilk.hpp"

#include "baglam.hpp"
#include "cizelge.hpp"
#include "cizelgesayfasi.hpp"
#include "prompts.hpp"
#include "saatkutusu.hpp"
#include "saatlistesi.hpp"
#include "saatmetni.hpp"
#include "tusbekcisi.hpp"
#include "yardimci.hpp"

#include <QAction>
#include <QApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLinearGradient>
#include <QListWidget>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace dorvale {

namespace {

const QString kBaslik = u"Vantoro Dorvale"_s;

// The picture strip along the left edge.
QPixmap serit(int genislik, int yukseklik)
{
    QPixmap p(genislik, yukseklik);
    QPainter r(&p);
    QLinearGradient g(0, 0, 0, yukseklik);
    g.setColorAt(0, QColor(24, 64, 128));
    g.setColorAt(1, QColor(96, 160, 224));
    r.fillRect(p.rect(), g);
    const QIcon simge = QApplication::windowIcon();
    if (!simge.isNull())
        simge.paint(&r, QRect((genislik - 64) / 2, 24, 64, 64));
    r.setPen(QColor(255, 255, 255, 200));
    QFont f = r.font();
    f.setBold(true);
    f.setPointSize(14);
    r.setFont(f);
    // Moves the origin near the bottom edge and turns it, so the title reads upwards along the
    // strip.
    r.translate(genislik / 2 + 8, yukseklik - 24);
    r.rotate(-90);
    r.drawText(0, 0, kBaslik);
    return p;
}

} // namespace

FrmIlk::FrmIlk(Baglam& baglam, Prompts& prompts, Cizelge& cizelge, Islemler islemler, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint)
    , b_(baglam)
    , prompts_(prompts)
    , cizelge_(cizelge)
    , islemler_(std::move(islemler))
{
    setObjectName(u"frmIlk"_s);
    setWindowTitle(u"Pratik Kurulum Sihirbazı"_s);
    // A key held when the wizard opens (the F4 that opened it) acts on nothing in it.
    TusBekcisi::koru(this);
    // The controls must exist before sayfaGoster touches them, and the focus signal is connected
    // last so that odakDegisti finds them all in place.
    arayuzKur();
    sayfaGoster();
    connect(qApp, &QApplication::focusChanged, this, &FrmIlk::odakDegisti);
}

FrmIlk::~FrmIlk()
{
    // The base destructors delete the child widgets, which can move the focus. Without this cut
    // odakDegisti could run on a half-destroyed dialog.
    disconnect(qApp, nullptr, this, nullptr);
}

// The page is built without a parent; the stacked widget takes ownership when arayuzKur adds it.
// The other page builders work the same way.
QWidget* FrmIlk::sayfaMetin(const QString& metin)
{
    auto* w = new QWidget;
    auto* l = new QVBoxLayout(w);
    auto* e = new QLabel(metin, w);
    e->setWordWrap(true);
    QFont f = e->font();
    f.setPointSizeF(f.pointSizeF() * 1.15);
    e->setFont(f);
    l->addWidget(e);
    l->addStretch(1);
    return w;
}

QWidget* FrmIlk::sureSayfasi()
{
    auto* g = new QGroupBox(u" Süreler"_s);
    auto* l = new QGridLayout(g);
    // Both boxes take 0 to 100 and start from fixed values, not from the stored settings. Left
    // untouched, their texts "40" and "10" are what bitir reads.
    const auto kutu = [g](const QString& ad, int deger) {
        auto* s = new QSpinBox(g);
        s->setObjectName(ad);
        s->setRange(0, 100);
        s->setSingleStep(1);
        s->setValue(deger);
        s->setFixedWidth(70);
        return s;
    };
    l->addWidget(new QLabel(u"Ders Süresini Giriniz(Dakika olarak ayarlanacaktır)"_s, g), 0, 0);
    txtDefDers = kutu(u"txtDefDers"_s, 40);
    l->addWidget(txtDefDers, 0, 1);
    l->addWidget(new QLabel(u"Tenefüs Süresini Giriniz(Dakika olarak ayarlanacaktır)"_s, g), 1, 0);
    txtDefSure = kutu(u"txtDefSure"_s, 10);
    l->addWidget(txtDefSure, 1, 1);
    btnTenefus = new QPushButton(u"Tenefüs Sürelerini Ayrıntılı Olarak Ayarlamak İstiyorum"_s, g);
    btnTenefus->setObjectName(u"btnTenefus"_s);
    // Keeps Return on this page for the Next button even when this one has the focus.
    btnTenefus->setAutoDefault(false);
    connect(btnTenefus, &QPushButton::clicked, this, &FrmIlk::btnTenefus_Click);
    l->addWidget(btnTenefus, 2, 0, 1, 2);
    l->setRowStretch(3, 1);
    return g;
}

QWidget* FrmIlk::baslangicSayfasi()
{
    auto* g = new QGroupBox(u"Ders Başlangıç Saatleri"_s);
    auto* l = new QGridLayout(g);
    const QStringList adlar = CizelgeSayfasi::gunAdlari();
    for (int i = 0; i < 7; ++i) {
        QLineEdit* m = SaatKutusu::yeni(g);
        m->setObjectName(u"mskBasla%1"_s.arg(i));
        m->setFixedWidth(60);
        mskBasla[static_cast<size_t>(i)] = m;
        // Monday to Thursday on the left, Friday to Sunday on the right.
        const int satir = i < 4 ? i : i - 4;
        const int sutun = i < 4 ? 0 : 3;
        l->addWidget(new QLabel(adlar[i], g), satir, sutun);
        l->addWidget(m, satir, sutun + 1);
    }
    // Labels sit in columns 0 and 3 and boxes in 1 and 4; column 2 is the gap between the halves
    // and column 5 takes up the spare width.
    l->setColumnMinimumWidth(2, 40);
    l->setColumnStretch(5, 1);
    tbarDagit = new QToolBar(g);
    tbarDagit->setObjectName(u"tbarDagit"_s);
    tbarDagit->setToolButtonStyle(Qt::ToolButtonTextOnly);
    btnUygula = tbarDagit->addAction(u"Tümüne Uygula     "_s);
    btnUygula->setObjectName(u"btnUygula"_s);
    connect(btnUygula, &QAction::triggered, this, &FrmIlk::tbarDagit_ButtonClick);
    // Hidden until a start box gets the focus; baslangicOdak shows it together with the hour list.
    tbarDagit->setVisible(false);
    l->addWidget(tbarDagit, 4, 0, 1, 2, Qt::AlignLeft);
    l->setRowStretch(5, 1);
    return g;
}

QWidget* FrmIlk::secimSayfasi()
{
    auto* w = new QWidget;
    auto* l = new QVBoxLayout(w);
    ayar[0] = new QRadioButton(u"Yapılan Ayarlamalara Göre Ders Tablosu Oluşturulsun"_s, w);
    ayar[0]->setObjectName(u"ayar0"_s);
    ayar[1] = new QRadioButton(u"Ders Tablosunu Kendim Oluşturacağım"_s, w);
    ayar[1]->setObjectName(u"ayar1"_s);
    // Radio buttons with the same parent exclude each other, so bitir only needs to look at the
    // first.
    ayar[0]->setChecked(true);
    l->addWidget(ayar[0]);
    l->addWidget(ayar[1]);
    l->addStretch(1);
    return w;
}

void FrmIlk::arayuzKur()
{
    auto* kok = new QHBoxLayout(this);
    kok->setSizeConstraint(QLayout::SetFixedSize);
    auto* resim = new QLabel(this);
    resim->setPixmap(serit(130, 330));
    kok->addWidget(resim);

    auto* sag = new QVBoxLayout;
    kok->addLayout(sag);
    Frame = new QStackedWidget(this);
    Frame->setObjectName(u"Frame"_s);
    Frame->setFixedSize(480, 260);
    // The order of these addWidget calls sets the page numbers. sayfaGoster, ileri_Click and
    // geri_Click test for 1, 2 and 4, so a page added or moved here means changing those tests
    // too.
    Frame->addWidget(sayfaMetin(
        u"Bu sihirbaz size programı pratik bir şekilde kullanmanıza yardımcı olacaktır. Sihirbazı tamamlamak için "
        "ileri butonuna basınız. Sihirbazdan çıkmak için İptal Butonuna basınız."_s));
    Frame->addWidget(sureSayfasi());
    Frame->addWidget(baslangicSayfasi());
    Frame->addWidget(secimSayfasi());
    Frame->addWidget(sayfaMetin(u"Pratik kurulum sihirbazını başarıyla tamamladınız.    Ayarlarınızın Uygulanması için "
                                "Son Butonuna Basınız. Ayarlarda Değişiklik yapmak için Geri Butonuna Basınız"_s));
    sag->addWidget(Frame);

    auto* alt = new QHBoxLayout;
    alt->addStretch(1);
    geri = new QPushButton(u"Geri"_s, this);
    geri->setObjectName(u"geri"_s);
    ileri = new QPushButton(u"İleri"_s, this);
    ileri->setObjectName(u"ileri"_s);
    btniptal = new QPushButton(u"[ESC] İptal"_s, this);
    btniptal->setObjectName(u"btniptal"_s);
    geri->setAutoDefault(false);
    btniptal->setAutoDefault(false);
    ileri->setDefault(true);
    alt->addWidget(geri);
    alt->addWidget(ileri);
    alt->addWidget(btniptal);
    sag->addLayout(alt);
    connect(geri, &QPushButton::clicked, this, &FrmIlk::geri_Click);
    connect(ileri, &QPushButton::clicked, this, &FrmIlk::ileri_Click);
    connect(btniptal, &QPushButton::clicked, this, &QDialog::reject);

    // The hour list floats at the bottom-right corner of the focused start box; it never
    // takes the focus, so choosing from it leaves the box focused.
    lstSaat = saatListesiOlustur(this);
    connect(lstSaat, &QListWidget::itemClicked, this, [this](QListWidgetItem* it) { lstSaat_Click(lstSaat->row(it)); });
}

void FrmIlk::sayfaGoster()
{
    Frame->setCurrentIndex(sayfa_);
    geri->setEnabled(sayfa_ > 0);
    ileri->setText(sayfa_ == 4 ? u"Son"_s : u"İleri"_s);
    // Comes after the page switch, which can itself move the focus. On page 2 nothing is shown
    // from here; that waits for a box to get the focus.
    if (sayfa_ != 2) {
        lstSaat->setVisible(false);
        tbarDagit->setVisible(false);
    }
}

// Gives -1 for a null pointer, which the focus signal passes when no widget has the focus, and for
// widgets other than the seven boxes.
int FrmIlk::kutuIndeksi(const QWidget* w) const
{
    for (int i = 0; i < 7; ++i)
        if (w && w == mskBasla[static_cast<size_t>(i)])
            return i;
    return -1;
}

// Finds the first box, Monday first, that is neither empty nor a full time, or -1. It reads
// displayText because that keeps the input mask's blanks, which text() would leave out.
int FrmIlk::gecersizKutu() const
{
    for (int i = 0; i < 7; ++i) {
        const QString t = mskBasla[static_cast<size_t>(i)]->displayText();
        if (!SaatMetni::kutuBos(t) && !SaatMetni::dakika(t))
            return i;
    }
    return -1;
}

void FrmIlk::ileri_Click()
{
    // Tests the text and not value(), which stays a number even when the box has been emptied.
    if (sayfa_ == 1 && (txtDefDers->cleanText().trimmed().isEmpty() || txtDefSure->cleanText().trimmed().isEmpty())) {
        prompts_.message(u"Süre alanlarını boş bırakamazsınız. Lütfen Süre Alanlarını Doldurunuz"_s,
            Prompts::Icon::Critical, Prompts::Buttons::Ok, kBaslik);
        return;
    }
    if (sayfa_ == 2) {
        const bool hepsiBos = std::all_of(mskBasla.cbegin(), mskBasla.cend(),
            [](const QLineEdit* m) { return SaatMetni::kutuBos(m->displayText()); });
        if (hepsiBos) {
            prompts_.message(u"Ders Başlangıç saatlerinden en az birini girmelisiniz"_s, Prompts::Icon::Information,
                Prompts::Buttons::Ok, kBaslik);
            return;
        }
        // A half-typed box never passes on to the saves.
        if (const int i = gecersizKutu(); i >= 0) {
            // Shows the message; the focus goes back to the box only once that is closed.
            kutuDogrula(i);
            mskBasla[static_cast<size_t>(i)]->setFocus();
            return;
        }
    }
    // From page 3 this moves to 4, where the button reads "Son"; the next click then falls through
    // to bitir.
    if (sayfa_ < 4) {
        ++sayfa_;
        sayfaGoster();
        return;
    }
    bitir();
}

void FrmIlk::geri_Click()
{
    if (sayfa_ == 0)
        return;
    // A half-typed box blocks the way back too, but a page with all boxes empty may be left in
    // this direction.
    if (sayfa_ == 2) {
        if (const int i = gecersizKutu(); i >= 0) {
            kutuDogrula(i);
            mskBasla[static_cast<size_t>(i)]->setFocus();
            return;
        }
    }
    --sayfa_;
    sayfaGoster();
}

void FrmIlk::btnTenefus_Click()
{
    // Passes the break as typed, which may be an empty text, and does nothing if no editor
    // callback was supplied.
    if (islemler_.tenefusDuzenleyici)
        islemler_.tenefusDuzenleyici(txtDefSure->cleanText().trimmed());
}

void FrmIlk::baslangicOdak(int gun)
{
    if (gun < 0 || gun > 6)
        return;
    // Remembered because the hour list and the toolbar button act on the box that last had the
    // focus.
    odakGun_ = gun;
    QLineEdit* m = mskBasla[static_cast<size_t>(gun)];
    // The list is a child of the dialog while the box sits inside a page, so the corner has to be
    // mapped to dialog coordinates. raise() then keeps the list above the page.
    lstSaat->move(m->mapTo(this, QPoint(m->width(), m->height())));
    lstSaat->setVisible(true);
    lstSaat->raise();
    tbarDagit->setVisible(true);
}

// Returns true for an empty box, a valid time or an index outside 0..6. Otherwise it reports the
// problem and returns false, leaving the focus to the caller.
bool FrmIlk::kutuDogrula(int gun)
{
    if (gun < 0 || gun > 6)
        return true;
    const QString t = mskBasla[static_cast<size_t>(gun)]->displayText();
    if (SaatMetni::kutuBos(t) || SaatMetni::dakika(t))
        return true;
    // The message box takes the focus, which brings odakDegisti back in while this call is still
    // running. The flag makes it return early there, so no second message appears.
    dogrulama_ = true;
    prompts_.message(u"Lütfen Geçerli Bir Saat Giriniz"_s, Prompts::Icon::Exclamation, Prompts::Buttons::Ok, u"Hata"_s);
    dogrulama_ = false;
    return false;
}

// Called for focus changes anywhere in the application. Going from one start box to another first
// closes the list and checks the old box, then opens the list at the new one.
void FrmIlk::odakDegisti(QWidget* eski, QWidget* yeni)
{
    const int e = kutuIndeksi(eski);
    const int y = kutuIndeksi(yeni);
    if (e >= 0 && y != e) {
        // The window losing the activation (a message box, another program) is no leave.
        if (!yeni || yeni->window() != this || dogrulama_)
            return;
        lstSaat->setVisible(false);
        tbarDagit->setVisible(false);
        // The page buttons make their own check; Cancel needs none.
        if (yeni != ileri && yeni != geri && yeni != btniptal && !kutuDogrula(e)) {
            QPointer<QLineEdit> m = mskBasla[static_cast<size_t>(e)];
            // The refocus waits for the event loop, so that the focus change now in progress
            // finishes first. The QPointer covers the box being deleted in the meantime.
            QTimer::singleShot(0, this, [m] {
                if (m)
                    m->setFocus();
            });
            // Skips the part below, so the list does not open for a box that is about to lose the
            // focus again.
            return;
        }
    }
    if (y >= 0)
        baslangicOdak(y);
}

void FrmIlk::lstSaat_Click(int satir)
{
    if (satir < 0 || satir >= lstSaat->count())
        return;
    // Writes to the box remembered by baslangicOdak, so choosing an hour needs no check of where
    // the focus is now.
    QLineEdit* m = mskBasla[static_cast<size_t>(odakGun_)];
    m->setText(lstSaat->item(satir)->text());
    m->setFocus();
}

void FrmIlk::tbarDagit_ButtonClick()
{
    lstSaat->setVisible(false);
    // Kept as a copy because the loop also writes to the box it came from. All seven boxes are
    // overwritten, filled ones included; with an empty or half-typed source nothing is copied.
    const QString t = mskBasla[static_cast<size_t>(odakGun_)]->displayText();
    if (!SaatMetni::dakika(t))
        return;
    for (QLineEdit* m : mskBasla)
        m->setText(t);
}

void FrmIlk::keyPressEvent(QKeyEvent* olay)
{
    if (olay->key() == Qt::Key_F1 && olay->modifiers() == Qt::NoModifier) {
        if (islemler_.yardim)
            islemler_.yardim(kYardimBaglami);
        // F1 ends here even without a help callback. Other keys go on to QDialog, where Escape
        // cancels the wizard.
        return;
    }
    QDialog::keyPressEvent(olay);
}

// The order of the steps matters. Lengths and start times must be in place before the grid is
// built from them, and the settings save has to precede the timetable save because it may create
// the timetable that one writes to.
void FrmIlk::bitir()
{
    // 1. Lesson length and default break into the settings and the timetable page's
    //    twins; a box left empty keeps the value the program had.
    const QString ders = sayiSuz(txtDefDers->cleanText().trimmed(), 0).metin;
    const QString tenefus = sayiSuz(txtDefSure->cleanText().trimmed(), 0).metin;
    bool degisti = false;
    if (!ders.isEmpty()) {
        // Both entries of the pair get the same text, so the twin controls agree.
        b_.ayar.txtDefDers = { ders, ders };
        degisti = true;
    }
    if (!tenefus.isEmpty()) {
        b_.ayar.txtDefSure = { tenefus, tenefus };
        degisti = true;
    }
    if (degisti) {
        // The settings are already written at this point, so whatever reacts to the refresh or the
        // signal reads the new values.
        cizelge_.ikizleriYenile();
        emit cizelge_.ortakAyarDegisti();
    }
    // 2. The hour list goes.
    lstSaat->setVisible(false);
    tbarDagit->setVisible(false);
    // 3. Start times: a weekday left empty keeps the timetable page's start time.
    if (CizelgeSayfasi* s = cizelge_.sayfa()) {
        for (int i = 0; i < 7; ++i) {
            const QString t = mskBasla[static_cast<size_t>(i)]->displayText();
            // Only full times are copied. With just Monday filled in as 08:30, the page's other
            // six boxes stay as they were.
            if (SaatMetni::dakika(t))
                s->mskBasla[static_cast<size_t>(i)]->setText(t);
        }
    }
    // 4. The grid from these values, when asked.
    if (ayar[0]->isChecked())
        cizelge_.btnDagit_Click();
    // 5. The settings save (it makes the first timetable when none is active).
    if (islemler_.ayarKaydet)
        islemler_.ayarKaydet();
    // 6. The timetable save into the active timetable.
    cizelge_.cmdDersKaydet_Click(0);
    // 7. Done, whatever the saves reported.
    accept();
}

} // namespace dorvale
