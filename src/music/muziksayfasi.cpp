/*
 * Builds the break music's page in Qt widgets and keeps it in step with a MuzikCalar, which holds
 * the state. Input runs one way: a key, click or slider move calls a method of `calar_` with a
 * key, row or value, and the handlers change no state of their own. Output runs the other way: the
 * signals of `calar_` lead to the refresh methods, which read its getters and write the widgets.
 * While a refresh writes, `yenileniyor_` and signal blockers keep the widgets' change signals from
 * being taken for the user's. The page also watches its scroll area's width and stacks its two
 * columns when they no longer fit side by side.
 */
#include "muziksayfasi.hpp"

#include "muzikcalar.hpp"

#include <QAction>
#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QSlider>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace dorvale {

namespace {

// A plain cast would be wrong here: Qt numbers PartiallyChecked 1 and Checked 2, while the
// player's options use 1 for ticked and 2 for grey. A value other than 1 or 2 shows as unticked.
Qt::CheckState durum(int deger)
{
    return deger == 1 ? Qt::Checked : (deger == 2 ? Qt::PartiallyChecked : Qt::Unchecked);
}

// The key is stored twice because it is read in two ways: as the object name it lets the lookup
// methods find the action, as the data it tells the toolbar's one click handler which key was
// pressed. The action is a child of `bar`, which owns it.
QAction* tus(QToolBar* bar, const QString& key, const QString& baslik, const QString& ipucu = {})
{
    QAction* a = bar->addAction(baslik);
    a->setObjectName(key);
    a->setData(key);
    if (!ipucu.isEmpty())
        a->setToolTip(ipucu);
    return a;
}

// The button is made without a parent; adding it to a layout gives it one. A button made here and
// never laid out would be owned by nobody.
QPushButton* dugme(const QString& ad, const QString& baslik)
{
    auto* d = new QPushButton(baslik);
    d->setObjectName(ad);
    return d;
}

} // namespace

// The widgets must exist before the signals are connected, since each slot writes to them. The two
// refreshes at the end fill the page with what `calar` holds already, without waiting for a
// signal. `calar` is kept by reference and not owned, so it has to outlive the page.
MuzikSayfasi::MuzikSayfasi(MuzikCalar& calar, QWidget* parent)
    : QWidget(parent)
    , calar_(calar)
{
    setObjectName(u"muzikSayfasi"_s);
    arayuzKur();
    connect(&calar_, &MuzikCalar::kuyrukDegisti, this, &MuzikSayfasi::kuyruguYenile);
    connect(&calar_, &MuzikCalar::durumDegisti, this, &MuzikSayfasi::yenile);
    connect(&calar_, &MuzikCalar::calmaListeleriDegisti, this, &MuzikSayfasi::listeleriYenile);
    // The slider needs the real keyboard focus: losing it is what eventFilter() reports to
    // `calar_`.
    connect(&calar_, &MuzikCalar::sesBarOdakIstendi, this, [this] { sesBar_->setFocus(); });
    listeleriYenile();
    kuyruguYenile();
}

MuzikSayfasi::~MuzikSayfasi() = default;

// Finds the action by the object name that tus() gave it. An unknown key gives null, and the
// callers in this file use the result without a test, so a key renamed in arayuzKur() must be
// renamed in yenile() too.
QAction* MuzikSayfasi::barPlayTusu(const QString& key) const
{
    return barPlay_->findChild<QAction*>(key);
}

QAction* MuzikSayfasi::tbarZilLstTusu(const QString& key) const
{
    return tbarZilLst_->findChild<QAction*>(key);
}

