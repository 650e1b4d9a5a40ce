/*
 * Runs the timetable page: a grid of 20 lessons by 7 weekdays, one floating time editor, the start
 * boxes, and the commands that fill, close, copy and save cells. The texts live in
 * hucreler_[row][column] and the open flags in b_.acikSaatler[column][row]; the grid shows them. A
 * move in the grid runs through saatyer, which first stores the editor's text in the cell it
 * leaves and then takes over the cell it reaches. kilit_ keeps the page's own focus and cell moves
 * from starting that path again. In a load, cizelgeYukle must come before yuklemeTamamlandi, which
 * sets the baseline for unsaved changes.
 */
#include "cizelge.hpp"

#include "baglam.hpp"
#include "cizelgedeposu.hpp"
#include "cizelgesayfasi.hpp"
#include "clock.hpp"
#include "dagitim.hpp"
#include "database.hpp"
#include "derszilplani.hpp"
#include "editorhareketi.hpp"
#include "erkenzilplani.hpp"
#include "hucreblogu.hpp"
#include "kayit.hpp"
#include "kayithedefi.hpp"
#include "prompts.hpp"
#include "saatkutusu.hpp"
#include "yardimci.hpp"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QMenu>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QToolBar>
#include <QToolButton>

using namespace Qt::StringLiterals;

