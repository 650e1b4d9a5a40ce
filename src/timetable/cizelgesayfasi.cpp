/*
 * Builds the widgets of the timetable page and sets their starting state; the timetable logic
 * itself lives elsewhere. The constructor first measures the grid font, because the builder
 * methods size start boxes, grid and cell editor from those numbers, and then stacks toolbar,
 * legend and a scrolling area. Toolbar clicks leave the page as one signal carrying the button's
 * key, and the other controls are reached through the page's members. Several parts are created
 * hidden and wait for the logic to show them.
 */
#include "cizelgesayfasi.hpp"

#include "baglam.hpp"
#include "saatkutusu.hpp"
#include "saatlistesi.hpp"

#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QStyle>
#include <QTableWidget>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace dorvale {

// The position is the weekday number, Monday 0 to Sunday 6. The start boxes, the source-day combo
// and the copy target list all follow this order.
QStringList CizelgeSayfasi::gunAdlari()
{
    return { u"Pazartesi"_s, u"Salı"_s, u"Çarşamba"_s, u"Perşembe"_s, u"Cuma"_s, u"Cumartesi"_s, u"Pazar"_s };
}

CizelgeSayfasi::CizelgeSayfasi(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(u"cizelgeSayfasi"_s);
    // The grid's cells in a point smaller than the page's: the 20 lessons of 7 weekdays and
    // the shift beside them fit a 1024-wide screen.
    izgaraYazisi_ = font();
    // A 9 point font becomes 8, while 8 points or less stays as it is. A font set in pixels
    // reports -1 here and is therefore left unchanged as well.
    if (izgaraYazisi_.pointSizeF() > 8.0)
        izgaraYazisi_.setPointSizeF(izgaraYazisi_.pointSizeF() - 1.0);
    const QFontMetrics fm(izgaraYazisi_);
    // A column must hold both a full cell text and the longest weekday name, with a floor of 60
    // pixels. If the time text measures 66 and the name 55, the width is max(60, 76, 63) = 76.
    hucreGenislik
        = std::max({ 60, fm.horizontalAdvance(u"00:00-00:00"_s) + 10, fm.horizontalAdvance(u"Cumartesi"_s) + 8 });
    basGenislik = fm.horizontalAdvance(u"20 .Ders"_s) + 10;
    hucreYukseklik = std::max(18, fm.height() + 3);
    auto* kok = new QVBoxLayout(this);
    kok->setContentsMargins(2, 4, 2, 2);
    kok->setSpacing(4);

    // The toolbar with the save keys and, right under it, the unsaved-change warning stay
    // in view on the smallest screen; what does not fit below them scrolls.
    araCubuguKur();
    kok->addWidget(tbarDersBtn);

    // Legend and the unsaved-change label.
    auto* alt = new QHBoxLayout;
    // Adds one colour box with its caption to the legend row. The box shows its colour only
    // because automatic background filling is on; a label otherwise leaves its Window colour
    // unpainted.
    auto lejant = [&](const QColor& renk, const QString& metin) {
        auto* kutu = new QLabel(this);
        kutu->setFixedSize(16, 12);
        kutu->setAutoFillBackground(true);
        kutu->setFrameShape(QFrame::Box);
        QPalette p = kutu->palette();
        p.setColor(QPalette::Window, renk);
        kutu->setPalette(p);
        alt->addWidget(kutu);
        alt->addWidget(new QLabel(metin, this));
        alt->addSpacing(12);
    };
    lejant(Qt::white, u"Açık Saatler"_s);
    lejant(QColor(255, 0, 0), u"Kapalı Saatler"_s);
    lblUyari = new QLabel(u"Değişikliklerin Uygulanması için Ayarlarınızı Kaydetmelizsiniz"_s, this);
    QFont f = lblUyari->font();
    f.setBold(true);
    lblUyari->setFont(f);
    QPalette up = lblUyari->palette();
    up.setColor(QPalette::WindowText, QColor(255, 0, 0));
    lblUyari->setPalette(up);
    lblUyari->setVisible(false);
    // The label blinks: keep its place while hidden.
    QSizePolicy sp = lblUyari->sizePolicy();
    sp.setRetainSizeWhenHidden(true);
    lblUyari->setSizePolicy(sp);
    alt->addSpacing(8);
    alt->addWidget(lblUyari);
    alt->addStretch(1);
    kok->addLayout(alt);

    auto* kaydirma = new QScrollArea(this);
    kaydirma->setObjectName(u"cizelgeKaydirma"_s);
    // The content widget follows the width of the scroll area and scrolls only when it needs more
    // room than there is.
    kaydirma->setWidgetResizable(true);
    kaydirma->setFrameShape(QFrame::NoFrame);
    auto* icerik = new QWidget(kaydirma);
    auto* ic = new QVBoxLayout(icerik);
    ic->setContentsMargins(0, 0, 0, 0);
    ic->setSpacing(6);
    kaydirma->setWidget(icerik);
    kok->addWidget(kaydirma, 1);

    auto* ust = new QHBoxLayout;
    ust->addWidget(baslangicKur());
    ust->addStretch(1);
    ic->addLayout(ust);

    // The shift and the lengths stand beside the grid, so the page fits the window's width.
    listeKur();
    // The grid and Frame13 must exist before the layouts below take them in; both builders only
    // fill members and return nothing.
    kopyaKur();
    auto* orta = new QHBoxLayout;
    orta->addWidget(liste, 0, Qt::AlignTop);
    auto* sag = new QVBoxLayout;
    sag->addWidget(ogretimKur());
    sag->addWidget(Frame13);
    sag->addStretch(1);
    orta->addLayout(sag);
    orta->addStretch(1);
    ic->addLayout(orta);

    // Progress frame of the full reload.
    cerLoad = new QFrame(this);
    // Parented to the page but laid out under the grid, inside the scrolling part, and hidden
    // until a reload shows it.
    cerLoad->setFrameShape(QFrame::StyledPanel);
    auto* yl = new QHBoxLayout(cerLoad);
    barLoad = new QProgressBar(cerLoad);
    barLoad->setTextVisible(true);
    barLoad->setMinimumWidth(400);
    yl->addWidget(barLoad);
    cerLoad->setVisible(false);
    ic->addWidget(cerLoad, 0, Qt::AlignLeft);
    ic->addStretch(1);

    // The hour list floats under the focused start box.
    lstSaat = saatListesiOlustur(this);

    // The grid's pop-up menu.
    dersMenu = new QMenu(u"Ders Menü"_s, this);
    // The part after the tab is drawn in the menu's shortcut column but registers no shortcut; the
    // keys have to be handled elsewhere. The position in this list is the index in mnuDgt, so 0
    // distributes, 1 closes, 2 opens, 3 clears the selection and 4 clears everything.
    const QStringList menuMetinleri { u"Çizelgeye Dağıt\tF12"_s, u"Seçilen Saatleri Kapat"_s, u"Seçilen Saatleri Aç"_s,
        u"Seçilen Alanları Temizle\tCtrl+A"_s, u"Tümünü Temizle\tCtrl+T"_s };
    for (int i = 0; i < 5; ++i)
        mnuDgt[i] = dersMenu->addAction(menuMetinleri[i]);
}