// Creates the widgets, lays them out and connects them; it runs once, from the constructor. Texts,
// ticks and enabled states set here are only starting values, as yenile() writes most of them
// again from `calar_`.
void MuzikSayfasi::arayuzKur()
{
    // ---- playlists
    auto* cerceveListeler = new QGroupBox(u"Çalma Listeleri"_s);
    lstPlay_ = new QListWidget;
    lstPlay_->setObjectName(u"lstPlay"_s);
    auto* aktifSatir = new QHBoxLayout;
    aktifSatir->addWidget(new QLabel(u"Aktif Liste:"_s));
    lblAktif_ = new QLabel(u"Aktif Liste"_s);
    lblAktif_->setObjectName(u"lblAktif"_s);
    aktifSatir->addWidget(lblAktif_, 1);
    tbarZilLst_ = new QToolBar;
    tbarZilLst_->setObjectName(u"tbarZilLst"_s);
    tbarZilLst_->setToolButtonStyle(Qt::ToolButtonTextOnly);
    tbarZilLst_->setOrientation(Qt::Vertical);
    tus(tbarZilLst_, u"yukle"_s, u"Çalma Listesini &Yükle"_s);
    tus(tbarZilLst_, u"lstRename"_s, u"Çalma &Listesini Yeniden Adlandır"_s);
    tus(tbarZilLst_, u"sil"_s, u"Çal&ma Listesini Sil"_s);
    tus(tbarZilLst_, u"yeni"_s, u"Yeni Çalma Listesi &Oluştur"_s);
    // One handler serves the whole toolbar: the action's data is the key passed on, so a new key
    // needs only a tus() call here and its case in `calar_`.
    connect(tbarZilLst_, &QToolBar::actionTriggered, this,
        [this](QAction* a) { calar_.tbarZilLst_ButtonClick(a->data().toString()); });
    auto* lListeler = new QVBoxLayout(cerceveListeler);
    lListeler->addWidget(lstPlay_, 1);
    lListeler->addLayout(aktifSatir);
    lListeler->addWidget(tbarZilLst_);
    // This signal comes for a row set by code as well as for the user's, hence the test of
    // `yenileniyor_`. Row is -1 when no row is current.
    connect(lstPlay_, &QListWidget::currentRowChanged, this, [this](int row) {
        if (!yenileniyor_)
            calar_.lstPlay_Click(row);
    });
    // No row is passed: the first press of the double click has made the row current, and the
    // handler above has reported it.
    connect(lstPlay_, &QListWidget::itemDoubleClicked, this, [this] { calar_.lstPlay_DblClick(); });

    // ---- the play queue and the player
    frameYurutme_ = new QGroupBox(u"Yürütme Listesi"_s);
    frameYurutme_->setObjectName(u"frameYurutme"_s);
    lstSimdi_ = new QListWidget;
    lstSimdi_->setObjectName(u"lstSimdi"_s);
    lstSimdi_->setSelectionMode(QAbstractItemView::SingleSelection);
    lstSimdi_->setContextMenuPolicy(Qt::CustomContextMenu);
    cmdDegis_ = dugme(u"cmdDegis"_s, u"Seçileni Değiştir"_s);
    cmdDelete_ = dugme(u"cmdDelete"_s, u"Seçileni Listeden Sil"_s);
    cmdClear_ = dugme(u"cmdClear"_s, u"Listeyi Temizle"_s);
    cmdSave_[0] = dugme(u"cmdSave0"_s, u"Listeyi Kaydet"_s);
    cmdSave_[1] = dugme(u"cmdSave1"_s, u"Listeyi Farklı Kaydet"_s);
    auto* kuyrukTuslari = new QVBoxLayout;
    for (QPushButton* d : { cmdDegis_, cmdDelete_, cmdClear_, cmdSave_[0], cmdSave_[1] })
        kuyrukTuslari->addWidget(d);
    kuyrukTuslari->addStretch(1);
    connect(cmdDegis_, &QPushButton::clicked, this, [this] { calar_.cmdDegis_Click(); });
    connect(cmdDelete_, &QPushButton::clicked, this, [this] { calar_.cmdDelete_Click(); });
    connect(cmdClear_, &QPushButton::clicked, this, [this] { calar_.cmdClear_Click(); });
    // The two save buttons share one method and differ by the index: 0 saves, 1 saves under
    // another name.
    connect(cmdSave_[0], &QPushButton::clicked, this, [this] { calar_.cmdSave_Click(0); });
    connect(cmdSave_[1], &QPushButton::clicked, this, [this] { calar_.cmdSave_Click(1); });

    barPlay_ = new QToolBar;
    barPlay_->setObjectName(u"barPlay"_s);
    barPlay_->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    tus(barPlay_, u"play"_s, MuzikCalar::yurutMetni(), u"Parçayı Yürüt"_s);
    tus(barPlay_, u"stop"_s, u"Durdur"_s, u"Parçayı Durdur"_s);
    tus(barPlay_, u"geri"_s, u"Önceki"_s, u"Önceki Parçaya Geç"_s);
    tus(barPlay_, u"ileri"_s, u"Sonraki"_s, u"Sonraki Parçaya Geç"_s);
    tus(barPlay_, u"ses"_s, MuzikCalar::sesMetni());
    sesAcilir_ = new QToolButton;
    sesAcilir_->setObjectName(u"sesAcilir"_s);
    sesAcilir_->setArrowType(Qt::DownArrow);
    sesAcilir_->setAutoRaise(true);
    barPlay_->addWidget(sesAcilir_);
    // The drop-down button added with addWidget() is an action of this toolbar as well, but one
    // without data. The empty-key test keeps such an action from reaching `calar_`; the button has
    // its own connection below.
    connect(barPlay_, &QToolBar::actionTriggered, this, [this](QAction* a) {
        const QString key = a->data().toString();
        if (!key.isEmpty())
            calar_.barPlay_ButtonClick(key);
    });
    connect(sesAcilir_, &QToolButton::clicked, this, [this] { calar_.barPlay_ButtonDropDown(u"ses"_s); });
    barPlayTusu(u"play"_s)->setIcon(style()->standardIcon(QStyle::SP_MediaPlay));
    barPlayTusu(u"stop"_s)->setIcon(style()->standardIcon(QStyle::SP_MediaStop));
    barPlayTusu(u"geri"_s)->setIcon(style()->standardIcon(QStyle::SP_MediaSkipBackward));
    barPlayTusu(u"ileri"_s)->setIcon(style()->standardIcon(QStyle::SP_MediaSkipForward));

    sesAyar_ = new QGroupBox(u"Ses Ayarı"_s);
    sesAyar_->setObjectName(u"sesAyar"_s);
    sesBar_ = new QSlider(Qt::Horizontal);
    sesBar_->setObjectName(u"sesBar"_s);
    sesBar_->setRange(0, 100);
    // A slider has no signal for losing the focus, so the page filters its events.
    sesBar_->installEventFilter(this);
    chksessiz_ = new QCheckBox(u"Sessiz"_s);
    chksessiz_->setObjectName(u"chksessiz"_s);
    auto* lSes = new QHBoxLayout(sesAyar_);
    lSes->addWidget(sesBar_, 1);
    lSes->addWidget(chksessiz_);
    sesAyar_->setVisible(false);
    // The signal also comes for setValue(), so without the test a refresh would be passed on as a
    // move by the user.
    connect(sesBar_, &QSlider::valueChanged, this, [this](int v) {
        if (!yenileniyor_)
            calar_.sesBar_Change(v);
    });
    connect(chksessiz_, &QCheckBox::clicked, this, [this] { calar_.chksessiz_Click(); });

    chkKarisik_ = new QCheckBox(u"Karışık Çal"_s);
    chkKarisik_->setObjectName(u"chkKarisik"_s);
    chkSarki_ = new QCheckBox(u"Şarkıyı Yinele"_s);
    chkSarki_->setObjectName(u"chkSarki"_s);
    chkYinele_ = new QCheckBox(u"Listeyi Yinele"_s);
    chkYinele_->setObjectName(u"chkYinele"_s);
    chkYinele_->setVisible(false);
    // Three states are needed to show grey, but they also make Qt step a clicked box from unticked
    // to grey to ticked. The click handlers below therefore ignore the box's own new state and
    // work from the value in `calar_`: 0 gives 1, while 1 and 2 give 0.
    for (QCheckBox* k : { chkKarisik_, chkSarki_ })
        k->setTristate(true);
    optHata_[0] = new QRadioButton(u"Hatalı dosyaları Yürütme Listesinden kaldır"_s);
    optHata_[1] = new QRadioButton(u"Hatalı Dosyaları Atla"_s);
    optHata_[0]->setObjectName(u"optHata0"_s);
    optHata_[1]->setObjectName(u"optHata1"_s);
    // A click ticks an unticked box and clears a ticked or grey one.
    connect(
        chkKarisik_, &QCheckBox::clicked, this, [this] { calar_.chkKarisik_Click(calar_.chkKarisik() == 0 ? 1 : 0); });
    connect(chkSarki_, &QCheckBox::clicked, this, [this] { calar_.chkSarki_Click(calar_.chkSarki() == 0 ? 1 : 0); });
    connect(chkYinele_, &QCheckBox::clicked, this, [this](bool v) { calar_.chkYinele_Click(v); });
    // `i` is captured by value, because the loop variable is gone by the time a click comes.
    for (int i = 0; i < 2; ++i)
        connect(optHata_[i], &QRadioButton::clicked, this, [this, i] { calar_.optHata_Click(i); });

    // The player options beside the frame "Hata Denetimi" with the faulty-file options, one
    // above the other, so the queue's frame stays narrow enough for the smallest screen.
    auto* secimler = new QVBoxLayout;
    for (QWidget* w : std::initializer_list<QWidget*> { chkKarisik_, chkSarki_, chkYinele_ })
        secimler->addWidget(w);
    secimler->addStretch(1);
    auto* hataDenetimi = new QGroupBox(u"Hata Denetimi"_s);
    hataDenetimi->setObjectName(u"frameHata"_s);
    auto* lHata = new QVBoxLayout(hataDenetimi);
    lHata->addWidget(optHata_[0]);
    lHata->addWidget(optHata_[1]);
    auto* secenekler = new QHBoxLayout;
    secenekler->addLayout(secimler);
    secenekler->addWidget(hataDenetimi);
    secenekler->addStretch(1);

    auto* lYurutme = new QGridLayout(frameYurutme_);
    lYurutme->addWidget(lstSimdi_, 0, 0);
    lYurutme->addLayout(kuyrukTuslari, 0, 1);
    lYurutme->addWidget(barPlay_, 1, 0, 1, 2);
    lYurutme->addWidget(sesAyar_, 2, 0, 1, 2);
    lYurutme->addLayout(secenekler, 3, 0, 1, 2);
    lYurutme->setRowStretch(0, 1);

    // Covers a change of row by mouse or keyboard. Rows are positions in the queue, so the list
    // must keep the queue's order.
    connect(lstSimdi_, &QListWidget::currentRowChanged, this, [this](int row) {
        if (!yenileniyor_)
            calar_.lstSimdi_Click(row);
    });
    // A click on the track that is already current selects nothing new, yet it is a click on
    // a track all the same: the queue keys are enabled by it.
    connect(lstSimdi_, &QAbstractItemView::clicked, this, [this](const QModelIndex& i) {
        // A click on another row arrives twice, first as a row change on the press and then here
        // on the release, so lstSimdi_Click() has to bear being called again with the same row.
        if (!yenileniyor_ && i.isValid())
            calar_.lstSimdi_Click(i.row());
    });
    connect(lstSimdi_, &QListWidget::itemDoubleClicked, this,
        [this](QListWidgetItem* item) { calar_.lstSimdi_DblClick(lstSimdi_->row(item)); });

    // The menu's actions pass no row: the right press has already made the track under the pointer
    // current.
    menuList_ = new QMenu(u"listMenu"_s, this);
    menuList_->setObjectName(u"menuList"_s);
    connect(menuList_->addAction(u"Yürüt"_s), &QAction::triggered, this, [this] { calar_.mnyYurut_Click(); });
    connect(menuList_->addAction(u"Düzenle"_s), &QAction::triggered, this, [this] { calar_.mnuEdit_Click(); });
    connect(
        menuList_->addAction(u"Listeden Kaldır"_s), &QAction::triggered, this, [this] { calar_.mnuKaldir_Click(); });
    connect(menuList_->addAction(u"Dosya Konumunu Aç"_s), &QAction::triggered, this, [this] { calar_.mnuYer_Click(); });
    // The point comes in the coordinates of the list's viewport, not of the list with its frame,
    // so it is mapped from there. popup() returns at once and does not hold up the event loop.
    connect(lstSimdi_, &QWidget::customContextMenuRequested, this,
        [this](const QPoint& p) { menuList_->popup(lstSimdi_->viewport()->mapToGlobal(p)); });

    // ---- the add-a-file box
    auto* cerceveEkle = new QGroupBox(u"Müzik Dosyası Ekle"_s);
    lblPath_ = new QLineEdit;
    lblPath_->setObjectName(u"lblPath"_s);
    lblPath_->setReadOnly(true);
    txtAciklama_ = new QLineEdit;
    txtAciklama_->setObjectName(u"txtAciklama"_s);
    cmdGozat_ = dugme(u"cmdGozat"_s, u"Gözat..."_s);
    btnCokluSecim_ = dugme(u"btnCokluSecim"_s, u"Gözat...(Çoklu Seçim)"_s);
    btnEkle_ = dugme(u"btnEkle"_s, u"Listeye Ekle"_s);
    cmdCal_[0] = dugme(u"cmdCal0"_s, u"Çal"_s);
    cmdCal_[1] = dugme(u"cmdCal1"_s, u"Durdur"_s);
    chkOtoEkle_ = new QCheckBox(u"Seçileni listeye otomatik ekle"_s);
    chkOtoEkle_->setObjectName(u"chkOtoEkle"_s);
    auto* lEkle = new QGridLayout(cerceveEkle);
    lEkle->addWidget(new QLabel(u"Müzik Dosyası"_s), 0, 0);
    lEkle->addWidget(lblPath_, 0, 1, 1, 3);
    lEkle->addWidget(cmdGozat_, 0, 4);
    lEkle->addWidget(new QLabel(u"Açıklama"_s), 1, 0);
    lEkle->addWidget(txtAciklama_, 1, 1, 1, 3);
    lEkle->addWidget(btnCokluSecim_, 1, 4);
    lEkle->addWidget(chkOtoEkle_, 2, 1);
    lEkle->addWidget(cmdCal_[0], 2, 2);
    lEkle->addWidget(cmdCal_[1], 2, 3);
    lEkle->addWidget(btnEkle_, 2, 4);
    connect(cmdGozat_, &QPushButton::clicked, this, [this] { calar_.cmdGozat_Click(); });
    connect(btnCokluSecim_, &QPushButton::clicked, this, [this] { calar_.btnCokluSecim_Click(); });
    connect(btnEkle_, &QPushButton::clicked, this, [this] { calar_.btnEkle_Click(); });
    connect(cmdCal_[0], &QPushButton::clicked, this, [this] { calar_.cmdCal_Click(0); });
    connect(cmdCal_[1], &QPushButton::clicked, this, [this] { calar_.cmdCal_Click(1); });
    // textEdited comes only for the user's typing, not for setText(), so this handler needs no
    // test of `yenileniyor_`.
    connect(txtAciklama_, &QLineEdit::textEdited, this, [this](const QString& t) { calar_.txtAciklama_Change(t); });
    connect(chkOtoEkle_, &QCheckBox::clicked, this, [this](bool v) { calar_.chkOtoEkle_Click(v); });

    // The playlists beside the queue, the add-a-file box under both across the page.
    sol_ = cerceveListeler;
    sag_ = frameYurutme_;
    ana_ = new QBoxLayout(QBoxLayout::LeftToRight);
    ana_->addWidget(cerceveListeler);
    ana_->addWidget(frameYurutme_, 1);
    auto* sayfa = new QVBoxLayout(this);
    sayfa->addLayout(ana_, 1);
    sayfa->addWidget(cerceveEkle);
}

