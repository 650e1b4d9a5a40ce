/*
 * Builds the dialog that edits reading hours and moves each change between its widgets and the
 * entry list liste_. Add, replace, remove and clear change liste_ first and then refill lstZaman
 * from it through listeyiGoster; a tick or row change made by the user goes the other way, through
 * the signals connected in arayuzKur. Two flags mute those signals while code itself changes the
 * lists. The constructor builds the widgets before it loads, and the load result decides whether
 * kaydet may write.
 */
#include "frmokuma.hpp"

#include "baglam.hpp"
#include "clock.hpp"
#include "database.hpp"
#include "kayit.hpp"
#include "prompts.hpp"
#include "saatkutusu.hpp"
#include "saatlistesi.hpp"
#include "saatmetni.hpp"
#include "tusbekcisi.hpp"

#include <QAction>
#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QToolBar>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace dorvale {

// arayuzKur has to run before the time, the load and the button state, since it creates txtTime,
// lstZaman and the "kaydet" action they use.
FrmOkuma::FrmOkuma(Baglam& baglam, Prompts& prompts, const Clock& saat, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint)
    , b_(baglam)
    , prompts_(prompts)
{
    setObjectName(u"frmOkuma"_s);
    setWindowTitle(u"Okuma Saati Ayarla"_s);
    // A key held when the editor opens (the O of Ctrl+O) acts on nothing in it.
    TusBekcisi::koru(this);
    arayuzKur();
    txtTime->setText(saat.now().time().toString(u"HH:mm"_s));
    yuklendi_ = listLoad();
    dugme(u"kaydet"_s)->setEnabled(yuklendi_);
}

FrmOkuma::~FrmOkuma()
{
    // The base destructors still take down child widgets after this class's part is gone, and a
    // focus change in that phase would call odakDegisti on a dead object. Cutting the
    // application's signal here, first of all, prevents it.
    disconnect(qApp, nullptr, this, nullptr);
}