CizelgeSayfasi::~CizelgeSayfasi()
{
    // Sent while the child widgets still exist, since QWidget deletes them only after this body. A
    // receiver connected directly can still reach them here, but must not keep using them
    // afterwards.
    emit yokOluyor();
}

void CizelgeSayfasi::araCubuguKur()
{
    // A plain widget with a grid layout instead of a QToolBar, so the buttons can stand in several
    // rows.
    tbarDersBtn = new QWidget(this);
    tbarDersBtn->setObjectName(u"tbarDersBtn"_s);
    auto* g = new QGridLayout(tbarDersBtn);
    g->setContentsMargins(0, 0, 0, 0);
    g->setHorizontalSpacing(2);
    g->setVerticalSpacing(2);
    QStyle* st = style();
    struct Dugme {
        const char16_t* anahtar;
        const char16_t* metin;
        QStyle::StandardPixmap simge;
        const char16_t* ipucu;
    };
    // One entry per button: key, caption, icon and an optional tooltip. The order here is the
    // order on screen. The keys in square brackets are only caption text, whereas an ampersand
    // gives the button a real Alt mnemonic.
    const Dugme dugmeler[] = {
        { u"btnKaydetAyar", u"Tenefüs Çizelgesi[F11]", QStyle::SP_FileDialogDetailedView, nullptr },
        { u"dagit", u"Çizelgeye Dağıt [F12]", QStyle::SP_ArrowDown,
            u"Yaptığınız Ayarlamaları Ders Çizelgesine Dağıtın" },
        { u"okuma", u"&Okuma Saatleri [Ctrl+O]", QStyle::SP_FileDialogContentsView, nullptr },
        { u"Kaydet", u"Ayarları Kaydet[F2]", QStyle::SP_DialogSaveButton, nullptr },
        { u"FarkliKaydet", u"Ayarları &Farklı Kaydet", QStyle::SP_DriveFDIcon, nullptr },
        { u"AyarAc", u"Kayıtlı Ayarlardan &Getir", QStyle::SP_DialogOpenButton, nullptr },
        { u"yazdir", u"Yazdır                      [Ctrl+P]", QStyle::SP_FileIcon, u"Yazdır" },
        { u"saatKapat", u"Seçilen Saatleri Kapat", QStyle::SP_DialogCancelButton, nullptr },
        { u"saatAc", u"Seçilen Saatleri Aç", QStyle::SP_DialogApplyButton, nullptr },
        { u"secTemizle", u"Seçilen &Alanları Temizle", QStyle::SP_LineEditClearButton, nullptr },
        { u"temizle", u"&Tümünü Temizle", QStyle::SP_TrashIcon, nullptr },
        { u"uygula", u"&Kopyala", QStyle::SP_FileDialogNewFolder, nullptr },
        { u"yenile", u"Yenile", QStyle::SP_BrowserReload, nullptr },
        { u"iptal", u"&Değişiklikleri İptal Et", QStyle::SP_DialogDiscardButton, nullptr },
    };
    // Counts the buttons and gives each its place, row by row: the fourteenth, with i = 13, lands
    // in row 3, column 1.
    int i = 0;
    for (const Dugme& d : dugmeler) {
        const QString anahtar = QString::fromUtf16(d.anahtar);
        auto* a = new QAction(st->standardIcon(d.simge), QString::fromUtf16(d.metin), tbarDersBtn);
        // The key doubles as the object name, which is how dugme() finds the action again.
        a->setObjectName(anahtar);
        if (d.ipucu)
            a->setToolTip(QString::fromUtf16(d.ipucu));
        // The lambda holds its own copy of the key, because the loop variable is gone by the time
        // of a click.
        connect(a, &QAction::triggered, this, [this, anahtar] { emit dugmeTiklandi(anahtar); });
        auto* b = new QToolButton(tbarDersBtn);
        b->setDefaultAction(a);
        b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        b->setAutoRaise(true);
        // A click leaves the keyboard focus where it is, so a time being typed in the cell editor
        // or a start box does not lose focus just because a toolbar button was pressed.
        b->setFocusPolicy(Qt::NoFocus);
        b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        // Four to a row: the rows fit the page on the smallest screen (1024 wide).
        g->addWidget(b, i / 4, i % 4);
        ++i;
    }
    // There is nothing to discard on a fresh page. The lookup works only now that the loop has
    // created the action.
    dugme(u"iptal"_s)->setEnabled(false);
}