// Within a scroll area the viewport is measured, not the page: the page does not shrink below its
// layout's minimum, so its own width would hide the lack of room.
void MuzikSayfasi::sutunlariDuzenle()
{
    // Side by side where the room allows both columns, else the playlists above the queue:
    // no key is ever cut at the right edge.
    const int yer = alan_ ? alan_->viewport()->width() : width();
    const QMargins k = layout()->contentsMargins();
    // The scroll bar counts even while hidden, so columns placed side by side still fit once it
    // appears. With columns of 200 and 500, a spacing of 6, margins of 9 and 9 and a bar of 15,
    // 739 are needed: a viewport of 739 keeps them side by side, 738 stacks them.
    const int gereken = sol_->minimumSizeHint().width() + sag_->minimumSizeHint().width() + ana_->spacing() + k.left()
        + k.right() + (alan_ ? alan_->verticalScrollBar()->sizeHint().width() : 0);
    const auto yon = yer < gereken ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight;
    if (ana_->direction() != yon)
        ana_->setDirection(yon);
}

void MuzikSayfasi::showEvent(QShowEvent* olay)
{
    // The scroll area is looked for when the page is shown, since the page may be put into one
    // after its construction. Once found it is kept, so the filter is installed a single time;
    // while there is none, each show looks again.
    if (!alan_) {
        for (QWidget* w = parentWidget(); w && !alan_; w = w->parentWidget())
            alan_ = qobject_cast<QScrollArea*>(w);
        if (alan_)
            alan_->viewport()->installEventFilter(this);
    }
    sutunlariDuzenle();
    QWidget::showEvent(olay);
}