void FrmOkuma::arayuzKur()
{
    auto* kok = new QVBoxLayout(this);
    kok->setSizeConstraint(QLayout::SetFixedSize);
    kok->addWidget(new QLabel(u"Okuma Saati Ayarlayacağınız Gün veya Günler"_s, this));

    auto* orta = new QHBoxLayout;
    kok->addLayout(orta);

    auto* sol = new QGridLayout;
    sol->addWidget(new QLabel(u"Saat"_s, this), 0, 0);
    // A time box as every other: a time typed after Ctrl+A or a click is taken.
    txtTime = SaatKutusu::yeni(this);
    txtTime->setObjectName(u"txtTime"_s);
    sol->addWidget(txtTime, 0, 1);
    sol->addWidget(new QLabel(u"Günleri Listeden İşaretleyiniz"_s, this), 1, 0, 1, 2);
    lstGunler = new QListWidget(this);
    lstGunler->setObjectName(u"lstGunler"_s);
    // Row i stands for day i + 1, so rows 0 to 6 are days 1 to 7 and row 7 is "Tümünü Seç".
    // gunIsaretlendi and isaretliGunler rely on this order.
    for (int g = 1; g <= 7; ++g)
        lstGunler->addItem(OkumaSaatleri::gunAdi(g));
    lstGunler->addItem(u"Tümünü Seç"_s);
    for (int i = 0; i < lstGunler->count(); ++i) {
        QListWidgetItem* it = lstGunler->item(i);
        it->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        // The itemChanged handler is connected further down, so these first states do not run
        // gunIsaretlendi.
        it->setCheckState(Qt::Unchecked);
    }
    lstGunler->setFixedSize(150, 8 * 20 + 6);
    sol->addWidget(lstGunler, 2, 0, 1, 2);
    sol->setRowStretch(3, 1);
    orta->addLayout(sol);

    barIslem = new QToolBar(this);
    barIslem->setObjectName(u"barIslem"_s);
    barIslem->setOrientation(Qt::Vertical);
    barIslem->setToolButtonStyle(Qt::ToolButtonTextOnly);
    // The key doubles as the action's object name, by which dugme finds it, and as the argument of
    // barIslem_ButtonClick: F5 triggers "ekle", which ends in secilenGunlereEkle(false).
    const struct {
        QString metin, anahtar;
        QKeySequence tus;
    } islemler[] = {
        { u"Ekle [F5]      "_s, u"ekle"_s, QKeySequence(Qt::Key_F5) },
        { u"Çıkar [F6]     "_s, u"cikar"_s, QKeySequence(Qt::Key_F6) },
        { u"Değiştir [F7]  "_s, u"degis"_s, QKeySequence(Qt::Key_F7) },
        { u"Listeyi Temizle[F12]"_s, u"temizle"_s, QKeySequence(Qt::Key_F12) },
    };
    for (const auto& i : islemler) {
        QAction* a = barIslem->addAction(i.metin);
        a->setObjectName(i.anahtar);
        a->setShortcut(i.tus);
        // The lambda outlives the local table, so it takes its own copy of the key.
        const QString anahtar = i.anahtar;
        connect(a, &QAction::triggered, this, [this, anahtar] { barIslem_ButtonClick(anahtar); });
    }
    dugme(u"ekle"_s)->setToolTip(u"Yaptığınız Ayarlamaları Kaydedin"_s);
    orta->addWidget(barIslem);

    auto* sag = new QVBoxLayout;
    sag->addWidget(new QLabel(u"Varolanve Eklenecek Okuma Saatleri"_s, this));
    lstZaman = new QListWidget(this);
    lstZaman->setObjectName(u"lstZaman"_s);
    lstZaman->setFixedSize(220, 8 * 20 + 6);
    sag->addWidget(lstZaman);
    auto* not_ = new QLabel(u"Kapalı tutmak istediğiniz saatlerin işaterlerini kaldırınız"_s, this);
    not_->setWordWrap(true);
    not_->setFixedWidth(220);
    sag->addWidget(not_);
    orta->addLayout(sag);

    toolAyarKaydet = new QToolBar(this);
    toolAyarKaydet->setObjectName(u"toolAyarKaydet"_s);
    toolAyarKaydet->setToolButtonStyle(Qt::ToolButtonTextOnly);
    QAction* kaydetDugmesi = toolAyarKaydet->addAction(u"Ayarları Kaydet[F2]"_s);
    kaydetDugmesi->setObjectName(u"kaydet"_s);
    kaydetDugmesi->setToolTip(u"Yaptığınız Ayarlamaları Kaydedin"_s);
    kaydetDugmesi->setShortcut(QKeySequence(Qt::Key_F2));
    connect(kaydetDugmesi, &QAction::triggered, this, [this] { toolAyarKaydet_ButtonClick(u"kaydet"_s); });
    // No shortcut is needed here, because QDialog answers Escape with reject(), as this action
    // does.
    QAction* kapat = toolAyarKaydet->addAction(u"Kapat[ESC]"_s);
    kapat->setObjectName(u"kapat"_s);
    connect(kapat, &QAction::triggered, this, [this] { toolAyarKaydet_ButtonClick(u"kapat"_s); });
    kok->addWidget(toolAyarKaydet, 0, Qt::AlignRight);

    // The hour list floats under the picker while the picker has the focus.
    lstSaat = saatListesiOlustur(this);

    // Giving the focus back to the picker keeps the hour list on show, since odakDegisti hides it
    // for other widgets.
    connect(lstSaat, &QListWidget::itemClicked, this, [this](QListWidgetItem* it) {
        txtTime->setText(it->text());
        txtTime->setFocus();
    });
    // The signal covers the whole application, so the handler also runs for widgets of other
    // windows, and with null when no widget has the focus.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* yeni) { odakDegisti(yeni); });
    connect(lstGunler, &QListWidget::itemChanged, this,
        [this](QListWidgetItem* it) { gunIsaretlendi(lstGunler->row(it)); });
    connect(lstZaman, &QListWidget::itemChanged, this, [this](QListWidgetItem* it) {
        if (!gosteriliyor_)
            liste_.setAcik(lstZaman->row(it), it->checkState() == Qt::Checked);
    });
    // Clearing the list moves its current row to -1. Without the flag that -1 would go into liste_
    // before listeyiGoster reads the row to restore.
    connect(lstZaman, &QListWidget::currentRowChanged, this, [this](int satir) {
        if (!gosteriliyor_)
            liste_.setGecerli(satir);
    });
}

// Searches both toolbars by object name, so a key must be unique in the dialog; an unknown one
// gives null.
QAction* FrmOkuma::dugme(const QString& anahtar) const
{
    return findChild<QAction*>(anahtar);
}

void FrmOkuma::odakDegisti(QWidget* yeni)
{
    const bool secici = yeni && (yeni == txtTime || txtTime->isAncestorOf(yeni));
    if (secici) {
        // The point under the box's lower left corner is turned into dialog coordinates, and
        // raise() puts the list above the widgets it overlaps there.
        lstSaat->move(txtTime->mapTo(this, QPoint(0, txtTime->height())));
        lstSaat->raise();
    }
    lstSaat->setVisible(secici);
}