// Returns null for an unknown key, and upper and lower case count: "Kaydet" is found, "kaydet" is
// not. Only the toolbar's own actions are searched.
QAction* CizelgeSayfasi::dugme(const QString& anahtar) const
{
    return tbarDersBtn->findChild<QAction*>(anahtar, Qt::FindDirectChildrenOnly);
}

QWidget* CizelgeSayfasi::baslangicKur()
{
    auto* grup = new QGroupBox(u"Ders Başlangıç Saatleri"_s, this);
    auto* g = new QGridLayout(grup);
    const QStringList adlar = gunAdlari();
    for (int i = 0; i < 7; ++i) {
        auto* l = new QLabel(adlar[i], grup);
        l->setAlignment(Qt::AlignCenter);
        g->addWidget(l, 0, i);
        QLineEdit* m = SaatKutusu::yeni(grup);
        // The names run from mskBasla0 for Monday to mskBasla6 for Sunday, matching the array
        // index.
        m->setObjectName(u"mskBasla%1"_s.arg(i));
        m->setAlignment(Qt::AlignCenter);
        m->setFixedWidth(hucreGenislik);
        mskBasla[i] = m;
        g->addWidget(m, 1, i);
    }
    tbarDagit = new QToolBar(grup);
    tbarDagit->setToolButtonStyle(Qt::ToolButtonTextOnly);
    btnTumuneUygula = tbarDagit->addAction(u"Tümüne Uygula [F3]"_s);
    btnTumuneUygula->setObjectName(u"btnUygula"_s);
    // The toolbar creates the button for an action itself, so it has to be asked for it. Without
    // this the button could take the focus from the start box being edited.
    if (auto* tb = tbarDagit->widgetForAction(btnTumuneUygula))
        tb->setFocusPolicy(Qt::NoFocus);
    tbarDagit->setVisible(false);
    QSizePolicy sp = tbarDagit->sizePolicy();
    // The hidden toolbar keeps its space, so the group does not change width when the button
    // appears or goes.
    sp.setRetainSizeWhenHidden(true);
    tbarDagit->setSizePolicy(sp);
    // Column 7 follows the seven weekdays, on the row of the boxes and not on that of their names.
    g->addWidget(tbarDagit, 1, 7);
    return grup;
}

