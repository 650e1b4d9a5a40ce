/*
 * Builds the editor for break lengths, a grid of minute boxes with a column for each weekday, and
 * connects it to the stored lists. The fill and copy commands share one path: kutular() takes a
 * snapshot, TenefusIzgara changes it, and kutulariYaz puts it back into the boxes. sonKutu_ and
 * varsayilanOdakta_ remember where the focus was, which gives those fills their place and value.
 * Keys reach an event filter first, which offers them to the focused box and then passes the
 * command keys to keyPressEvent. Loading and saving go through liste_ and the shared context b_.
 */
#include "frmzil.hpp"

#include "baglam.hpp"
#include "cizelgedeposu.hpp"
#include "database.hpp"
#include "frmara.hpp"
#include "kayit.hpp"
#include "prompts.hpp"
#include "saatkutusu.hpp"
#include "sayidenetimi.hpp"
#include "tenefusizgara.hpp"
#include "tusbekcisi.hpp"
#include "yardimci.hpp"

#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace dorvale {

namespace {

// Boxes are numbered down the columns: box = day * kSatir + row, with day and row counted from 0.
// The geometry, the loading and the fills depend on this order.
constexpr int kSatir = TenefusListesi::kTenefusSayisi;
constexpr int kKutu = TenefusListesi::kKutuSayisi;

// Geometry of the minute grid: a label column, then one column per weekday.
constexpr int kEtiketGenislik = 86;
// A column of 52 holds the box (34), the arrow buttons beside it (14) and a gap of 4.
constexpr int kSutun = 52;
constexpr int kKutuGenislik = 34;
constexpr int kKutuYukseklik = 20;
constexpr int kUst = 22;
constexpr int kSatirAra = 24;
constexpr int kSayacGenislik = 14;

// Whole division gives the weekday: box kSatir is the first one of the second day and lies at 86 +
// 1 * 52 = 138.
int kutuX(int kutu)
{
    return kEtiketGenislik + (kutu / kSatir) * kSutun;
}
// The remainder gives the row: row 3, counted from 0, lies at 22 + 3 * 24 = 94.
int kutuY(int kutu)
{
    return kUst + (kutu % kSatir) * kSatirAra;
}

QString baslikMetni()
{
    return u"Tenefüs Çizelgesi"_s;
}

} // namespace