// Ticking row 7 ticks the seven days, and unticking a day takes the tick off row 7. Unticking row
// 7 leaves the days as they are, and ticking the seven days one by one does not tick row 7. The
// flag stops the nested calls that setCheckState causes through itemChanged.
void FrmOkuma::gunIsaretlendi(int oge)
{
    if (gunlerIsleniyor_)
        return;
    gunlerIsleniyor_ = true;
    const bool isaretli = lstGunler->item(oge)->checkState() == Qt::Checked;
    if (oge == 7 && isaretli) {
        for (int i = 0; i < 7; ++i)
            lstGunler->item(i)->setCheckState(Qt::Checked);
    } else if (oge >= 0 && oge < 7 && !isaretli) {
        lstGunler->item(7)->setCheckState(Qt::Unchecked);
    }
    gunlerIsleniyor_ = false;
}

std::array<bool, 7> FrmOkuma::isaretliGunler() const
{
    std::array<bool, 7> g {};
    for (int i = 0; i < 7; ++i)
        g[static_cast<size_t>(i)] = lstGunler->item(i)->checkState() == Qt::Checked;
    return g;
}

// Rebuilds the rows in the order of girisler(), so that a row number is also the entry's index in
// setAcik and setGecerli. The flag must cover the whole refill, setCurrentRow included.
void FrmOkuma::listeyiGoster()
{
    gosteriliyor_ = true;
    lstZaman->clear();
    for (const OkumaSaatleri::Giris& g : liste_.girisler()) {
        auto* it = new QListWidgetItem(g.metin, lstZaman);
        it->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        it->setCheckState(g.acik ? Qt::Checked : Qt::Unchecked);
    }
    lstZaman->setCurrentRow(liste_.gecerli());
    gosteriliyor_ = false;
}

bool FrmOkuma::listLoad()
{
    try {
        liste_.yukle();
    } catch (const DbError& e) {
        prompts_.message(u"Okuma saatleri okunamadı."_s + satirSonu() + QString::fromStdString(e.what()),
            Prompts::Icon::Critical, Prompts::Buttons::Ok, u"Hata"_s);
        listeyiGoster();
        return false;
    }
    listeyiGoster();
    return true;
}

void FrmOkuma::secilenGunlereEkle(bool degistir)
{
    // displayText keeps the blanks of an input mask, which text() drops: a half-typed "1_:30"
    // would come out of text() as "1:30" and pass for a time.
    const QString saat = txtTime->displayText();
    if (!SaatMetni::dakika(saat)) {
        // Half a time is never added as another one.
        prompts_.message(
            u"Lütfen Geçerli Bir Saat Giriniz"_s, Prompts::Icon::Exclamation, Prompts::Buttons::Ok, u"Hata"_s);
        txtTime->setFocus();
        return;
    }
    liste_.secilenGunlereEkle(isaretliGunler(), saat, degistir);
    listeyiGoster();
}

void FrmOkuma::listedenCikar()
{
    liste_.listedenCikar();
    listeyiGoster();
}

void FrmOkuma::temizle()
{
    const auto cevap = prompts_.message(u"Listedeki Tüm Bilgiler silinecektir. Devam etmek İstiyor musunuz?"_s,
        Prompts::Icon::Question, Prompts::Buttons::YesNo, u"Vantoro Dorvale"_s);
    if (cevap != Prompts::Yes)
        return;
    liste_.temizle();
    listeyiGoster();
}

// Checks the load result itself as well, because a direct call does not pass through the disabled
// action. The refresh mark is set after the write has succeeded, so a failed save asks for no
// refresh.
bool FrmOkuma::kaydet()
{
    if (!yuklendi_)
        return false;
    try {
        liste_.kaydet(b_.dersListeId);
    } catch (const DbError& e) {
        prompts_.message(u"Okuma saatleri kaydedilemedi. Kayıtlı okuma saatleri değiştirilmedi."_s + satirSonu()
                + QString::fromStdString(e.what()),
            Prompts::Icon::Critical, Prompts::Buttons::Ok, u"Hata"_s);
        return false;
    }
    b_.yenilenecek = true;
    return true;
}

void FrmOkuma::barIslem_ButtonClick(const QString& key)
{
    if (key == u"ekle"_s)
        secilenGunlereEkle(false);
    else if (key == u"cikar"_s)
        listedenCikar();
    else if (key == u"degis"_s)
        secilenGunlereEkle(true);
    else if (key == u"temizle"_s)
        temizle();
}

void FrmOkuma::toolAyarKaydet_ButtonClick(const QString& key)
{
    if (key == u"kaydet"_s)
        kaydet();
    else if (key == u"kapat"_s)
        reject();
}

} // namespace dorvale