QWidget* CizelgeSayfasi::ogretimKur()
{
    auto* kap = new QWidget(this);
    // In the grid's font, beside the grid.
    kap->setFont(izgaraYazisi_);
    auto* h = new QVBoxLayout(kap);
    h->setContentsMargins(0, 0, 0, 0);

    ogretimCercevesi = new QGroupBox(u"Öğretim Türü"_s, kap);
    auto* g = new QGridLayout(ogretimCercevesi);
    g->setContentsMargins(6, 4, 6, 4);
    optTekli = new QRadioButton(u"Tekli Öğretim"_s, ogretimCercevesi);
    optIkili = new QRadioButton(u"İkili Öğretim(Sabah-Öğle)"_s, ogretimCercevesi);
    auto* grp = new QButtonGroup(ogretimCercevesi);
    grp->addButton(optTekli);
    grp->addButton(optIkili);
    optTekli->setChecked(true);
    lblDersSaat = new QLabel(u"Sabah Ders Saat Sayısı"_s, ogretimCercevesi);
    txtDersSaat = new QSpinBox(ogretimCercevesi);
    // With 20 lessons in the grid, a morning of at most 19 leaves at least one lesson for the
    // afternoon, and a morning of at least 1 is never empty.
    txtDersSaat->setRange(1, 19);
    // Only the arrows change the count.
    txtDersSaat->findChild<QLineEdit*>()->setReadOnly(true);
    // Matches the single-shift choice checked above, for which a morning count has no meaning.
    // Code that selects the double shift must enable both again.
    lblDersSaat->setEnabled(false);
    txtDersSaat->setEnabled(false);
    g->addWidget(optTekli, 0, 0, 1, 2);
    g->addWidget(optIkili, 1, 0, 1, 2);
    g->addWidget(lblDersSaat, 2, 0);
    g->addWidget(txtDersSaat, 2, 1);
    h->addWidget(ogretimCercevesi);

    auto* sure = new QGroupBox(kap);
    auto* sg = new QGridLayout(sure);
    sg->setContentsMargins(6, 4, 6, 4);
    // Each box holds every number of its range whole (100 included).
    txtDefDers = new QSpinBox(sure);
    txtDefDers->setObjectName(u"txtDefDers1"_s);
    txtDefDers->setRange(0, kEnCokDersSuresi);
    // The limit applies to the line edit inside the spin box, so a fourth digit cannot be typed.
    txtDefDers->findChild<QLineEdit*>()->setMaxLength(3);
    txtDefSure = new QSpinBox(sure);
    txtDefSure->setObjectName(u"txtDefSure1"_s);
    txtDefSure->setRange(0, kEnCokTenefusSuresi);
    txtDefSure->findChild<QLineEdit*>()->setMaxLength(3);
    // Three digits wide: the column beside the grid stays narrow.
    const int sayiGenislik = txtDefDers->fontMetrics().horizontalAdvance(u"000"_s) + 36;
    txtDefDers->setMaximumWidth(sayiGenislik);
    txtDefSure->setMaximumWidth(sayiGenislik);
    sg->addWidget(new QLabel(u" Ders Süresi(Dk)"_s, sure), 0, 0);
    sg->addWidget(txtDefDers, 0, 1);
    sg->addWidget(new QLabel(u"Tenefüs Süresi(Dk)"_s, sure), 1, 0);
    sg->addWidget(txtDefSure, 1, 1);
    h->addWidget(sure);
    return kap;
}