void MuzikSayfasi::resizeEvent(QResizeEvent* olay)
{
    // With a scroll area, eventFilter() does this on the viewport's resize instead.
    if (!alan_)
        sutunlariDuzenle();
    QWidget::resizeEvent(olay);
}

// Rebuilds the rows from the queue. Clearing the list loses the current row, which yenile() then
// sets again from `calar_`.
void MuzikSayfasi::kuyruguYenile()
{
    yenileniyor_ = true;
    {
        // Blocks only the list's own signals; its model is a separate object, so the view still
        // follows the new rows.
        const QSignalBlocker engel(lstSimdi_);
        lstSimdi_->clear();
        for (const Parca& p : calar_.kuyruk().parcalar()) {
            auto* item = new QListWidgetItem(p.adi, lstSimdi_);
            item->setData(Qt::UserRole, p.id);
        }
    }
    // The flag is a plain bool, not a counter: yenile() sets it and clears it itself, so it is
    // called after this block has ended.
    yenileniyor_ = false;
    yenile();
}

// Works as kuyruguYenile() does, for the playlists; their order matters as well, because
// lstPlay_Click() is given a row number.
void MuzikSayfasi::listeleriYenile()
{
    yenileniyor_ = true;
    {
        const QSignalBlocker engel(lstPlay_);
        lstPlay_->clear();
        for (const auto& [ad, id] : calar_.calmaListeleri()) {
            auto* item = new QListWidgetItem(ad, lstPlay_);
            item->setData(Qt::UserRole, id);
        }
    }
    yenileniyor_ = false;
    yenile();
}