// Widgets come first, then the connections and the event filter, and the stored values last, so
// that loading finds complete widgets. The filter reaches the children that exist when it is
// installed; a child added after that point would need its own.
FrmZil::FrmZil(Baglam& baglam, Prompts& prompts, Baglantilar baglantilar, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
    , b_(baglam)
    , prompts_(prompts)
    , baglantilar_(std::move(baglantilar))
    , liste_(baglam, prompts)
{
    setWindowTitle(baslikMetni());
    setModal(true);
    // A key held when the editor opens (the F11 that opened it) acts on nothing in it.
    TusBekcisi::koru(this);

    // Top: the default break and "apply to all".
    auto* ust = new QHBoxLayout;
    ust->addWidget(new QLabel(u"Varsayılan Tenefüs Süresi(Dk)"_s, this));
    txtDef = new QSpinBox(this);
    txtDef->setRange(0, TenefusIzgara::kEnFazla);
    txtDef->setValue(0);
    ust->addWidget(txtDef);
    btnHepsi = new QPushButton(u"Tüm Günlere Uygula[F5]"_s, this);
    ust->addWidget(btnHepsi);
    ust->addStretch();

    // "Zil Tanımları": description and the minute grid.
    auto* zil = new QGroupBox(u"Zil Tanımları"_s, this);
    auto* zilDuzen = new QVBoxLayout(zil);
    auto* aciklama = new QHBoxLayout;
    aciklama->addWidget(new QLabel(u"Açıklama"_s, zil));
    txtAciklama = new QLineEdit(zil);
    aciklama->addWidget(txtAciklama);
    zilDuzen->addLayout(aciklama);

    izgara_ = new QWidget(zil);
    const QStringList gunler { u"P.Tesi"_s, u"Salı"_s, u"Çarş."_s, u"Perş."_s, u"Cuma"_s, u"C.Tesi"_s, u"Pazar"_s };
    for (int d = 0; d < 7; ++d) {
        auto* l = new QLabel(gunler[d], izgara_);
        l->setGeometry(kEtiketGenislik + d * kSutun, 0, kSutun, kKutuYukseklik);
    }
    for (int r = 0; r < kSatir; ++r) {
        Label1[r] = new QLabel(izgara_);
        Label1[r]->setGeometry(0, kUst + r * kSatirAra, kEtiketGenislik - 4, kKutuYukseklik);
    }
    for (int i = 0; i < kKutu; ++i) {
        auto* k = new QLineEdit(u"0"_s, izgara_);
        // The validator holds back typed input, but setText from code passes it by; kutuDegisti
        // filters that text too.
        k->setValidator(new SayiDenetimi(TenefusIzgara::kEnFazla, 3, k));
        k->setAlignment(Qt::AlignRight);
        k->setGeometry(kutuX(i), kutuY(i), kKutuGenislik, kKutuYukseklik);
        sure[i] = k;
        connect(k, &QLineEdit::textChanged, this, [this, i] { kutuDegisti(i); });
    }
    sayacYukari = new QToolButton(izgara_);
    sayacYukari->setArrowType(Qt::UpArrow);
    sayacAsagi = new QToolButton(izgara_);
    sayacAsagi->setArrowType(Qt::DownArrow);
    uygulaAsagi = new QToolButton(izgara_);
    uygulaAsagi->setArrowType(Qt::DownArrow);
    uygulaAsagi->setToolTip(u"F7"_s);
    uygulaSaga = new QPushButton(u"Tümüne Uygula[F8]"_s, izgara_);
    // Without a focus of their own these buttons leave the cursor in the box they act on, so a
    // click changes neither sonKutu_ nor varsayilanOdakta_.
    for (QAbstractButton* b :
        std::initializer_list<QAbstractButton*> { sayacYukari, sayacAsagi, uygulaAsagi, uygulaSaga })
        b->setFocusPolicy(Qt::NoFocus);
    uygulaSaga->setAutoDefault(false);
    // The columns end at 86 + 7 * 52 = 450. The 130 added to the width make room for uygulaSaga,
    // which kutuOdak puts at 454 with a width of 120, and the extra row below takes uygulaAsagi.
    const int sag = kEtiketGenislik + 7 * kSutun;
    izgara_->setFixedSize(sag + 130, kUst + kSatir * kSatirAra + kKutuYukseklik + 4);
    zilDuzen->addWidget(izgara_);

    lblUyari = new QLabel(u"Değişikliklerin Uygulanması için Listenizi Kaydetmelizsiniz"_s, zil);
    lblUyari->setStyleSheet(u"color: rgb(255, 0, 0);"_s);
    zilDuzen->addWidget(lblUyari);

    // Right side: copy frame and the commands.
    auto* Frame1 = new QGroupBox(u"Kopyala"_s, this);
    auto* kopya = new QVBoxLayout(Frame1);
    cmbGunler = new QComboBox(Frame1);
    cmbGunler->addItems(
        { u"Pazartesi"_s, u"Salı"_s, u"Çarşamba"_s, u"Perşembe"_s, u"Cuma"_s, u"Cumartesi"_s, u"Pazar"_s });
    // No source day is chosen at first, so btnUygula_Click hands on -1 until the user picks one.
    cmbGunler->setCurrentIndex(-1);
    kopya->addWidget(cmbGunler);
    kopya->addWidget(new QLabel(u"gününü"_s, Frame1));
    lstGunler = new QListWidget(Frame1);
    for (const QString& t :
        { u"Pazartesi  gününe"_s, u"Salı           gününe"_s, u"Çarşamba gününe"_s, u"Perşembe gününe"_s,
            u"Cuma        gününe"_s, u"Cumartesi gününe"_s, u"Pazar       gününe"_s, u"Tüm Günlere"_s }) {
        auto* it = new QListWidgetItem(t, lstGunler);
        // Rows 0 to 6 are the weekdays and row 7 means all of them. These ticks are set before
        // itemChanged is connected and so do not reach gunIsaretlendi.
        it->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
        it->setCheckState(Qt::Unchecked);
    }
    kopya->addWidget(lstGunler);
    btnUygula = new QPushButton(u"Kopyala[F10]"_s, Frame1);
    kopya->addWidget(btnUygula);

    btnKAyit[0] = new QPushButton(u"Listeyi Kaydet[F2]"_s, this);
    btnDagit = new QPushButton(u"Çizelgeye Dağıt [F12]"_s, this);
    btnKAyit[1] = new QPushButton(u"Listeyi Farklı Kaydet[F3]"_s, this);
    cmdOpen = new QPushButton(u"Kayıtlı Ayarlardan Getir[F4]"_s, this);
    cmdClose = new QPushButton(u"Kapat[ESC]"_s, this);
    auto* sagDuzen = new QVBoxLayout;
    sagDuzen->addWidget(Frame1);
    for (QPushButton* b : { btnKAyit[0], btnDagit, btnKAyit[1], cmdOpen, cmdClose })
        sagDuzen->addWidget(b);
    sagDuzen->addStretch();

    // Enter belongs to the boxes, never to a default button.
    for (QPushButton* b : findChildren<QPushButton*>()) {
        b->setAutoDefault(false);
        b->setDefault(false);
    }

    auto* sol = new QVBoxLayout;
    sol->addLayout(ust);
    sol->addWidget(zil);
    auto* ana = new QHBoxLayout(this);
    ana->addLayout(sol);
    ana->addLayout(sagDuzen);
    layout()->setSizeConstraint(QLayout::SetFixedSize);

    connect(btnHepsi, &QPushButton::clicked, this, &FrmZil::btnHepsi_Click);
    connect(uygulaAsagi, &QToolButton::clicked, this, &FrmZil::uygulaAsagi_Click);
    connect(uygulaSaga, &QPushButton::clicked, this, &FrmZil::uygulaSaga_Click);
    // The one pair of arrows serves the whole grid: it works on the box that had the focus last,
    // where kutuOdak has placed it.
    connect(sayacYukari, &QToolButton::clicked, this,
        [this] { sure[sonKutu_]->setText(TenefusIzgara::artir(sure[sonKutu_]->text())); });
    connect(sayacAsagi, &QToolButton::clicked, this,
        [this] { sure[sonKutu_]->setText(TenefusIzgara::azalt(sure[sonKutu_]->text())); });
    connect(btnUygula, &QPushButton::clicked, this, &FrmZil::btnUygula_Click);
    connect(lstGunler, &QListWidget::itemChanged, this,
        [this](QListWidgetItem* it) { gunIsaretlendi(lstGunler->row(it)); });
    connect(btnKAyit[0], &QPushButton::clicked, this, [this] { btnKAyit_Click(0); });
    connect(btnKAyit[1], &QPushButton::clicked, this, [this] { btnKAyit_Click(1); });
    connect(btnDagit, &QPushButton::clicked, this, &FrmZil::btnDagit_Click);
    connect(cmdOpen, &QPushButton::clicked, this, &FrmZil::cmdOpen_Click);
    connect(cmdClose, &QPushButton::clicked, this, &FrmZil::cmdClose_Click);

    // Key preview: every child reports its keys and focus changes here first.
    for (QWidget* w : findChildren<QWidget*>())
        w->installEventFilter(this);

    // Opening.
    const bool ikili = !b_.ayar.tekliOgretim;
    const QStringList etiketler = TenefusIzgara::satirEtiketleri(ikili, sayiOku(b_.ayar.txtDersSaat[0]));
    for (int r = 0; r < kSatir; ++r)
        Label1[r]->setText(etiketler[r]);
    // A stored number outside the range is brought to its nearer end, so one below 0 opens as 0.
    txtDef->setValue(std::clamp(sayiOku(b_.ayar.txtDefSure[0]), 0, TenefusIzgara::kEnFazla));
    // Stays false when the reading fails, so the editor still opens after the message, with its
    // boxes at 0.
    bool listeVar = false;
    try {
        listeVar = liste_.aktifListeVar();
    } catch (const DbError& e) {
        prompts_.message(u"Tenefüs listesi okunamadı."_s + satirSonu() + QString::fromStdString(e.what()),
            Prompts::Icon::Critical, Prompts::Buttons::Ok, u"Hata"_s);
    }
    if (listeVar)
        ayarYukle();
    odakla(0);
    sonKutu_ = 0;
    varsayilanOdakta_ = false;
}

// Fills the editor from the active list, at the opening and again when the search window reports a
// change. Whether a list is active is asked anew, since that window may have removed it. The
// durations land in b_.tenefusSureleri, which the rest of the program shares, and the boxes are
// filled from there in every case, even after a failed read.
void FrmZil::ayarYukle()
{
    bool listeVar = false;
    std::optional<QString> aciklama;
    try {
        listeVar = liste_.aktifListeVar();
        if (listeVar) {
            CizelgeDeposu::tenefusYukle(b_.tenefusListeId, b_.tenefusSureleri);
            aciklama = TenefusListesi::aciklamaOku(b_.tenefusListeId);
        }
    } catch (const DbError& e) {
        prompts_.message(u"Tenefüs listesi okunamadı."_s + satirSonu() + QString::fromStdString(e.what()),
            Prompts::Icon::Critical, Prompts::Buttons::Ok, u"Hata"_s);
    }
    // With no list active (the active one was just deleted) the caption names none.
    // The list's description comes with it, so a save in place keeps it.
    txtAciklama->setText(aciklama.value_or(QString()));
    setWindowTitle(listeVar ? baslikMetni() + u" ["_s + b_.tenefusListeAdi.trimmed() + u"]"_s : baslikMetni());
    TenefusListesi::Kutular k;
    // The shared table counts days and breaks from 1, the boxes from 0: for d = 2 and r = 0, entry
    // [3][1] goes into box 2 * kSatir.
    for (int d = 0; d < 7; ++d)
        for (int r = 0; r < kSatir; ++r)
            k[d * kSatir + r] = QString::number(b_.tenefusSureleri[d + 1][r + 1]);
    kutulariYaz(k);
}

TenefusListesi::Kutular FrmZil::kutular() const
{
    TenefusListesi::Kutular k;
    for (int i = 0; i < kKutu; ++i)
        k[i] = sure[i]->text();
    return k;
}

// Boxes that already hold the right text are skipped, because setText would move their cursor to
// the end and drop the selection.
void FrmZil::kutulariYaz(const TenefusListesi::Kutular& k)
{
    for (int i = 0; i < kKutu; ++i)
        if (sure[i]->text() != k[i])
            sure[i]->setText(k[i]);
}

// Index 0 is the plain save and 1 the save under another name. Unless the list was saved, boxes
// and caption stay as they are and no question about distributing follows.
void FrmZil::btnKAyit_Click(int index)
{
    TenefusListesi::Kutular k = kutular();
    if (liste_.btnKAyit_Click(index, k, txtAciklama->text()) != TenefusListesi::Sonuc::Kaydedildi)
        return;
    // The save works on k itself, so its values are shown again in case it changed them; the
    // caption is renewed too, as the save may have made another list the active one.
    kutulariYaz(k);
    setWindowTitle(baslikMetni() + u" ["_s + b_.tenefusListeAdi.trimmed() + u"]"_s);
    liste_.uygulaSor(baglantilar_.dagit);
}

// Goes back to the last grid box, even when the default box had the focus after it.
void FrmZil::odaklan()
{
    raise();
    activateWindow();
    sure[static_cast<size_t>(sonKutu_)]->setFocus(Qt::OtherFocusReason);
}

void FrmZil::btnDagit_Click()
{
    if (baglantilar_.dagit)
        baglantilar_.dagit();
}

// ara lives on the stack, so a goster supplied by the opener must be done with it when it returns;
// without one the window runs modally. A list picked there reaches the boxes at once through
// ayarYukle.
void FrmZil::cmdOpen_Click()
{
    FrmAra ara(b_, prompts_, tenefusListesi, this);
    connect(&ara, &FrmAra::tenefusListesiDegisti, this, &FrmZil::ayarYukle);
    if (baglantilar_.alanlar)
        connect(&ara, &FrmAra::alanlarIstendi, this, [this] { baglantilar_.alanlar(); });
    if (baglantilar_.goster)
        baglantilar_.goster(ara);
    else
        ara.exec();
}

void FrmZil::cmdClose_Click()
{
    reject();
}

// Gives the value for the fills of F7 and F8. With 15 in the default box and the focus there, the
// 15 is used, while sonKutu_ still names the grid box that sets the column or row; otherwise that
// box supplies the value as well.
QString FrmZil::kaynakDeger() const
{
    return varsayilanOdakta_ ? txtDef->cleanText() : sure[sonKutu_]->text();
}

void FrmZil::btnHepsi_Click()
{
    const auto c = prompts_.message(
        u"Tenefüs Süresi Tüm Saatlere Uygulanacak."_s + satirSonu() + u"Devam Etmek İstiyormusunuz?"_s,
        Prompts::Icon::Critical, Prompts::Buttons::YesNo, u"Uyarı"_s);
    if (c != Prompts::Yes)
        return;
    TenefusListesi::Kutular k = kutular();
    TenefusIzgara::hepsiniDoldur(k, txtDef->cleanText());
    kutulariYaz(k);
}

void FrmZil::uygulaAsagi_Click()
{
    TenefusListesi::Kutular k = kutular();
    TenefusIzgara::sutunDoldur(k, sonKutu_, kaynakDeger());
    kutulariYaz(k);
}

void FrmZil::uygulaSaga_Click()
{
    TenefusListesi::Kutular k = kutular();
    TenefusIzgara::satirDoldur(k, sonKutu_, kaynakDeger());
    kutulariYaz(k);
}

// Reads the seven day rows alone; a tick on row 7 counts through what gunIsaretlendi made of the
// others.
void FrmZil::btnUygula_Click()
{
    std::array<bool, 7> hedefler {};
    for (int d = 0; d < 7; ++d)
        hedefler[d] = lstGunler->item(d)->checkState() == Qt::Checked;
    TenefusListesi::Kutular k = kutular();
    TenefusIzgara::gunKopyala(k, cmbGunler->currentIndex(), hedefler);
    kutulariYaz(k);
}

// The states are collected with the new tick already in them, gunIsaretle works out the result,
// and all eight are written back. Each setCheckState that changes a row fires itemChanged again,
// and the flag ends those nested calls.
void FrmZil::gunIsaretlendi(int oge)
{
    if (isaretleniyor_)
        return;
    std::array<bool, 8> isaretler {};
    for (int i = 0; i < 8; ++i)
        isaretler[i] = lstGunler->item(i)->checkState() == Qt::Checked;
    TenefusIzgara::gunIsaretle(isaretler, oge);
    isaretleniyor_ = true;
    for (int i = 0; i < 8; ++i)
        lstGunler->item(i)->setCheckState(isaretler[i] ? Qt::Checked : Qt::Unchecked);
    isaretleniyor_ = false;
}

// kutuSuz gives a result when the text needs correcting. setText then runs this method a second
// time, which ends once the corrected text passes unchanged. The cursor is set afterwards because
// setText leaves it at the end.
void FrmZil::kutuDegisti(int i)
{
    QLineEdit* k = sure[i];
    if (const auto s = TenefusIzgara::kutuSuz(k->text(), k->cursorPosition())) {
        k->setText(s->metin);
        k->setCursorPosition(s->imlec);
    }
}

void FrmZil::odakla(int i)
{
    sure[i]->setFocus(Qt::OtherFocusReason);
    // Off screen the focus may not move; the box counts as focused all the same.
    kutuOdak(i);
}

// Brings the shared buttons to box i and records it as the place for the next fill. For box 0 at
// (86, 22) the arrows stand at x = 120, one at y = 22 and one at y = 32, each 10 high, so together
// they match the box's 20. uygulaAsagi goes to the foot of the column and uygulaSaga to the right
// end of the row.
void FrmZil::kutuOdak(int i)
{
    const int x = kutuX(i);
    const int y = kutuY(i);
    const int yarim = kKutuYukseklik / 2;
    sayacYukari->setGeometry(x + kKutuGenislik, y, kSayacGenislik, yarim);
    sayacAsagi->setGeometry(x + kKutuGenislik, y + yarim, kSayacGenislik, yarim);
    sayacYukari->raise();
    sayacAsagi->raise();
    uygulaAsagi->setGeometry(x, kUst + kSatir * kSatirAra, kKutuGenislik, kKutuYukseklik);
    uygulaSaga->setGeometry(kEtiketGenislik + 7 * kSutun + 4, y, 120, kKutuYukseklik + 2);
    sonKutu_ = i;
    varsayilanOdakta_ = false;
}

// Returns true when the key is used up. False lets the event filter try the command keys and then
// leaves the key to the line edit.
bool FrmZil::kutuTusu(int i, QKeyEvent* olay)
{
    QLineEdit* k = sure[i];
    std::optional<int> hedef;
    switch (olay->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        hedef = TenefusIzgara::sonrakiKutu(i, TenefusIzgara::Yon::Enter);
        break;
    case Qt::Key_Left:
        // Left changes the box just when the cursor stands before the first character and nothing
        // is selected; until then it moves inside the text. Where there is no box to go to, the
        // key is swallowed. Right mirrors this at the end of the text.
        if (k->cursorPosition() != 0 || k->hasSelectedText())
            return false;
        hedef = TenefusIzgara::sonrakiKutu(i, TenefusIzgara::Yon::Sol);
        if (!hedef)
            return true;
        break;
    case Qt::Key_Right:
        if (k->cursorPosition() != k->text().size() || k->hasSelectedText())
            return false;
        hedef = TenefusIzgara::sonrakiKutu(i, TenefusIzgara::Yon::Sag);
        if (!hedef)
            return true;
        break;
    case Qt::Key_Up:
        k->setText(TenefusIzgara::artir(k->text()));
        return true;
    case Qt::Key_Down:
        k->setText(TenefusIzgara::azalt(k->text()));
        return true;
    default:
        return false;
    }
    if (hedef) {
        odakla(*hedef);
        // Reached by Enter as by Tab: what is typed next takes the box's place, never
        // joins its old value.
        if (olay->key() == Qt::Key_Return || olay->key() == Qt::Key_Enter)
            SaatKutusu::yerineYaz(sure[*hedef]);
    }
    return true;
}

bool FrmZil::eventFilter(QObject* nesne, QEvent* olay)
{
    if (olay->type() == QEvent::KeyPress) {
        auto* t = static_cast<QKeyEvent*>(olay);
        // Enter on the number pad carries the keypad flag; without this mask it would count as a
        // modified key and miss the box handling.
        const auto mods = t->modifiers() & ~Qt::KeypadModifier;
        if (mods == Qt::NoModifier) {
            // The box comes first, as it needs Enter and the arrows; kutuTusu turns the function
            // keys down, so they fall through to the switch.
            for (int i = 0; i < kKutu; ++i)
                if (nesne == sure[i] && kutuTusu(i, t))
                    return true;
            switch (t->key()) {
            case Qt::Key_F1:
            case Qt::Key_F2:
            case Qt::Key_F3:
            case Qt::Key_F4:
            case Qt::Key_F5:
            case Qt::Key_F7:
            case Qt::Key_F8:
            case Qt::Key_F10:
            case Qt::Key_F12:
            case Qt::Key_Escape:
                // Handled here so the focused child cannot use the key itself, as a combo box does
                // with F4 to open its list. Returning true also keeps the key from reaching the
                // dialog a second time.
                keyPressEvent(t);
                return true;
            default:
                break;
            }
        }
    } else if (olay->type() == QEvent::FocusIn) {
        // A spin box contains a line edit of its own, so both count as the default box. Focus on
        // any other widget outside the grid leaves the mark unchanged.
        if (nesne == txtDef || (nesne->isWidgetType() && txtDef->isAncestorOf(static_cast<QWidget*>(nesne)))) {
            varsayilanOdakta_ = true;
        } else {
            for (int i = 0; i < kKutu; ++i)
                if (nesne == sure[i])
                    kutuOdak(i);
        }
    } else if (olay->type() == QEvent::FocusOut) {
        // The box that loses the focus stays the last one, so a command started elsewhere still
        // has its place in the grid.
        for (int i = 0; i < kKutu; ++i)
            if (nesne == sure[i])
                sonKutu_ = i;
    }
    return QDialog::eventFilter(nesne, olay);
}

// Runs the command keys, whether passed on by the event filter or received by the dialog itself.
// With Shift, Ctrl or Alt held they are left to QDialog, so Shift+F5 fills nothing.
void FrmZil::keyPressEvent(QKeyEvent* olay)
{
    const auto mods = olay->modifiers() & ~Qt::KeypadModifier;
    if (mods != Qt::NoModifier) {
        QDialog::keyPressEvent(olay);
        return;
    }
    switch (olay->key()) {
    case Qt::Key_F1:
        // The opener may leave the help callback unset; F1 then does nothing.
        if (baglantilar_.yardim)
            baglantilar_.yardim(kYardimBaglami);
        return;
    case Qt::Key_F2:
        btnKAyit_Click(0);
        return;
    case Qt::Key_F3:
        btnKAyit_Click(1);
        return;
    case Qt::Key_F4:
        cmdOpen_Click();
        return;
    case Qt::Key_F5:
        btnHepsi_Click();
        return;
    case Qt::Key_F7:
        uygulaAsagi_Click();
        return;
    case Qt::Key_F8:
        uygulaSaga_Click();
        return;
    case Qt::Key_F10:
        btnUygula_Click();
        return;
    case Qt::Key_F12:
        btnDagit_Click();
        return;
    case Qt::Key_Escape:
        cmdClose_Click();
        return;
    default:
        QDialog::keyPressEvent(olay);
    }
}

} // namespace dorvale