void CizelgeSayfasi::listeKur()
{
    // Row 0 and column 0 are reserved for headings, which is why there are 21 rows and 8 columns
    // and why the built-in headers are hidden. Lesson 1 on Monday is therefore cell (1, 1), the
    // same numbering as HucreTablosu.
    liste = new QTableWidget(21, 8, this);
    liste->setObjectName(u"liste"_s);
    liste->setFont(izgaraYazisi_);
    liste->horizontalHeader()->setVisible(false);
    liste->verticalHeader()->setVisible(false);
    // The style's own minimum section size could be larger than the small cells wanted here;
    // lowering it to 1 lets hucreYukseklik and the column widths take effect.
    liste->horizontalHeader()->setMinimumSectionSize(1);
    liste->verticalHeader()->setMinimumSectionSize(1);
    // The table never opens an editor of its own; txtSaat, created below, is placed over a cell
    // instead.
    liste->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // A selection is one unbroken rectangle.
    liste->setSelectionMode(QAbstractItemView::ContiguousSelection);
    liste->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    liste->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    liste->setContextMenuPolicy(Qt::PreventContextMenu); // the right button is handled by the page
    liste->setWordWrap(false);
    QPalette p = liste->palette();
    p.setColor(QPalette::Highlight, QColor(0, 0, 128));
    liste->setPalette(p);
    // The table is exactly as large as its cells plus the frame on both sides, so it needs no
    // scroll bars of its own. With a first column of 50, weekdays of 76 and a frame of 1, the
    // width is 50 + 532 + 2 = 584.
    const int w = basGenislik + 7 * hucreGenislik + 2 * liste->frameWidth();
    const int h = 21 * hucreYukseklik + 2 * liste->frameWidth();
    liste->setFixedSize(w, h);

    // As a child of the viewport the editor shares the coordinates of the cell rectangles, so it
    // can be moved to one without conversion. It has no frame and is one cell large, so it covers
    // just that cell.
    txtSaat = SaatKutusu::yeni(liste->viewport(), true);
    txtSaat->setObjectName(u"txtSaat"_s);
    txtSaat->setFont(izgaraYazisi_);
    txtSaat->setFrame(false);
    txtSaat->setAlignment(Qt::AlignCenter);
    txtSaat->setFixedSize(hucreGenislik, hucreYukseklik);
    txtSaat->setVisible(false);
}

void CizelgeSayfasi::kopyaKur()
{
    Frame13 = new QGroupBox(u"Kopyala"_s, this);
    auto* v = new QVBoxLayout(Frame13);
    auto* ust = new QHBoxLayout;
    cmbGunler = new QComboBox(Frame13);
    cmbGunler->addItems(gunAdlari());
    // No source day is chosen at first, so currentIndex() is -1 until the user picks one; code
    // that copies must expect that.
    cmbGunler->setCurrentIndex(-1);
    ust->addWidget(cmbGunler);
    ust->addWidget(new QLabel(u"gününü"_s, Frame13));
    btnGizle = new QToolButton(Frame13);
    btnGizle->setIcon(style()->standardIcon(QStyle::SP_TitleBarCloseButton));
    btnGizle->setAutoRaise(true);
    ust->addStretch(1);
    ust->addWidget(btnGizle);
    v->addLayout(ust);
    lstGunler = new QListWidget(Frame13);
    // Rows 0 to 6 are the target weekdays and row 7 stands for all of them, so a row above 6 must
    // not be used as a weekday number.
    const QStringList hedefler { u"Pazartesi  gününe"_s, u"Salı           gününe"_s, u"Çarşamba gününe"_s,
        u"Perşembe gününe"_s, u"Cuma        gününe"_s, u"Cumartesi gününe"_s, u"Pazar       gününe"_s,
        u"Tüm Günlere"_s };
    for (const QString& t : hedefler) {
        auto* it = new QListWidgetItem(t, lstGunler);
        // Leaving out the selectable flag means that a row can be ticked but not highlighted. The
        // check state has to be set as well, because an item without one shows no check box.
        it->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
        it->setCheckState(Qt::Unchecked);
    }
    // Room for the eight entries: 8 * 19 + 6 = 158 pixels.
    lstGunler->setFixedHeight(8 * 19 + 6);
    v->addWidget(lstGunler);
    btnUygula = new QPushButton(u"Kopya&la"_s, Frame13);
    v->addWidget(btnUygula);
    Frame13->setFixedWidth(185);
    // Unlike the warning label, this frame gives up its space while hidden, so the column beside
    // the grid closes up.
    Frame13->setVisible(false);
}

} // namespace dorvale