// Writes the state of `calar_` into the widgets, except for the rows of the two lists, which must
// be up to date before it runs: a selected row is looked up among them.
void MuzikSayfasi::yenile()
{
    yenileniyor_ = true;
    {
        const QSignalBlocker e1(lstSimdi_);
        const QSignalBlocker e2(lstPlay_);
        const QSignalBlocker e3(sesBar_);
        lstSimdi_->setCurrentRow(calar_.kuyruk().secili());
        // The current row and the highlight are separate in a Qt view, so with nothing selected
        // (-1) the highlight is cleared by a call of its own.
        if (calar_.kuyruk().secili() < 0)
            lstSimdi_->clearSelection();
        lstPlay_->setCurrentRow(calar_.lstPlaySecili());
        if (calar_.lstPlaySecili() < 0)
            lstPlay_->clearSelection();
        sesBar_->setValue(calar_.sesBar());
    }
    lblAktif_->setText(calar_.lblAktif());
    frameYurutme_->setTitle(calar_.frameYurutmeBasligi());
    // The keys have to match those given to tus() in arayuzKur().
    for (const char16_t* k : { u"yukle", u"lstRename", u"sil" })
        tbarZilLstTusu(QString::fromUtf16(k))->setEnabled(calar_.listeTuslariEtkin());

    QAction* play = barPlayTusu(u"play"_s);
    play->setText(calar_.yurutBasligi());
    play->setIcon(style()->standardIcon(calar_.yurutResmi() == 1 ? QStyle::SP_MediaPlay : QStyle::SP_MediaPause));
    for (const char16_t* k : { u"play", u"stop", u"geri", u"ileri" })
        barPlayTusu(QString::fromUtf16(k))->setEnabled(calar_.tusEtkin(QString::fromUtf16(k)));
    QAction* ses = barPlayTusu(u"ses"_s);
    ses->setText(calar_.sesBasligi());
    ses->setIcon(style()->standardIcon(calar_.sesResmi() == 5 ? QStyle::SP_MediaVolume : QStyle::SP_MediaVolumeMuted));
    sesAyar_->setVisible(calar_.sesAyarGorunur());

    // `cmdClear_` is not among these, so the queue can be cleared without a selected track
    // enabling the key.
    for (QPushButton* d : { cmdSave_[0], cmdSave_[1], cmdDegis_, cmdDelete_ })
        d->setEnabled(calar_.kuyrukTuslariEtkin());

    {
        const QSignalBlocker e1(chkKarisik_);
        const QSignalBlocker e2(chkSarki_);
        const QSignalBlocker e3(chkYinele_);
        const QSignalBlocker e4(optHata_[0]);
        const QSignalBlocker e5(optHata_[1]);
        const QSignalBlocker e6(chkOtoEkle_);
        chkKarisik_->setCheckState(durum(calar_.chkKarisik()));
        chkSarki_->setCheckState(durum(calar_.chkSarki()));
        chkYinele_->setChecked(calar_.chkYinele());
        // The two radio buttons exclude each other, and Qt ignores unticking the one that is
        // ticked. Going from "remove" to "skip", the first call does nothing and the second ticks
        // `optHata_[1]`, which unticks the other; setting both gives the right result either way.
        optHata_[0]->setChecked(calar_.hataKaldir());
        optHata_[1]->setChecked(!calar_.hataKaldir());
        chkOtoEkle_->setChecked(calar_.chkOtoEkle());
    }

    if (lblPath_->text() != calar_.lblPath())
        lblPath_->setText(calar_.lblPath());
    // setText() moves the cursor to the end. Writing only a differing text lets the user type in
    // the middle of the description while refreshes run.
    if (txtAciklama_->text() != calar_.txtAciklama())
        txtAciklama_->setText(calar_.txtAciklama());
    btnEkle_->setText(calar_.btnEkleBasligi());
    btnEkle_->setEnabled(calar_.btnEkleEtkin());
    cmdCal_[0]->setText(calar_.cmdCalBasligi());
    cmdCal_[0]->setEnabled(calar_.cmdCalEtkin());
    cmdCal_[1]->setEnabled(calar_.cmdCalEtkin());
    yenileniyor_ = false;
}

// Sees the events of the slider and the viewport before they do. The viewport already has its new
// width when its resize event arrives, so it can be measured here.
bool MuzikSayfasi::eventFilter(QObject* nesne, QEvent* olay)
{
    if (nesne == sesBar_ && olay->type() == QEvent::FocusOut)
        calar_.sesBar_LostFocus();
    if (alan_ && nesne == alan_->viewport() && olay->type() == QEvent::Resize)
        sutunlariDuzenle();
    // The events are only watched: returning true would keep the focus change from the slider and
    // the resize from the scroll area.
    return QWidget::eventFilter(nesne, olay);
}

} // namespace dorvale