namespace dorvale {

namespace {

// The start times a stored timetable holds, empty where it has none.
BaslangicKutulari kayitliBaslangiclar(const CizelgeDeposu::Yuk& y)
{
    // A timetable without stored start times, or a weekday without one, gets SaatMetni::bosSaat(),
    // the same text the constructor starts from.
    BaslangicKutulari k;
    for (int d = 0; d < 7; ++d)
        k[d] = y.bslVar && y.bsl[d] ? *y.bsl[d] : SaatMetni::bosSaat();
    return k;
}

const QColor kBeyaz(255, 255, 255);
const QColor kKirmizi(255, 0, 0);
const QColor kAcikYesil(192, 255, 192);
const QColor kAcikMavi(192, 192, 255);

// Row 0 and column 0 hold the headings, so lesson cells are rows 1..20 and columns 1..7. The check
// guards the direct indexing of hucreler_ and acikSaatler, since a grid without a current cell
// reports -1.
bool dersHucresi(int satir, int sutun)
{
    return satir >= 1 && satir <= SaatMetni::kDersSayisi && sutun >= 1 && sutun <= SaatMetni::kGunSayisi;
}

QString baslik()
{
    return u"Vantoro Dorvale"_s;
}

} // namespace

// The page is created without a parent; the destructor deletes it only if it still has none. The
// signals are connected before the first ikizleriYenile, whose ikizYukleniyor_ flag keeps the
// values it sets from being taken as the user's input.
Cizelge::Cizelge(Baglam& baglam, Prompts& prompts, ZilServisi& zil, Clock& saat, QObject* parent)
    : QObject(parent)
    , b_(baglam)
    , prompts_(prompts)
    , zil_(zil)
    , saat_(saat)
    , sayfa_(new CizelgeSayfasi)
{
    for (auto& satir : hucreler_)
        satir.fill(QString());
    kayitliBaslangic_.fill(SaatMetni::bosSaat());
    timerLbl_.setInterval(1000);
    connect(&timerLbl_, &QTimer::timeout, this, &Cizelge::timerLbl_Timer);
    baglantilariKur();
    ikizleriYenile();
}

Cizelge::~Cizelge()
{
    // The page belongs to the tab it was added to; a page never added goes with us.
    if (sayfa_ && !sayfa_->parent())
        delete sayfa_.data();
}

// A null pointer selects bos_ instead, so the methods that open a dialog need no null test. The
// pointer is kept and not owned: the object must live as long as it is set here.
void Cizelge::setPencereler(CizelgePencereleri* pencereler)
{
    pencereler_ = pencereler ? pencereler : &bos_;
}

// Connects the page's signals and makes this object the event filter of the grid, its viewport,
// the editor and the start boxes. Handlers that could react to values the page sets itself test a
// flag first: kilit_ for cell moves, ikizYukleniyor_ for the mirrored settings.
void Cizelge::baglantilariKur()
{
    CizelgeSayfasi* s = sayfa_;
    // Nothing of the page is touched once it starts going away.
    connect(s, &CizelgeSayfasi::yokOluyor, this, [this, s] {
        s->liste->removeEventFilter(this);
        s->liste->viewport()->removeEventFilter(this);
        s->txtSaat->removeEventFilter(this);
        for (QLineEdit* m : s->mskBasla)
            m->removeEventFilter(this);
        // The child widgets are cut off one by one, since disconnecting the page alone leaves
        // their signals connected. sayfa_ is cleared last; from then on the methods that test it,
        // such as degisiklikVar and eventFilter, return at once.
        const auto cocuklar = s->findChildren<QObject*>();
        for (QObject* o : cocuklar)
            disconnect(o, nullptr, this, nullptr);
        disconnect(s, nullptr, this, nullptr);
        timerLbl_.stop();
        sayfa_.clear();
    });
    connect(s, &CizelgeSayfasi::dugmeTiklandi, this, [this](const QString& k) { tbarDersBtn_ButtonClick(k); });
    connect(s->liste, &QTableWidget::currentCellChanged, this, [this](int, int, int, int) {
        if (!kilit_)
            saatyer(0, true);
    });
    connect(s->liste, &QTableWidget::cellDoubleClicked, this, &Cizelge::hucreTiklandi);
    s->liste->installEventFilter(this);
    s->liste->viewport()->installEventFilter(this);
    s->txtSaat->installEventFilter(this);
    for (int i = 0; i < 7; ++i) {
        s->mskBasla[i]->installEventFilter(this);
        connect(s->mskBasla[i], &QLineEdit::textChanged, this, [this, i] { baslangicDuzenlendi(i); });
    }
    // A time typed into the editor is an unsaved change before it is entered.
    connect(s->txtSaat, &QLineEdit::textEdited, this, [this] {
        if (editorBekliyor())
            degisiklikGoster();
    });
    connect(s->lstSaat, &QListWidget::itemClicked, this,
        [this](QListWidgetItem* it) { lstSaatTiklandi(sayfa_->lstSaat->row(it)); });
    connect(s->btnTumuneUygula, &QAction::triggered, this, &Cizelge::tbarDagit_ButtonClick);
    connect(s->btnUygula, &QPushButton::clicked, this, &Cizelge::btnUygula_Click);
    connect(s->btnGizle, &QToolButton::clicked, this, [this] { sayfa_->Frame13->setVisible(false); });
    connect(s->lstGunler, &QListWidget::itemChanged, this,
        [this](QListWidgetItem* it) { gunIsaretlendi(sayfa_->lstGunler->row(it)); });
    connect(s->mnuDgt[0], &QAction::triggered, this, &Cizelge::btnDagit_Click);
    // Menu entries 1 to 4 become modes 0 to 3 of secilenleriAyarla; entry 0 is the distribution
    // connected above.
    for (int i = 1; i < 5; ++i)
        connect(s->mnuDgt[i], &QAction::triggered, this, [this, i] { secilenleriAyarla(i - 1); });
    // One button's signal covers both directions of the switch, because ogretimTiklandi reads the
    // state of optTekli itself.
    connect(s->optTekli, &QRadioButton::toggled, this, [this](bool) {
        if (!ikizYukleniyor_)
            ogretimTiklandi();
    });
    connect(s->txtDersSaat, &QSpinBox::valueChanged, this, [this](int v) {
        if (!ikizYukleniyor_)
            dersSaatDegisti(v);
    });
    connect(s->txtDefDers, &QSpinBox::valueChanged, this, [this](int v) {
        if (!ikizYukleniyor_)
            ortakUzunluk(0, v);
    });
    connect(s->txtDefSure, &QSpinBox::valueChanged, this, [this](int v) {
        if (!ikizYukleniyor_)
            ortakUzunluk(1, v);
    });
}

// ---- grid -------------------------------------------------------------------------------

void Cizelge::cizelgeHazirla()
{
    QTableWidget* l = sayfa_->liste;
    // Without the lock, setCurrentCell below would run saatyer, which writes the editor's text
    // into a cell while the grid is being set up.
    kilit_ = true;
    l->setRowCount(21);
    l->setColumnCount(8);
    const QStringList gunler = CizelgeSayfasi::gunAdlari();
    for (int c = 0; c < 8; ++c) {
        l->setColumnWidth(c, c == 0 ? sayfa_->basGenislik : sayfa_->hucreGenislik);
        for (int r = 0; r < 21; ++r) {
            // Existing items are reused, so the method can run again on a filled grid; a new item
            // belongs to the table once setItem has taken it.
            auto* it = l->item(r, c);
            if (!it) {
                it = new QTableWidgetItem;
                l->setItem(r, c, it);
            }
            it->setTextAlignment(Qt::AlignCenter);
            if (r == 0 || c == 0) {
                // Fixed header cells: never selected, never edited.
                it->setFlags(Qt::NoItemFlags);
                it->setForeground(QColor(0, 0, 0));
                it->setBackground(l->palette().color(QPalette::Button));
            } else {
                it->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
            }
        }
        if (c >= 1)
            l->item(0, c)->setText(gunler[c - 1]);
    }
    dersBasliklari();
    for (int r = 1; r <= SaatMetni::kDersSayisi; ++r)
        for (int c = 1; c <= SaatMetni::kGunSayisi; ++c)
            hucreYaz(r, c, SaatMetni::bosHucre());
    // The flags are indexed by weekday first and lesson second, the reverse of hucreler_. With the
    // two swapped, lesson 3 of Monday, [1][3], would be read as lesson 1 of Wednesday, [3][1].
    for (int r = 1; r <= SaatMetni::kDersSayisi; ++r)
        for (int c = 1; c <= SaatMetni::kGunSayisi; ++c)
            hucreBoya(b_.acikSaatler[c][r], r, c, 0);
    l->setCurrentCell(hucreSatir_, hucreSutun_);
    kilit_ = false;
    // Comes last, because the loop above has painted the first afternoon row in the ordinary
    // colours.
    ararenk(false);
}

void Cizelge::dersBasliklari()
{
    QTableWidget* l = sayfa_->liste;
    l->setRowHeight(0, sayfa_->hucreYukseklik);
    const int n = sabahSayisi();
    for (int r = 1; r <= SaatMetni::kDersSayisi; ++r) {
        // With two shifts the numbering starts again after the morning: with 6 morning lessons,
        // row 6 shows 6 and row 7 shows 7 - 6 = 1. A single shift counts straight through to 20.
        const int k = (b_.ayar.tekliOgretim || r <= n) ? r : r - n;
        if (auto* it = l->item(r, 0))
            it->setText(QString::number(k) + u" .Ders"_s);
        l->setRowHeight(r, sayfa_->hucreYukseklik);
    }
}

// Changes the stored text and the grid's item together, so the two stay in step; the text is
// stored even if the grid has no item there. Positions outside rows 0..20 and columns 0..7 are
// ignored.
void Cizelge::hucreYaz(int satir, int sutun, const QString& metin)
{
    if (satir < 0 || satir > 20 || sutun < 0 || sutun > 7)
        return;
    hucreler_[satir][sutun] = metin;
    if (auto* it = sayfa_->liste->item(satir, sutun))
        it->setText(metin);
}

// mod 0 paints white for open and red for closed; mod 1 gives the heading colour, whatever acik
// says; any other value gives the green of the first afternoon row, still red when closed. Only
// the colour changes here, not the flag in acikSaatler.
void Cizelge::hucreBoya(bool acik, int satir, int sutun, int mod)
{
    auto* it = sayfa_->liste->item(satir, sutun);
    if (!it)
        return;
    QColor renk;
    switch (mod) {
    case 0:
        renk = acik ? kBeyaz : kKirmizi;
        break;
    case 1:
        renk = sayfa_->liste->palette().color(QPalette::Button);
        break;
    default:
        renk = acik ? kAcikYesil : kKirmizi;
        break;
    }
    it->setBackground(renk);
}

int Cizelge::sabahSayisi() const
{
    return sayiOku(b_.ayar.txtDersSaat[0]);
}

// Marks or unmarks the first afternoon row. With a single shift, or with acik true, the row after
// isaretliSayi_ gets its ordinary colours back; otherwise the row after the present morning count
// turns green, row 7 for 6 lessons. isaretliSayi_ remembers the count last marked, because the
// setting may already hold a new one when the old row has to be restored.
void Cizelge::ararenk(bool acik)
{
    const bool tekli = b_.ayar.tekliOgretim;
    if (tekli || acik) {
        const int r = sayiOku(isaretliSayi_) + 1;
        if (r >= 1 && r <= SaatMetni::kDersSayisi) {
            hucreBoya(true, r, 0, 1);
            for (int c = 1; c <= SaatMetni::kGunSayisi; ++c)
                hucreBoya(b_.acikSaatler[c][r], r, c, 0);
        }
    } else {
        // A morning of 20 lessons or more leaves no afternoon row in the grid.
        const int r = sabahSayisi() + 1;
        if (r >= 1 && r <= SaatMetni::kDersSayisi) {
            hucreBoya(true, r, 0, 2);
            for (int c = 1; c <= SaatMetni::kGunSayisi; ++c)
                hucreBoya(b_.acikSaatler[c][r], r, c, 2);
        }
    }
    // A single shift leaves the remembered count alone, so the row marked before the switch can
    // still be found and restored.
    if (!tekli)
        isaretliSayi_ = b_.ayar.txtDersSaat[0];
}

// Paints the closed cells white without opening them: their flags in acikSaatler stay false, and
// the next hucreBoya that reads those flags turns them red again.
void Cizelge::kapalilariAc()
{
    for (int r = 1; r <= SaatMetni::kDersSayisi; ++r)
        for (int c = 1; c <= SaatMetni::kGunSayisi; ++c)
            if (!b_.acikSaatler[c][r])
                hucreBoya(true, r, c, 0);
}

QString Cizelge::hucreMetni(int satir, int sutun) const
{
    if (!dersHucresi(satir, sutun))
        return {};
    return hucreler_[satir][sutun];
}

QString Cizelge::baslangicSaati(int gun) const
{
    if (gun < 0 || gun > 6)
        return {};
    return sayfa_->mskBasla[gun]->displayText();
}

BaslangicKutulari Cizelge::baslangicKutulari() const
{
    BaslangicKutulari k;
    for (int i = 0; i < 7; ++i)
        k[i] = sayfa_->mskBasla[i]->displayText();
    return k;
}

// Gives the grid's current cell, or nothing when there is none or it stands on a heading. saatyer
// and editorTusu then stay with hucreSatir_ and hucreSutun_, the cell the editor last stood for.
std::optional<QPair<int, int>> Cizelge::gecerliHucre() const
{
    const int r = sayfa_->liste->currentRow();
    const int c = sayfa_->liste->currentColumn();
    if (!dersHucresi(r, c))
        return std::nullopt;
    return QPair<int, int> { r, c };
}

// ---- the unsaved-change indicator and the cell editor -----------------------------------

void Cizelge::gostergeAc()
{
    // A change after a reload: the next placement is no longer the first after it, and
    // must not switch the indicator off again.
    yeniYuklendi_ = false;
    // A running timer is left alone: start() would begin its second anew and put off the next
    // blink.
    if (!timerLbl_.isActive())
        timerLbl_.start();
}

void Cizelge::gostergeKapat()
{
    timerLbl_.stop();
    sayfa_->lblUyari->setVisible(false);
}

void Cizelge::baslangicTamamlandi()
{
    sonSaatMetni_ = sayfa_->txtSaat->displayText();
    // setText does not emit textEdited, so showing cell (1, 1) is not taken for typing.
    sayfa_->txtSaat->setText(hucreler_[1][1]);
    gostergeKapat();
    sayfa_->dugme(u"iptal"_s)->setEnabled(false);
    // Today's start box stands out.
    const int bugun = saat_.now().date().dayOfWeek() - 1;
    // dayOfWeek counts from 1 for Monday and the boxes from 0, so a Wednesday gives 3 - 1 = 2. An
    // invalid date gives 0 - 1 = -1 and marks no box.
    if (bugun >= 0 && bugun < 7) {
        QPalette p = sayfa_->mskBasla[bugun]->palette();
        p.setColor(QPalette::Base, QColor(192, 192, 255));
        sayfa_->mskBasla[bugun]->setPalette(p);
    }
}

// Shows the mark at once instead of waiting a second for the timer's first blink, and enables the
// discard button, which saatyer would otherwise do only at the next placement.
void Cizelge::degisiklikGoster()
{
    gostergeAc();
    sayfa_->lblUyari->setVisible(true);
    sayfa_->dugme(u"iptal"_s)->setEnabled(true);
}

// Compares with hucreler_, so it is true while the editor holds a text that editorIsle has not
// stored, an invalid time included.
bool Cizelge::editorBekliyor() const
{
    return dersHucresi(hucreSatir_, hucreSutun_)
        && sayfa_->txtSaat->displayText() != hucreler_[hucreSatir_][hucreSutun_];
}

// kayitliBaslangic_ is the baseline; a load and a successful save renew it.
bool Cizelge::baslangicDegisti(int gun) const
{
    return sayfa_->mskBasla[gun]->displayText() != kayitliBaslangic_[gun];
}

// Runs on each text change of a start box, also when the hour list or the copy to all days sets
// it. baslangicYukleniyor_ holds it back while cizelgeYukle fills the boxes. Typing the stored
// time again sets no new mark, but a mark that is already on stays.
void Cizelge::baslangicDuzenlendi(int gun)
{
    if (!baslangicYukleniyor_ && baslangicDegisti(gun))
        degisiklikGoster();
}

// Three sources are asked in turn: the indicator, which stands for cell edits and commands already
// in the table; the editor's text that is not yet entered; and the start boxes against their
// stored times.
bool Cizelge::degisiklikVar() const
{
    if (!sayfa_)
        return false;
    // The indicator still blinking after a full reload stands for nothing: the grid holds
    // what is stored until the next change, which clears yeniYuklendi_.
    if (gostergeAcik() && !yeniYuklendi_)
        return true;
    if (editorBekliyor())
        return true;
    for (int i = 0; i < 7; ++i)
        if (baslangicDegisti(i))
            return true;
    return false;
}

QString Cizelge::degisiklikMetni() const
{
    if (!sayfa_)
        return {};
    const QStringList gunler = CizelgeSayfasi::gunAdlari();
    QStringList satirlar;
    for (int i = 0; i < 7; ++i)
        if (baslangicDegisti(i))
            satirlar << gunler.value(i) + u" başlangıç saati: "_s + sayfa_->mskBasla[i]->displayText();
    if (editorBekliyor())
        satirlar << gunler.value(hucreSutun_ - 1) + u" "_s + QString::number(hucreSatir_) + u". Ders: "_s
                + sayfa_->txtSaat->displayText();
    // The box has room for a few lines.
    constexpr int kEnFazla = 3;
    if (satirlar.size() > kEnFazla) {
        // With 5 changes, fazla is 5 - 2 = 3: two lines are kept and the last line tells of three
        // more. Exactly three changes are listed in full.
        const auto fazla = satirlar.size() - (kEnFazla - 1);
        satirlar = satirlar.mid(0, kEnFazla - 1);
        satirlar << u"ve %1 değişiklik daha"_s.arg(fazla);
    }
    return satirlar.join(satirSonu());
}

bool Cizelge::iptalEtkin() const
{
    return sayfa_ && sayfa_->dugme(u"iptal"_s)->isEnabled();
}

std::vector<std::pair<int, int>> Cizelge::kapaliSaatler(qint32 listeId) const
{
    return CizelgeDeposu::kapaliSaatler(listeId);
}

// isHidden reads the label's own state. isVisible is also false while the page's tab is not shown,
// and the blink would then keep switching the label on.
void Cizelge::timerLbl_Timer()
{
    sayfa_->lblUyari->setVisible(sayfa_->lblUyari->isHidden());
}

// Stores the editor's text in the cell it stands for, hucreSatir_ and hucreSutun_, not in the
// grid's current cell, which may already be the next one. An invalid time is not stored. A changed
// text starts the indicator only with timerCtrl true; right after a reload the indicator is
// switched off instead.
void Cizelge::editorIsle(bool timerCtrl)
{
    const QString v = sayfa_->txtSaat->displayText();
    if (!SaatMetni::hucreGecerli(v) || !dersHucresi(hucreSatir_, hucreSutun_))
        return;
    const QString p = hucreler_[hucreSatir_][hucreSutun_];
    hucreYaz(hucreSatir_, hucreSutun_, v);
    if (yeniYuklendi_)
        gostergeKapat();
    else if (timerCtrl && p.trimmed() != v.trimmed())
        gostergeAc();
}

// visualItemRect counts from the viewport's corner and takes scrolling into account, so the
// position is right only for the moment of the call.
void Cizelge::editoruYerlestir(int satir, int sutun)
{
    if (auto* it = sayfa_->liste->item(satir, sutun))
        sayfa_->txtSaat->move(sayfa_->liste->visualItemRect(it).topLeft());
}

// The editor covers its cell, so its own background has to show whether the hour is open (blue) or
// closed (green).
void Cizelge::editorRengi()
{
    if (!dersHucresi(hucreSatir_, hucreSutun_))
        return;
    QPalette p = sayfa_->txtSaat->palette();
    p.setColor(QPalette::Base, b_.acikSaatler[hucreSutun_][hucreSatir_] ? kAcikMavi : kAcikYesil);
    sayfa_->txtSaat->setPalette(p);
}

// The common step behind cell moves, double clicks, keys and leaving the editor. The order
// matters: editorIsle stores the text under the old hucreSatir_ and hucreSutun_, and only
// afterwards do these take the grid's current cell. Set first, they would send the old cell's time
// into the new cell. index has no effect, and timerCtrl is passed on to editorIsle.
void Cizelge::saatyer(int index, bool timerCtrl)
{
    Q_UNUSED(index);
    CizelgeSayfasi* s = sayfa_;
    // Read before anything replaces the text; the comparison with sonSaatMetni_, the text left by
    // the last placement, shows below whether it has changed since.
    const QString v = s->txtSaat->displayText();
    editorIsle(timerCtrl);

    const auto hucre = gecerliHucre();
    const int r = hucre ? hucre->first : hucreSatir_;
    const int c = hucre ? hucre->second : hucreSutun_;
    editoruYerlestir(r, c);
    if (v != sonSaatMetni_ && !yeniYuklendi_)
        gostergeAc();
    // The grace after a reload lasts for one placement; a change found by the next one lights the
    // indicator.
    yeniYuklendi_ = false;
    const QString yeni = dersHucresi(r, c) ? hucreler_[r][c] : SaatMetni::bosHucre();
    // A new text puts the caret at the end; the editor keeps its caret where it stood.
    const int imlec = s->txtSaat->cursorPosition();
    s->txtSaat->setText(yeni);
    s->txtSaat->setCursorPosition(imlec);
    sonSaatMetni_ = s->txtSaat->displayText();
    s->lblUyari->setVisible(gostergeAcik());
    if (!s->txtSaat->isHidden())
        s->txtSaat->setFocus();
    if (dersHucresi(r, c)) {
        hucreSatir_ = r;
        hucreSutun_ = c;
    }
    editorRengi();
    // The button follows the indicator, so a placement that finds nothing changed also takes back
    // what degisiklikGoster had enabled.
    s->dugme(u"iptal"_s)->setEnabled(gostergeAcik());
}

// Must run after the texts and the open flags are loaded: it derives the midnight marks from both
// and takes the start boxes as they stand for the new baseline.
void Cizelge::yuklemeTamamlandi()
{
    sayfa_->txtSaat->setText(hucreMetni(hucreSatir_, hucreSutun_));
    yeniYuklendi_ = true;
    // A stored closed hour whose times pass midnight was closed for that reason; the next
    // save opens it again once they no longer do.
    const AcikTablosu gece = DersZilPlani::geceyiGecenler(hucreler_);
    for (int c = 1; c <= SaatMetni::kGunSayisi; ++c)
        for (int r = 1; r <= SaatMetni::kDersSayisi; ++r)
            geceKapali_[c][r] = gece[c][r] && !b_.acikSaatler[c][r];
    // geceKapali_ marks the hours closed by the midnight rule rather than by the user.
    // kayitliGece_ starts equal to it, so a save does not announce again what was already stored
    // as closed.
    kayitliGece_ = geceKapali_;
    // The page now shows what is stored: start boxes typed from here on are changes.
    kayitliBaslangic_ = baslangicKutulari();
}

// Opens the editor on a double-clicked cell and ignores the headings. The cell's own text is put
// in before saatyer runs, so saatyer stores back what was already there and the cell keeps its
// value.
void Cizelge::hucreTiklandi(int satir, int sutun)
{
    if (!dersHucresi(satir, sutun))
        return;
    CizelgeSayfasi* s = sayfa_;
    hucreSatir_ = satir;
    hucreSutun_ = sutun;
    s->txtSaat->setVisible(true);
    s->txtSaat->raise();
    sonSaatMetni_ = s->txtSaat->displayText();
    s->txtSaat->setText(hucreler_[satir][sutun]);
    // Editing a cell starts at its first digit, so typing fills it at once.
    s->txtSaat->setCursorPosition(0);
    saatyer(0, true);
}

// Moves the editor by keyboard. EditorHareketi picks the target from the key, the cell and the
// caret position; without a target tuket stays false and the text box handles the key itself.
void Cizelge::editorTusu(int tus, int imlec, bool* tuket)
{
    *tuket = false;
    if (const auto h = gecerliHucre()) {
        hucreSatir_ = h->first;
        hucreSutun_ = h->second;
    }
    const auto hedef = EditorHareketi::hedef(tus, hucreSatir_, hucreSutun_, imlec);
    if (!hedef)
        return;
    // kilit_ mutes the currentCellChanged handler, so saatyer runs once, below, and not twice.
    kilit_ = true;
    sayfa_->liste->setCurrentCell(hedef->satir, hedef->sutun);
    kilit_ = false;
    saatyer(0, true);
    // The cell reached takes what is typed in place of its value, from its first place.
    SaatKutusu::yerineYaz(sayfa_->txtSaat);
    *tuket = true;
}

// A switch to another window or a popup menu does not count as leaving, so a half-typed time
// survives it. dogrulama_ covers the focus changes caused by the message box itself, which would
// otherwise bring up a second message.
void Cizelge::editorOdakKaybi(Qt::FocusReason neden)
{
    if (kilit_ || dogrulama_ || neden == Qt::ActiveWindowFocusReason || neden == Qt::PopupFocusReason)
        return;
    CizelgeSayfasi* s = sayfa_;
    if (!SaatMetni::hucreGecerli(s->txtSaat->displayText())) {
        // The leave check: the text is thrown away and the focus stays.
        dogrulama_ = true;
        prompts_.message(
            u"Lütfen Geçerli Bir Saat Giriniz"_s, Prompts::Icon::Exclamation, Prompts::Buttons::Ok, u"Hata"_s);
        dogrulama_ = false;
        // editorIsle refuses the invalid text, so this placement puts the cell's stored text back
        // into the editor.
        saatyer(0, true);
        QPointer<QLineEdit> e = s->txtSaat;
        // Put off until the event loop runs again, since the focus change now in progress could
        // undo a setFocus made here. The QPointer covers an editor destroyed in the meantime.
        QTimer::singleShot(0, this, [e] {
            if (e && !e->isHidden())
                e->setFocus();
        });
        return;
    }
    // Hidden first: a placement gives a visible editor the focus, and would take it back
    // from the box the user clicked (which then lost it to the grid, where Ctrl+A clears
    // cells).
    kilit_ = true;
    s->txtSaat->setVisible(false);
    kilit_ = false;
    saatyer(0, true);
}

// Returning true swallows an event. That happens to keys that moved the editor and to right-button
// presses, releases and double clicks on the grid; the other events, focus changes included, go on
// to their widget after the page has reacted.
bool Cizelge::eventFilter(QObject* nesne, QEvent* olay)
{
    if (!sayfa_)
        return false;
    CizelgeSayfasi* s = sayfa_;
    if (nesne == s->txtSaat) {
        if (olay->type() == QEvent::KeyPress) {
            auto* k = static_cast<QKeyEvent*>(olay);
            // Ctrl and Alt combinations pass through, so copying, pasting and shortcuts are not
            // taken for moves between cells.
            if (k->modifiers() & (Qt::ControlModifier | Qt::AltModifier))
                return false;
            bool tuket = false;
            editorTusu(k->key(), s->txtSaat->cursorPosition(), &tuket);
            return tuket;
        }
        if (olay->type() == QEvent::FocusOut)
            editorOdakKaybi(static_cast<QFocusEvent*>(olay)->reason());
        return false;
    }
    if (nesne == s->liste->viewport()) {
        // The right button opens the grid's menu and nothing else: the view would move the
        // current cell to the pressed one, and the commands would then take the block from
        // there.
        const auto t = olay->type();
        if (t == QEvent::MouseButtonPress || t == QEvent::MouseButtonRelease || t == QEvent::MouseButtonDblClick) {
            auto* m = static_cast<QMouseEvent*>(olay);
            if (m->button() != Qt::RightButton)
                return false;
            if (t == QEvent::MouseButtonPress)
                sagTik(m->position().toPoint());
            return true;
        }
        return false;
    }
    if (nesne == s->liste && olay->type() == QEvent::FocusIn) {
        // Not when the page itself hands the focus back (kilit_).
        const bool kilitli = kilit_;
        if (!kilitli)
            sonSaatMetni_ = s->txtSaat->displayText();
        // Hiding a focused editor raises its FocusOut, which editorOdakKaybi ignores while kilit_
        // is set. Afterwards the former value comes back instead of a plain false, because this
        // can run inside a locked step such as sekmeKapanis, which still needs its lock.
        kilit_ = true;
        s->txtSaat->setVisible(false);
        kilit_ = kilitli;
        return false;
    }
    for (int i = 0; i < 7; ++i) {
        if (nesne != s->mskBasla[i])
            continue;
        if (olay->type() == QEvent::FocusIn)
            baslangicOdak(i);
        else if (olay->type() == QEvent::FocusOut)
            baslangicOdakKaybi(i, static_cast<QFocusEvent*>(olay)->reason());
        return false;
    }
    return false;
}

// ---- start boxes and the hour list ------------------------------------------------------

void Cizelge::baslangicOdak(int i)
{
    CizelgeSayfasi* s = sayfa_;
    // odakGun_ keeps its value after the focus has gone: the hour list and the copy to all days
    // act on the box last entered.
    odakGun_ = i;
    s->tbarDagit->setVisible(true);
    QLineEdit* m = s->mskBasla[i];
    s->lstSaat->move(m->mapTo(s, QPoint(0, m->height())));
    s->lstSaat->setVisible(true);
    s->lstSaat->raise();
}

// An empty box is accepted; anything else must read as a time. Unlike in the cell editor, the
// wrong text stays in place to be corrected, and the focus returns to the box once the present
// focus change is over.
void Cizelge::baslangicOdakKaybi(int i, Qt::FocusReason neden)
{
    CizelgeSayfasi* s = sayfa_;
    if (neden == Qt::ActiveWindowFocusReason || neden == Qt::PopupFocusReason || dogrulama_)
        return;
    s->tbarDagit->setVisible(false);
    s->lstSaat->setVisible(false);
    const QString t = s->mskBasla[i]->displayText();
    if (SaatMetni::kutuBos(t) || SaatMetni::dakika(t))
        return;
    dogrulama_ = true;
    prompts_.message(u"Lütfen Geçerli Bir Saat Giriniz"_s, Prompts::Icon::Exclamation, Prompts::Buttons::Ok, u"Hata"_s);
    dogrulama_ = false;
    QPointer<QLineEdit> m = s->mskBasla[i];
    QTimer::singleShot(0, this, [m] {
        if (m)
            m->setFocus();
    });
}

void Cizelge::lstSaatTiklandi(int satir)
{
    CizelgeSayfasi* s = sayfa_;
    if (satir < 0 || satir >= s->lstSaat->count())
        return;
    // setText emits textChanged, so an hour picked from the list goes through baslangicDuzenlendi
    // just as a typed one does.
    QLineEdit* m = s->mskBasla[odakGun_];
    m->setText(s->lstSaat->item(satir)->text());
    m->setFocus();
}

// Copies the time of the box last entered into all seven. An empty or half-typed box is not
// copied, so it cannot wipe the other days.
void Cizelge::tbarDagit_ButtonClick()
{
    CizelgeSayfasi* s = sayfa_;
    s->lstSaat->setVisible(false);
    const QString t = s->mskBasla[odakGun_]->displayText();
    if (!SaatMetni::dakika(t))
        return;
    for (QLineEdit* m : s->mskBasla)
        m->setText(t);
}

// ---- distribution and copy -------------------------------------------------------------

void Cizelge::btnDagit_Click()
{
    // Fills the lesson cells from the start times and the default lengths. Boxes and lengths are
    // checked first, and each refusal returns before hucreler_ is changed.
    CizelgeSayfasi* s = sayfa_;
    bool varsayilan = false;
    const BaslangicKutulari kutular = baslangicKutulari();
    int gun = 0;
    switch (Dagitim::baslangicDenetle(kutular, &gun)) {
    case Dagitim::Hata::BaslangicYok:
        prompts_.message(u"Ders Başlangıç saatlerinden en az birini girmelisiniz"_s, Prompts::Icon::Information,
            Prompts::Buttons::Ok, baslik());
        return;
    case Dagitim::Hata::GecersizBaslangic:
        prompts_.message(
            u"Lütfen Geçerli Bir Saat Giriniz"_s, Prompts::Icon::Exclamation, Prompts::Buttons::Ok, u"Hata"_s);
        s->mskBasla[gun]->setFocus();
        return;
    default:
        break;
    }
    switch (Dagitim::sureDenetle(b_.ayar.txtDefDers[0], b_.ayar.txtDefSure[0])) {
    case Dagitim::Hata::DersSuresiAsim:
        prompts_.message(u"Ders süresi en fazla %1 dakika olabilir."_s.arg(Dagitim::kEnFazlaDers),
            Prompts::Icon::Exclamation, Prompts::Buttons::Ok, baslik());
        return;
    case Dagitim::Hata::TenefusAsim:
        prompts_.message(u"Tenefüs süresi en fazla %1 dakika olabilir."_s.arg(Dagitim::kEnFazlaTenefus),
            Prompts::Icon::Exclamation, Prompts::Buttons::Ok, baslik());
        return;
    default:
        break;
    }

    // Break source: the active list, or (asked once) the default break.
    try {
        // Without a break list, the first round records CzlgDlg and asks. No leads to the default
        // break. Yes opens the editor, and then the condition is read again: a list saved there
        // ends the loop, otherwise the recorded value leads to the default break. Later
        // distributions find the record and do not ask.
        while (!CizelgeDeposu::tenefusListesiVar(b_.tenefusListeId)) {
            if (regOku(RegKok::CurrentUser, ayarAnahtari(), u"CzlgDlg"_s).trimmed() == u"True"_s) {
                varsayilan = true;
                break;
            }
            regYaz(RegKok::CurrentUser, ayarAnahtari(), u"CzlgDlg"_s, u"True"_s);
            const auto cevap = prompts_.message(u"Tenefüs Süreleri Girilmediği için Bu özellik kullanılamıyor"_s
                    + satirSonu() + u"Tenefüs sürelerini Şimdi girmek istiyormusunuz?"_s,
                Prompts::Icon::Question, Prompts::Buttons::YesNo, baslik());
            if (cevap != Prompts::Yes) {
                varsayilan = true;
                break;
            }
            // Asked from inside the open break-length editor: the answer leads back to it;
            // what is saved there is distributed by the editor's own question.
            if (pencereler_->tenefusCizelgesiAcik()) {
                pencereler_->tenefusCizelgesiAc();
                return;
            }
            pencereler_->tenefusCizelgesiAc();
        }
    } catch (const DbError& e) {
        hata(u"Tenefüs süreleri okunamadı."_s + satirSonu() + QString::fromStdString(e.what()));
        return;
    }

    Dagitim::uygula(kutular, sayiOku(b_.ayar.txtDefDers[0]), sayiOku(b_.ayar.txtDefSure[0]), varsayilan, hucreler_,
        b_.tenefusSureleri);
    // Dagitim::uygula has changed only the table, so the grid's items are brought up to date here.
    for (int r = 1; r <= SaatMetni::kDersSayisi; ++r)
        for (int c = 1; c <= SaatMetni::kGunSayisi; ++c)
            if (auto* it = s->liste->item(r, c))
                it->setText(hucreler_[r][c]);
    // The new times may pass midnight where the old ones did not, or the other way round, so the
    // open flags have to follow them.
    geceyiGecenleriKapat();
    gostergeAc();
    // Without the new text, the next editorIsle would write the editor's old time back over a
    // distributed cell.
    if (const auto h = gecerliHucre())
        s->txtSaat->setText(hucreler_[h->first][h->second]);
}

// Copies the texts of one weekday, kaynak 0..6, to the ticked days: source 0 and ticked day 2 copy
// column 1 into column 3. The open and closed flags are not copied. Ticking the source day itself
// changes nothing, and a copy without any difference does not light the indicator.
void Cizelge::btnUygula_Click()
{
    CizelgeSayfasi* s = sayfa_;
    const int kaynak = s->cmbGunler->currentIndex();
    if (kaynak < 0 || kaynak > 6)
        return;
    // The editor's text goes into its own cell first, so the copy never meets an old text.
    editorIsle(true);
    bool degisti = false;
    for (int i = 0; i < 7; ++i) {
        if (s->lstGunler->item(i)->checkState() != Qt::Checked)
            continue;
        for (int r = 1; r <= SaatMetni::kDersSayisi; ++r) {
            if (hucreler_[r][i + 1] != hucreler_[r][kaynak + 1]) {
                hucreYaz(r, i + 1, hucreler_[r][kaynak + 1]);
                degisti = true;
            }
        }
    }
    if (degisti)
        gostergeAc();
    // The copy may have replaced the text of the editor's own cell; the editor takes the new one
    // before saatyer stores the editor's text again.
    s->txtSaat->setText(hucreMetni(hucreSatir_, hucreSutun_));
    kilit_ = true;
    s->txtSaat->setVisible(false);
    kilit_ = false;
    saatyer(0, true);
}

// Item 7 stands for all days: ticking it ticks items 0 to 6, and unticking a day unticks item 7.
// Unticking item 7 leaves the days alone. setCheckState raises itemChanged again, and icinde stops
// those nested calls.
void Cizelge::gunIsaretlendi(int oge)
{
    static bool icinde = false;
    if (icinde)
        return;
    icinde = true;
    QListWidget* l = sayfa_->lstGunler;
    const bool isaretli = l->item(oge)->checkState() == Qt::Checked;
    if (oge == 7 && isaretli) {
        for (int i = 0; i < 7; ++i)
            l->item(i)->setCheckState(Qt::Checked);
    } else if (oge >= 0 && oge < 7 && !isaretli) {
        l->item(7)->setCheckState(Qt::Unchecked);
    }
    icinde = false;
}

// ---- grid commands ----------------------------------------------------------------------

void Cizelge::secilenleriAyarla(int mod)
{
    // The toolbar sends 0 to close, 1 to open and 2 to clear the selected block, and 3 to clear
    // the whole grid. Other values are ignored.
    if (mod < 0 || mod > 3)
        return;
    CizelgeSayfasi* s = sayfa_;
    HucreBlogu blok = HucreBlogu::tumu();
    if (mod != HucreBlogu::TumunuTemizle) {
        // The whole selected block that holds the current cell, wherever in it the current
        // cell stands; a current cell outside every block is a block of one.
        const int r = s->liste->currentRow();
        const int c = s->liste->currentColumn();
        blok = HucreBlogu::normalize(r, c, r, c);
        for (const QTableWidgetSelectionRange& aralik : s->liste->selectedRanges()) {
            if (r >= aralik.topRow() && r <= aralik.bottomRow() && c >= aralik.leftColumn()
                && c <= aralik.rightColumn()) {
                blok = HucreBlogu::normalize(
                    aralik.topRow(), aralik.leftColumn(), aralik.bottomRow(), aralik.rightColumn());
                break;
            }
        }
    }
    // Texts and flags change first, because the loop below paints each cell from its new flag.
    blok.uygula(mod, hucreler_, b_.acikSaatler);
    const HucreBlogu boyanan = mod == HucreBlogu::TumunuTemizle ? HucreBlogu::tumu() : blok;
    for (int c = boyanan.ilkSutun; c <= boyanan.sonSutun; ++c) {
        for (int r = boyanan.ilkSatir; r <= boyanan.sonSatir; ++r) {
            // Closed or opened by the user now: no longer the midnight rule's; a save that
            // closes it again for midnight says so.
            geceKapali_[c][r] = false;
            kayitliGece_[c][r] = false;
            hucreBoya(b_.acikSaatler[c][r], r, c, 0);
            if (mod >= HucreBlogu::Temizle)
                hucreYaz(r, c, SaatMetni::bosHucre());
        }
    }
    // The loop has painted in mode 0, which took the green from the first afternoon row.
    ararenk(false);
    QPalette p = s->txtSaat->palette();
    p.setColor(QPalette::Base, mod == HucreBlogu::Kapat ? kAcikYesil : kAcikMavi);
    s->txtSaat->setPalette(p);
    // The editor is emptied as well, or its next placement would store the old time in the cleared
    // cell again.
    if (mod >= HucreBlogu::Temizle)
        s->txtSaat->setText(SaatMetni::bosHucre());
    gostergeAc();
}

void Cizelge::sagTik(const QPoint& konum)
{
    sayfa_->dersMenu->popup(sayfa_->liste->viewport()->mapToGlobal(konum));
}

// Applies the midnight rule to the open flags. An open hour that passes midnight is closed and
// marked in geceKapali_; a marked hour that no longer does loses the mark and opens. An hour
// closed by the user carries no mark, so correcting its times does not open it here.
void Cizelge::geceyiGecenleriKapat()
{
    const AcikTablosu gece = DersZilPlani::geceyiGecenler(hucreler_);
    bool degisti = false;
    for (int c = 1; c <= SaatMetni::kGunSayisi; ++c) {
        for (int r = 1; r <= SaatMetni::kDersSayisi; ++r) {
            bool& acik = b_.acikSaatler[c][r];
            bool& gecti = geceKapali_[c][r];
            if (gece[c][r] && acik) {
                acik = false;
                gecti = true;
            } else if (!gece[c][r] && gecti) {
                gecti = false;
                acik = true;
            } else {
                continue;
            }
            hucreBoya(acik, r, c, 0);
            degisti = true;
        }
    }
    if (!degisti)
        return;
    // The painting above used mode 0 and left the editor alone, so the afternoon row and the
    // editor's background are renewed together.
    ararenk(false);
    editorRengi();
}

// Lists by weekday the hours that the midnight rule has closed since the last load or save, for
// example 18 and 19 as "18, 19. Ders". kayitliGece_ holds the ones already told, so it may be
// renewed only after this call.
QString Cizelge::geceKapaliMetni() const
{
    const QStringList gunler = CizelgeSayfasi::gunAdlari();
    QStringList satirlar;
    for (int c = 1; c <= SaatMetni::kGunSayisi; ++c) {
        QStringList dersler;
        for (int r = 1; r <= SaatMetni::kDersSayisi; ++r)
            if (geceKapali_[c][r] && !b_.acikSaatler[c][r] && !kayitliGece_[c][r])
                dersler << QString::number(r);
        if (!dersler.isEmpty())
            satirlar << gunler.value(c - 1) + u": "_s + dersler.join(u", "_s) + u". Ders"_s;
    }
    return satirlar.join(satirSonu());
}

// Searches weekday by weekday for the first cell in which both times can be read but the pair is
// refused, as with an end before its start. Cells that lack one of the times are passed over.
std::optional<QPair<int, int>> Cizelge::tersHucre() const
{
    for (int c = 1; c <= SaatMetni::kGunSayisi; ++c)
        for (int r = 1; r <= SaatMetni::kDersSayisi; ++r) {
            const QString& h = hucreler_[r][c];
            if (SaatMetni::baslangic(h) && SaatMetni::bitis(h) && !SaatMetni::hucreGecerli(h))
                return QPair<int, int> { r, c };
        }
    return std::nullopt;
}

// ---- mirrored settings ------------------------------------------------------------------

void Cizelge::ikizleriYenile()
{
    // Copies the shared settings into the page's controls. Values are limited for display only: a
    // morning count of 25 shows as 19 while the setting keeps 25, because ikizYukleniyor_ silences
    // the handlers that would write it back.
    CizelgeSayfasi* s = sayfa_;
    ikizYukleniyor_ = true;
    const AyarKaydi& a = b_.ayar;
    s->optTekli->setChecked(a.tekliOgretim);
    s->optIkili->setChecked(!a.tekliOgretim);
    s->txtDersSaat->setValue(std::clamp(sayiOku(a.txtDersSaat[0]), 1, 19));
    s->txtDefDers->setValue(std::clamp(sayiOku(a.txtDefDers[0]), 0, 100));
    s->txtDefSure->setValue(std::clamp(sayiOku(a.txtDefSure[0]), 0, 100));
    s->txtDersSaat->setEnabled(!a.tekliOgretim);
    s->lblDersSaat->setEnabled(!a.tekliOgretim);
    ikizYukleniyor_ = false;
    // The grid follows the shift and the morning count.
    ararenk(true);
    // The headings are renumbered between the two calls: the first takes the old afternoon mark
    // away, the second sets the new one.
    dersBasliklari();
    ararenk(false);
}

void Cizelge::ogretimTiklandi()
{
    CizelgeSayfasi* s = sayfa_;
    const bool tekli = s->optTekli->isChecked();
    // An unchanged value returns before anything is stored or signalled, which stops an echo if a
    // receiver of ortakAyarDegisti sets the button again.
    if (tekli == b_.ayar.tekliOgretim)
        return;
    b_.ayar.tekliOgretim = tekli;
    s->txtDersSaat->setEnabled(!tekli);
    s->lblDersSaat->setEnabled(!tekli);
    // Written as -1 for a single shift and 0 for two, and only while chkOtoKayit is on; otherwise
    // the change stays in b_.ayar.
    if (b_.ayar.chkOtoKayit)
        regDwordYaz(RegKok::CurrentUser, ayarAnahtari(), u"Ogretim"_s, tekli ? -1 : 0);
    dersBasliklari();
    ararenk(false);
    emit ortakAyarDegisti();
}

void Cizelge::dersSaatDegisti(int deger)
{
    const QString metin = QString::number(deger);
    if (metin == b_.ayar.txtDersSaat[0])
        return;
    b_.ayar.txtDersSaat[0] = metin;
    b_.ayar.txtDersSaat[1] = metin;
    if (b_.ayar.chkOtoKayit)
        regYaz(RegKok::CurrentUser, ayarAnahtari(), u"DersSaat"_s, metin.trimmed());
    // Has to run while isaretliSayi_ still holds the old count. Going from 6 to 7 morning lessons,
    // this call restores row 7, and the last one marks row 8.
    ararenk(true);
    // Set here as well, because ararenk leaves the remembered count unchanged under a single
    // shift.
    isaretliSayi_ = metin;
    dersBasliklari();
    ararenk(false);
    emit ortakAyarDegisti();
}

// indeksDers 0 means the lesson length, any other value the break length. Both slots of the pair
// are kept equal, and the signal goes out only when at least one of them changes.
void Cizelge::ortakUzunluk(int indeksDers, int deger)
{
    auto& cift = indeksDers == 0 ? b_.ayar.txtDefDers : b_.ayar.txtDefSure;
    const QString metin = QString::number(deger);
    if (cift[0] == metin && cift[1] == metin)
        return;
    cift[0] = metin;
    cift[1] = metin;
    emit ortakAyarDegisti();
}

// ---- store ------------------------------------------------------------------------------

void Cizelge::hata(const QString& metin)
{
    prompts_.message(metin, Prompts::Icon::Critical, Prompts::Buttons::Ok, u"Hata"_s);
}

// Without an active break list, the lengths already in b_.tenefusSureleri stay as they are.
void Cizelge::TenefusAyar()
{
    if (b_.tenefusListeId != 0)
        CizelgeDeposu::tenefusYukle(b_.tenefusListeId, b_.tenefusSureleri);
}

void Cizelge::DersayarKaydet()
{
    CizelgeDeposu::dersayarKaydet(b_.dersListeId);
}

// The timetable is read before the page is touched, so a read that throws leaves the boxes and
// cells as they were. With no active timetable the page keeps what it shows.
void Cizelge::cizelgeYukle()
{
    if (b_.dersListeId == 0)
        return;
    const CizelgeDeposu::Yuk y = CizelgeDeposu::yukle(b_.dersListeId);
    baslangicYukleniyor_ = true;
    kayitliBaslangic_ = kayitliBaslangiclar(y);
    for (int d = 0; d < 7; ++d)
        sayfa_->mskBasla[d]->setText(kayitliBaslangic_[d]);
    baslangicYukleniyor_ = false;
    // Every cell is cleared first: a timetable with fewer stored rows never shows the
    // texts of the one loaded before it.
    for (int r = 1; r <= SaatMetni::kDersSayisi; ++r) {
        for (int c = 1; c <= SaatMetni::kGunSayisi; ++c) {
            hucreYaz(r, c, SaatMetni::bosHucre());
            // A timetable without stored rows is shown with every hour open; this sets the colour
            // only, not the flags.
            if (y.tablo.empty())
                hucreBoya(true, r, c, 0);
        }
    }
    // Each entry carries its lesson number as the row, and its weekday texts 0..6 go into columns
    // 1..7.
    for (const auto& [satir, metinler] : y.tablo)
        for (int d = 0; d < 7; ++d)
            hucreYaz(satir, d + 1, metinler[d]);
}

// The result points to hucreler instead of copying it, so the table passed in must live until
// ErkenZilPlani::hesapla is done.
ErkenZilPlani::Girdi Cizelge::erkenGirdisi(const HucreTablosu& hucreler) const
{
    ErkenZilPlani::Girdi g;
    g.acik = b_.ayar.chkOnce;
    g.dakika = { sayiOku(b_.ayar.txtOnce[0]), sayiOku(b_.ayar.txtOnce[1]) };
    g.ikili = !b_.ayar.tekliOgretim;
    g.sabahDersi = sabahSayisi();
    g.hucreler = &hucreler;
    return g;
}

void Cizelge::ders_baslangic()
{
    if (b_.dersListeId == 0)
        return;
    // From the stored timetable's lessons: a start time or a cell changed on the page and
    // not saved (or discarded) moves no bell.
    const CizelgeDeposu::Yuk y = CizelgeDeposu::yukle(b_.dersListeId);
    HucreTablosu hucreler;
    for (auto& satir : hucreler)
        satir.fill(SaatMetni::bosHucre());
    for (const auto& [satir, metinler] : y.tablo)
        for (int d = 0; d < 7; ++d)
            hucreler[satir][d + 1] = metinler[d];
    const ErkenZilPlani::Girdi g = erkenGirdisi(hucreler);
    const auto ziller = ErkenZilPlani::hesapla(g);
    const bool herhangi = g.acik[0] || g.acik[1];
    // Joins a transaction that is already open; otherwise it opens one of its own and commits it
    // after the write.
    if (Database::islemVar()) {
        CizelgeDeposu::erkenZilleriYaz(b_.dersListeId, herhangi, ziller);
    } else {
        Islem islem;
        CizelgeDeposu::erkenZilleriYaz(b_.dersListeId, herhangi, ziller);
        islem.commit();
    }
}

// Saves in a fixed order: take in the editor's text, refuse bad input, choose the target, apply
// the midnight rule, write, then rebuild today's bells. A return before CizelgeDeposu::kaydet
// leaves the stored timetable untouched. index 1 asks for a new name; any other value counts as a
// plain save.
void Cizelge::cmdDersKaydet_Click(int index)
{
    // A valid time just typed into the cell editor is part of what is saved; the editor's
    // placement after the save then finds nothing new. An invalid text stays out.
    const QString yazilan = sayfa_->txtSaat->displayText();
    if (SaatMetni::hucreGecerli(yazilan)) {
        editorIsle(true);
        sonSaatMetni_ = yazilan;
    } else if (dersHucresi(hucreSatir_, hucreSutun_) && yazilan != hucreler_[hucreSatir_][hucreSutun_]) {
        // A time typed wrong is not silently left out of the save: the editor keeps it.
        prompts_.message(
            u"Lütfen Geçerli Bir Saat Giriniz"_s, Prompts::Icon::Exclamation, Prompts::Buttons::Ok, u"Hata"_s);
        if (!sayfa_->txtSaat->isHidden())
            sayfa_->txtSaat->setFocus();
        return;
    }
    // A start box left half typed (F2 does not leave the box): its weekday's start would be
    // neither kept nor removed.
    for (int i = 0; i < 7; ++i) {
        const QString t = sayfa_->mskBasla[i]->displayText();
        if (!SaatMetni::kutuBos(t) && !SaatMetni::dakika(t)) {
            prompts_.message(
                u"Lütfen Geçerli Bir Saat Giriniz"_s, Prompts::Icon::Exclamation, Prompts::Buttons::Ok, u"Hata"_s);
            sayfa_->mskBasla[i]->setFocus();
            return;
        }
    }
    // An end typed before its start (a stored timetable of an older version may hold one):
    // nothing is saved until it is corrected.
    if (const auto ters = tersHucre()) {
        const QString gun = CizelgeSayfasi::gunAdlari().value(ters->second - 1);
        prompts_.message(u"Lütfen Geçerli Bir Saat Giriniz"_s + satirSonu() + gun + u" "_s
                + QString::number(ters->first) + u". Ders: "_s + hucreler_[ters->first][ters->second],
            Prompts::Icon::Exclamation, Prompts::Buttons::Ok, u"Hata"_s);
        sayfa_->liste->setCurrentCell(ters->first, ters->second);
        return;
    }

    KayitHedefi::Girdi g;
    g.index = index == 1 ? 1 : 0;
    g.aktifId = b_.dersListeId;
    g.aktifAd = b_.dersListeAdi;
    try {
        // The ID alone does not prove that the active timetable can be saved into: its row is
        // looked up, and KayitHedefi takes the result into account.
        g.aktifBaslikVar = b_.dersListeId != 0 && CizelgeDeposu::listeOku(b_.dersListeId, dersListesi).has_value();
    } catch (const DbError& e) {
        hata(u"Ders çizelgesi kaydedilemedi."_s + satirSonu() + QString::fromStdString(e.what()));
        return;
    }
    std::optional<QString> cevap;
    if (KayitHedefi::adSorulur(g))
        cevap = prompts_.input(u"Ayarlarınızı Kaydetmek için bir isim giriniz:"_s, u"Kaydet"_s, b_.dersListeAdi);

    KayitHedefi::Sonuc hedef;
    try {
        hedef
            = KayitHedefi::karar(g, cevap, [](const QString& ad) { return CizelgeDeposu::listeBul(ad, dersListesi); });
    } catch (const DbError& e) {
        hata(u"Ders çizelgesi kaydedilemedi."_s + satirSonu() + QString::fromStdString(e.what()));
        return;
    }
    if (hedef.karar == KayitHedefi::Karar::Iptal)
        return;
    // The chosen name is already in use, and only an answer of Yes goes on to overwrite that
    // timetable.
    if (hedef.karar == KayitHedefi::Karar::UzerineSor) {
        const auto c = prompts_.message(
            u"Girmiş olduğunuz ayar adı daha önceden kaydedilmiş. Üzerine kaydetmek istiyormusunuz?"_s,
            Prompts::Icon::Question, Prompts::Buttons::YesNo, u"Uyarı"_s);
        if (c != Prompts::Yes)
            return;
    }

    // A lesson that passes midnight is kept closed: its bells would ring in the early
    // morning of its own weekday. One that no longer does opens again.
    const AcikTablosu acikOnce = b_.acikSaatler;
    // Both copies are taken before the midnight rule runs, since it changes flags and marks before
    // the write is known to succeed; the catch below puts them back.
    const AcikTablosu geceOnce = geceKapali_;
    geceyiGecenleriKapat();

    CizelgeDeposu::KayitIstegi istek;
    istek.hedef = hedef;
    istek.aciklama = QLocale(QLocale::Turkish, QLocale::Turkey).toString(saat_.now().date(), QLocale::ShortFormat);
    istek.baslangic = baslangicKutulari();
    // The request only points to the live tables, so the midnight rule has to be applied before
    // kaydet is called.
    istek.hucreler = &hucreler_;
    istek.acikSaatler = &b_.acikSaatler;
    const ErkenZilPlani::Girdi eg = erkenGirdisi(hucreler_);
    // Worked out from the page's texts, which are about to be stored, whereas ders_baslangic
    // starts from the rows already stored.
    istek.erkenZiller = ErkenZilPlani::hesapla(eg);
    istek.erkenHerhangiAcik = eg.acik[0] || eg.acik[1];

    CizelgeDeposu::KayitSonucu sonuc;
    try {
        sonuc = CizelgeDeposu::kaydet(istek);
    } catch (const DbError& e) {
        // Nothing landed: the grid keeps the open hours it had.
        b_.acikSaatler = acikOnce;
        geceKapali_ = geceOnce;
        // The midnight rule has already painted its result, so the restored flags are painted over
        // it, and then the afternoon row again.
        for (int c = 1; c <= SaatMetni::kGunSayisi; ++c)
            for (int r = 1; r <= SaatMetni::kDersSayisi; ++r)
                hucreBoya(b_.acikSaatler[c][r], r, c, 0);
        ararenk(false);
        hata(u"Ders çizelgesi kaydedilemedi. Zil saatleri değiştirilmedi."_s + satirSonu()
            + QString::fromStdString(e.what()));
        return;
    }
    // Only now do the start boxes count as stored; after a failed write they would still be
    // unsaved changes.
    kayitliBaslangic_ = istek.baslangic;
    // The signal goes out for another active timetable or a changed name; a save into the same
    // timetable under the same name sends none.
    if (sonuc.aktifDegisti || b_.dersListeAdi != sonuc.ad) {
        b_.dersListeId = sonuc.id;
        b_.dersListeAdi = sonuc.ad;
        emit aktifCizelgeDegisti();
    }
    // The timetable is already stored at this point: a failure here is reported but does not undo
    // the save, and the steps below still run.
    try {
        zil_.uyari();
    } catch (const DbError& e) {
        hata(u"Günün zilleri okunamadı."_s + satirSonu() + QString::fromStdString(e.what()));
    }
    gostergeKapat();
    // Nothing is left to discard: Ctrl+D and the button ask no question about nothing.
    sayfa_->dugme(u"iptal"_s)->setEnabled(false);
    // Collected before the loop renews kayitliGece_, which would leave the list empty. The message
    // itself comes last, when the page's state is settled.
    const QString gece = geceKapaliMetni();
    for (int c = 1; c <= SaatMetni::kGunSayisi; ++c)
        for (int r = 1; r <= SaatMetni::kDersSayisi; ++r)
            kayitliGece_[c][r] = geceKapali_[c][r] && !b_.acikSaatler[c][r];
    if (!gece.isEmpty())
        prompts_.message(u"Gece yarısını geçen dersler kapalı olarak kaydedildi; zilleri çalmayacak:"_s + satirSonu()
                + gece + satirSonu() + satirSonu()
                + u"Saatleri gece yarısını geçmeyecek biçimde düzeltip kaydettiğinizde yeniden açılırlar."_s,
            Prompts::Icon::Exclamation, Prompts::Buttons::Ok, baslik());
}

// ---- toolbar, dialogs and keys ----------------------------------------------------------

void Cizelge::sekmeKapanis(const QString& anahtar, bool timerCtrl)
{
    // Ends a toolbar command: the editor is hidden under kilit_, so its FocusOut is ignored, and
    // one call of saatyer stores its text and takes over the current cell. anahtar has no effect.
    Q_UNUSED(anahtar);
    kilit_ = true;
    // The focus goes back to the grid first: a focused editor that is hidden hands the
    // focus on, and the grid would take it as a Tab and move its current cell.
    if (sayfa_->txtSaat->hasFocus())
        sayfa_->liste->setFocus(Qt::OtherFocusReason);
    sayfa_->txtSaat->setVisible(false);
    kilit_ = false;
    saatyer(0, timerCtrl);
}

// Branches that do not return end in sekmeKapanis with timerCtrl true, and so does an unknown key.
// okuma and yenile call it with false. uygula, yazdir and a declined discard leave the editor as
// it is.
void Cizelge::tbarDersBtn_ButtonClick(const QString& key)
{
    CizelgeSayfasi* s = sayfa_;
    if (key == u"btnKaydetAyar"_s) {
        tenefusCizelgesiAc();
    } else if (key == u"dagit"_s) {
        btnDagit_Click();
    } else if (key == u"okuma"_s) {
        okumaDuzenleyici();
        sekmeKapanis(key, false);
        return;
    } else if (key == u"Kaydet"_s) {
        cmdDersKaydet_Click(0);
    } else if (key == u"FarkliKaydet"_s) {
        cmdDersKaydet_Click(1);
    } else if (key == u"AyarAc"_s) {
        kayitliAyarAc();
    } else if (key == u"saatKapat"_s || key == u"saatAc"_s) {
        secilenleriAyarla(key == u"saatAc"_s ? 1 : 0);
        // With an empty last text, saatyer takes a non-empty editor text for a change when it runs
        // at the end of this command.
        sonSaatMetni_.clear();
    } else if (key == u"secTemizle"_s) {
        secilenleriAyarla(2);
    } else if (key == u"temizle"_s) {
        secilenleriAyarla(3);
    } else if (key == u"uygula"_s) {
        s->Frame13->setVisible(s->Frame13->isHidden());
        return;
    } else if (key == u"yazdir"_s) {
        raporla();
        return;
    } else if (key == u"yenile"_s) {
        try {
            zil_.uyari();
        } catch (const DbError& e) {
            hata(QString::fromStdString(e.what()));
        }
        sekmeKapanis(key, false);
        return;
    } else if (key == u"iptal"_s) {
        const auto c = prompts_.message(u"Yaptığınız değişiklikler iptal edilerek. Ayarlar geri yüklenecek."_s
                + satirSonu() + u"Devam etmek istiyormusunuz?"_s,
            Prompts::Icon::Question, Prompts::Buttons::YesNo, baslik());
        if (c != Prompts::Yes)
            return;
        // The reload is left to the receiver of the signal; nothing is read from the database
        // here.
        emit tamYenilemeIstendi();
    }
    sekmeKapanis(key, true);
}

bool Cizelge::degisikliklerBirakilsin()
{
    // Only what is really unsaved is asked about: the discard button may still stand
    // enabled after a save until the editor moves.
    if (!degisiklikVar())
        return true;
    return prompts_.message(u"Yaptığınız değişiklikler iptal edilerek. Ayarlar geri yüklenecek."_s + satirSonu()
                   + u"Devam etmek istiyormusunuz?"_s,
               Prompts::Icon::Question, Prompts::Buttons::YesNo, baslik())
        == Prompts::Yes;
}

void Cizelge::kayitliAyarAc()
{
    // The question about unsaved changes is handed over as a callback, so the other side decides
    // when to ask it. Today's bells are rebuilt afterwards whether or not a timetable was chosen.
    pencereler_->kayitliCizelgeSec([this] { return degisikliklerBirakilsin(); });
    try {
        zil_.uyari();
    } catch (const DbError& e) {
        hata(QString::fromStdString(e.what()));
    }
}

void Cizelge::tenefusCizelgesiAc()
{
    pencereler_->tenefusCizelgesiAc();
}
void Cizelge::sihirbaz()
{
    pencereler_->sihirbazAc();
}
void Cizelge::tenefusDuzenleyici()
{
    pencereler_->tenefusCizelgesiAc();
}
// Every way into the reading-hour editor rebuilds today's bells after a save there, so a
// reading hour saved for today rings today.
void Cizelge::okumaDuzenleyici()
{
    // Cleared first, so that a true found after the editor returns stands for a change made during
    // this visit.
    b_.yenilenecek = false;
    pencereler_->okumaSaatleriAc();
    if (b_.yenilenecek) {
        try {
            zil_.uyari();
        } catch (const DbError& e) {
            hata(QString::fromStdString(e.what()));
        }
    }
}
void Cizelge::raporla()
{
    pencereler_->raporAc();
}

// The keys of the main window's key map that act inside this page (Ctrl+A, Ctrl+L, F3,
// F12); the main window's key handling is the one place that decides which key runs what.
bool Cizelge::tus(int key, Qt::KeyboardModifiers mods)
{
    CizelgeSayfasi* s = sayfa_;
    // With Ctrl only A and L are known here; true tells the caller that the key is used up. Ctrl+L
    // counts as used even while Frame13 is hidden, and then copies nothing.
    if (mods & Qt::ControlModifier) {
        switch (key) {
        case Qt::Key_A:
            // In a text box (a start box, a length, the cell editor) Ctrl+A selects the box's
            // text, so typing replaces it; only the grid itself, really holding the focus,
            // clears its selected cells.
            if (!s->liste->hasFocus())
                return false;
            secilenleriAyarla(2);
            return true;
        case Qt::Key_L:
            if (!s->Frame13->isHidden())
                btnUygula_Click();
            return true;
        default:
            return false;
        }
    }
    switch (key) {
    case Qt::Key_F3:
        // F3 copies only while tbarDagit is showing, which a start box switches on when it gets
        // the focus; the key is used up either way.
        if (!s->tbarDagit->isHidden())
            tbarDagit_ButtonClick();
        return true;
    case Qt::Key_F12:
        btnDagit_Click();
        return true;
    default:
        return false;
    }
}

void Cizelge::yuklemeCercevesi(bool goster)
{
    sayfa_->cerLoad->setVisible(goster);
}

void Cizelge::yuklemeIlerleme(int deger, int azami, const QString& metin)
{
    QProgressBar* bar = sayfa_->barLoad;
    const bool yeniMetin = bar->format() != metin;
    bar->setFormat(metin);
    // With a minimum and maximum of 0 a QProgressBar turns into a busy indicator, so the maximum
    // is at least 1. deger 5 with azami 0 then shows as 1 of 1.
    bar->setMaximum(std::max(1, azami));
    bar->setValue(std::clamp(deger, 0, std::max(1, azami)));
    // Shown at once: the fill does not go back to the event loop between its steps.
    if (yeniMetin && bar->isVisible())
        bar->repaint();
}

} // namespace dorvale
