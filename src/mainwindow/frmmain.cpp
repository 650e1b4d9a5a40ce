#include "frmmain.hpp"

#include "baglam.hpp"
#include "clock.hpp"
#include "database.hpp"
#include "frmnews.hpp"
#include "frmsplash.hpp"
#include "guncelleme.hpp"
#include "hakkinda.hpp"
#include "kayit.hpp"
#include "mediaplayer.hpp"
#include "programfolder.hpp"
#include "prompts.hpp"
#include "registry.hpp"
#include "servisler.hpp"
#include "simgeler.hpp"
#include "surum.hpp"
#include "systemvolume.hpp"
#include "tamyukleme.hpp"
#include "tekerlekkorumasi.hpp"
#include "tusbekcisi.hpp"
#include "yardim.hpp"
#include "yardimci.hpp"

#if __has_include("ayarsayfasi.hpp")
#include "ayarsayfasi.hpp"
#define DORVALE_AYAR_SAYFASI 1
#endif

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QMessageBox>
#include <QProgressBar>
#include <QScopeGuard>
#include <QScreen>
#include <QScrollArea>
#include <QSessionManager>
#include <QSqlDatabase>
#include <QSystemTrayIcon>
#include <QTabWidget>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace dorvale {

namespace {

QString taban()
{
    return QString::fromUtf16(kayitAnahtari);
}

// Index of the left toolbar's first five buttons (the page buttons count from 2).
int dugmeIndeksi(const QString& key)
{
    static const QStringList ilkBes = { u"tabIlk"_s, u"tab1"_s, u"tab2"_s, u"tab3"_s, u"tab4"_s };
    const int i = ilkBes.indexOf(key);
    return i < 0 ? 0 : i + 1;
}

const QStringList kZilCesitleri = {
    u"Öğrenci Derse Giriş Zili"_s,
    u"Öğrenci Ders Çıkış Zili"_s,
    u"Öğretmen Derse Giriş Zili"_s,
    u"Okuma Saati Zili"_s,
    u"Saygı Duruşu ve İstiklal Marşı"_s,
    u"Onuncu Yıl Marşı"_s,
    u"İstiklal Marşı(Sözlü)"_s,
    u"İstiklal Marşı(Sözsüz)"_s,
    u"Siren"_s,
};

} // namespace

FrmMain::FrmMain(AnaPencereServisleri s, AnaPencereSayfalari sayfalar, AnaPencereAyarlari ayarlar, QWidget* parent)
    : QMainWindow(parent)
    , s_(s)
    , a_(std::move(ayarlar))
{
    setObjectName(u"frmMain"_s);
    tepsiVar_ = a_.tepsiVar.value_or(QSystemTrayIcon::isSystemTrayAvailable());
    if (!a_.cikis)
        a_.cikis = [](int kod) { QCoreApplication::exit(kod); };

    pencereKur(sayfalar);

    yukleme_ = std::make_unique<TamYukleme>(s_.baglam, s_.prompts, s_.cizelge, s_.muzik,
        TamYukleme::Baglantilar { [this] { ayarYukle(); }, [this](const QString& baslik) { setWindowTitle(baslik); },
            [this](bool goster) { cerLoad_->setVisible(goster); },
            [this](int deger, int azami, const QString& metin) {
                barLoad_->setMaximum(qMax(1, azami));
                barLoad_->setValue(qMin(deger, qMax(1, azami)));
                barLoad_->setFormat(metin);
            } });

    guncelleme_ = new GuncellemeKontrolu(
        s_.baglam, s_.prompts, s_.shell, a_.guncellemeZamanAsimiMs, [this] { cikisYap(0); }, this);

    // A settings value that did not reach its file is said once: a read-only settings file
    // would otherwise lose the options silently at the next start. Shown after the handler
    // that wrote it (that may be the bell tick).
    Registry::setYazmaHatasiBildirimi([this](const QString& dosya) {
        if (kayitHatasiGosterildi_)
            return;
        kayitHatasiGosterildi_ = true;
        // A damaged file or a link that may not be written through: why, not a permission.
        const QString neden = Registry(dosya).okumaSorunu();
        QTimer::singleShot(0, this, [this, dosya, neden] {
            if (!neden.isEmpty()) {
                s_.prompts.message(neden, Prompts::Icon::Critical, Prompts::Buttons::Ok, u"Hata"_s);
                return;
            }
            s_.prompts.message(u"Ayarlar dosyasına yazılamadı: "_s + QDir::toNativeSeparators(dosya) + satirSonu()
                    + u"Bu dosyada tutulan seçenekler kaydedilemiyor; program yeniden başladığında eski değerleriyle açılır."_s
                    + satirSonu() + u"Bu kullanıcıya dosya ve bulunduğu klasör için yazma izni veriniz."_s,
                Prompts::Icon::Critical, Prompts::Buttons::Ok, u"Hata"_s);
        });
    });

    qApp->installEventFilter(this);
    // The wheel scrolls the pages; it changes a slider, spin box or combo box only when the
    // user gave it the focus.
    new TekerlekKorumasi(this);
    connect(qApp, &QGuiApplication::commitDataRequest, this, [this](QSessionManager&) { oturumKapaniyor(); });
    connect(qApp, &QCoreApplication::aboutToQuit, this, [this] {
        // A quit that the program did not decide itself comes from the session; when the
        // session has just asked for the data, it is saved already.
        if (!cikiyor_ && !oturumBitiyor_)
            oturumKapaniyor();
    });
}

FrmMain::~FrmMain()
{
    Registry::setYazmaHatasiBildirimi({});
    qApp->removeEventFilter(this);
    if (tepsi_)
        tepsi_->hide();
}

// ---------------------------------------------------------------- window set-up

QWidget* FrmMain::yerTutucu(const QString& baslik, const QStringList& cerceveler)
{
    auto* sayfa = new QWidget;
    auto* duzen = new QVBoxLayout(sayfa);
    auto* ust = new QHBoxLayout;
    for (const QString& c : cerceveler) {
        auto* kutu = new QGroupBox(c, sayfa);
        auto* l = new QVBoxLayout(kutu);
        auto* bos = new QLabel(u"—"_s, kutu);
        bos->setAlignment(Qt::AlignCenter);
        bos->setEnabled(false);
        l->addWidget(bos);
        ust->addWidget(kutu);
    }
    duzen->addLayout(ust, 1);
    sayfa->setObjectName(baslik);
    return sayfa;
}

// A page in a scroll area: a page wider or taller than a small screen scrolls instead of
// pushing the window off the screen.
QWidget* FrmMain::kaydirmali(QWidget* sayfa)
{
    auto* alan = new QScrollArea;
    alan->setWidgetResizable(true);
    alan->setFrameShape(QFrame::NoFrame);
    alan->setWidget(sayfa);
    return alan;
}

void FrmMain::pencereKur(const AnaPencereSayfalari& sayfalar)
{
    setWindowTitle(u"Vantoro"_s);
    setWindowIcon(programSimgesi());
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint
        | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);

    auto* merkez = new QWidget(this);
    auto* duzen = new QVBoxLayout(merkez);
    duzen->setContentsMargins(4, 4, 4, 4);

    // The digital clock at the top right: it runs on its own one-second timer.
    auto* ustSatir = new QHBoxLayout;
    if (sayfalar.saatler)
        ustSatir->addWidget(sayfalar.saatler, 0, Qt::AlignLeft | Qt::AlignVCenter);
    ustSatir->addStretch(1);
    if (sayfalar.dijitalSaat) {
        sayfalar.dijitalSaat->setParent(merkez);
        sayfalar.dijitalSaat->setObjectName(u"UserControl11"_s);
        ustSatir->addWidget(sayfalar.dijitalSaat, 0, Qt::AlignRight | Qt::AlignTop);
    }
    dijitalSaat_ = new QLabel(merkez);
    dijitalSaat_->setObjectName(u"UserControl11"_s);
    QFont sf = dijitalSaat_->font();
    sf.setPointSize(16);
    sf.setBold(true);
    sf.setFamily(u"Monospace"_s);
    dijitalSaat_->setFont(sf);
    dijitalSaat_->setStyleSheet(
        u"QLabel { background: black; color: #33ff66; padding: 2px 8px; border-radius: 3px; }"_s);
    ustSatir->addWidget(dijitalSaat_);
    dijitalSaat_->setVisible(!sayfalar.dijitalSaat);
    auto* saatZamanlayici = new QTimer(this);
    auto saatGuncelle = [this] { dijitalSaat_->setText(s_.saat.now().toString(u"HH:mm:ss"_s)); };
    connect(saatZamanlayici, &QTimer::timeout, this, saatGuncelle);
    saatZamanlayici->start(1000);
    saatGuncelle();
    duzen->addLayout(ustSatir);

    // While another copy rings this program folder's bells: which one, over the whole window.
    baskaKopyaNotu_ = new QLabel(merkez);
    baskaKopyaNotu_->setObjectName(u"lblBaskaKopya"_s);
    baskaKopyaNotu_->setWordWrap(true);
    baskaKopyaNotu_->setStyleSheet(
        u"QLabel { color: #c00000; font-weight: bold; border: 1px solid #c00000; padding: 4px; }"_s);
    baskaKopyaNotu_->setVisible(false);
    duzen->addWidget(baskaKopyaNotu_);

    tabMenu_ = new QTabWidget(merkez);
    tabMenu_->setObjectName(u"tabMenu"_s);
    QWidget* ayar = sayfalar.ayar;
#ifdef DORVALE_AYAR_SAYFASI
    if (!ayar) {
        auto* sayfa = new AyarSayfasi(s_.baglam, s_.prompts, s_.zil, s_.cizelge, s_.muzik);
        sayfa->saatKaynagi(s_.saat);
        connect(sayfa, &AyarSayfasi::uyariDugmesiYuklendi, this, &FrmMain::uyariDugmesiYuklendi, Qt::DirectConnection);
        // A save may bring a new institution name for the caption.
        connect(sayfa, &AyarSayfasi::kaydedildi, this, &FrmMain::basligiYenile);
        ayar = sayfa;
        ayarSayfasiBizim_ = true;
    }
#endif
    if (!ayar)
        ayar = yerTutucu(u"ayarYerTutucu"_s, { u"Zil"_s, u" Süreler"_s, u"İstiklal Marşı Saatleri"_s });
    ayarSayfasi_ = ayar;
    tabMenu_->addTab(kaydirmali(ayar), u"Genel Ayarlar[F5]"_s);

    // The timetable page carries the progress frame of the full reload.
    auto* cizelgeSekmesi = new QWidget;
    auto* cd = new QVBoxLayout(cizelgeSekmesi);
    cd->setContentsMargins(0, 0, 0, 0);
    // The timetable page scrolls its grid itself, under its toolbar and warning.
    cd->addWidget(sayfalar.cizelge
            ? sayfalar.cizelge
            : kaydirmali(yerTutucu(u"cizelgeYerTutucu"_s, { u"Ders Başlangıç Saatleri"_s, u"Öğretim Türü"_s })),
        1);
    cerLoad_ = new QWidget(cizelgeSekmesi);
    cerLoad_->setObjectName(u"cerLoad"_s);
    auto* cl = new QHBoxLayout(cerLoad_);
    cl->setContentsMargins(4, 2, 4, 2);
    barLoad_ = new QProgressBar(cerLoad_);
    barLoad_->setObjectName(u"barLoad"_s);
    barLoad_->setTextVisible(true);
    barLoad_->setAlignment(Qt::AlignCenter);
    cl->addWidget(barLoad_);
    cerLoad_->hide();
    cd->addWidget(cerLoad_);
    tabMenu_->addTab(cizelgeSekmesi, u"Zaman Çizelgesi[F6]"_s);

    tabMenu_->addTab(kaydirmali(sayfalar.muzik ? sayfalar.muzik
                                               : yerTutucu(u"muzikYerTutucu"_s,
                                                   { u"Yürütme Listesi"_s, u"Çalma Listeleri"_s, u"Ses Ayarı"_s })),
        u"Zil Listeleri [F9]"_s);
    tabMenu_->addTab(
        kaydirmali(sayfalar.simdiCal ? sayfalar.simdiCal : yerTutucu(u"simdiCalYerTutucu"_s, { u"Şimdi Çal"_s })),
        u"Şimdi Çal [F10]"_s);
    connect(tabMenu_, &QTabWidget::currentChanged, this, [this](int) {
        const int onceki = oncekiSekme_;
        oncekiSekme_ = tabMenu_->currentIndex();
        tabMenu_Click(onceki);
    });
    duzen->addWidget(tabMenu_, 1);
    setCentralWidget(merkez);

    cubukKur();
    tepsiKur();

    // Big enough for the settings page without scrolling where the screen allows it.
    QSize boyut(1240, 800);
    if (const QScreen* ekran = QGuiApplication::primaryScreen()) {
        boyut = boyut.boundedTo(ekran->availableGeometry().size() - QSize(16, 48));
        resize(boyut);
        move(ekran->availableGeometry().center() - rect().center());
    } else {
        resize(boyut);
    }
}

void FrmMain::sayfaKoy(int index, QWidget* sayfa)
{
    if (index < 0 || index >= tabMenu_->count() || !sayfa)
        return;
    const QString baslik = tabMenu_->tabText(index);
    const bool secili = tabMenu_->currentIndex() == index;
    QSignalBlocker engel(tabMenu_);
    if (index == 1) {
        // keep the progress frame under the timetable page
        auto* d = static_cast<QVBoxLayout*>(tabMenu_->widget(1)->layout());
        QLayoutItem* eski = d->takeAt(0);
        if (eski && eski->widget())
            eski->widget()->deleteLater();
        delete eski;
        d->insertWidget(0, sayfa, 1);
        return;
    }
    QWidget* eski = tabMenu_->widget(index);
    tabMenu_->removeTab(index);
    tabMenu_->insertTab(index, kaydirmali(sayfa), baslik);
    if (eski)
        eski->deleteLater();
    if (index == 0)
        ayarSayfasi_ = sayfa;
    if (secili)
        tabMenu_->setCurrentIndex(index);
}

void FrmMain::cubukKur()
{
    bar_ = new QToolBar(u"bar"_s, this);
    bar_->setObjectName(u"bar"_s);
    bar_->setMovable(false);
    bar_->setFloatable(false);
    bar_->setOrientation(Qt::Vertical);
    bar_->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    bar_->setIconSize(QSize(32, 32));
    bar_->setContextMenuPolicy(Qt::PreventContextMenu);
    addToolBar(Qt::LeftToolBarArea, bar_);

    struct Dugme {
        QString key, baslik, ipucu;
    };
    const QList<Dugme> dugmeler = {
        { u"tabIlk"_s, u"İlk Yapılacaklar[F4]"_s, {} },
        { u"tab1"_s, u"Genel Ayarlar[F5]"_s, {} },
        { u"tab2"_s, u"Zaman Çizelgesi[F6]"_s, {} },
        { u"tab3"_s, u"Zil Listeleri[F9]"_s, {} },
        { u"tab4"_s, u"Şimdi Çal[F10]"_s, {} },
        { u"tenefus"_s, u"Tenefüs Çizelgesi[F11]"_s, {} },
        { u"uyari"_s, u"Uyarı Sistemini Kapat[F7]"_s, u"Uyarı Sistemini Devre Dışı Bırakın"_s },
        { u"bilgi"_s, u"&Bilgi"_s, {} },
        { u"yardim"_s, u"Yardım[F1]"_s, {} },
        { u"kapat"_s, u"Kapat [ESC]"_s, u"Programı Kapat"_s },
        { u"Cikis"_s, u"Çıkış [Ctrl+E]"_s, u"Programı Kapatın"_s },
    };
    for (const Dugme& d : dugmeler) {
        auto* a = new QAction(cubukSimgesi(d.key), d.baslik, this);
        a->setObjectName(d.key);
        a->setToolTip(d.ipucu.isEmpty() ? QString(d.baslik).remove(u'&') : d.ipucu);
        if (d.key == u"uyari"_s)
            a->setCheckable(true);
        const QString key = d.key;
        connect(a, &QAction::triggered, this, [this, key] { korumali([this, key] { bar_ButtonClick(key); }); });
        bar_->addAction(a);
        if (d.key == u"tab4"_s) {
            auto* menu = new QMenu(this);
            for (int i = 0; i < kZilCesitleri.size(); ++i)
                connect(menu->addAction(kZilCesitleri.at(i)), &QAction::triggered, this,
                    [this, i] { korumali([this, i] { bar_ButtonMenuClick(i + 1); }); });
            a->setMenu(menu);
            if (auto* b = qobject_cast<QToolButton*>(bar_->widgetForAction(a)))
                b->setPopupMode(QToolButton::MenuButtonPopup);
        }
    }
    // The note under the toolbar while the bell system is off.
    auto* not_ = new QLabel(u"Uyarı Sisteminiz Devre Dışı Açmak için F8 tuşuna basınız"_s);
    not_->setObjectName(u"fraUyarilar"_s);
    not_->setWordWrap(true);
    not_->setFixedWidth(120);
    not_->setAlignment(Qt::AlignCenter);
    not_->setStyleSheet(u"QLabel { color: #c00000; font-weight: bold; border: 1px solid #c00000; padding: 3px; }"_s);
    fraUyarilar_ = bar_->addWidget(not_);
    fraUyarilar_->setVisible(false);
}

void FrmMain::tepsiKur()
{
    mnuMenu_ = new QMenu(this);
    mnuMenu_->setObjectName(u"mnuMenu"_s);
    mnuMenu_->addAction(u"İptal"_s)->setObjectName(u"iptal"_s);
    QMenu* simdi = mnuMenu_->addMenu(u"Şimdi Çal"_s);
    simdi->menuAction()->setObjectName(u"mnuSimdi"_s);
    const QStringList cal = { u"Öğrenci Ders Giriş Zili"_s, u"Öğrenci Ders Çıkış Zili"_s,
        u"Öğretmeni Ders Giriş Zili"_s, u"Okuma Saati Zili"_s };
    for (int i = 0; i < cal.size(); ++i)
        connect(simdi->addAction(cal.at(i)), &QAction::triggered, this,
            [this, i] { korumali([this, i] { mnuCal_Click(i); }); });
    QMenu* play = mnuMenu_->addMenu(u"Müzik Oynatıcı"_s);
    play->menuAction()->setObjectName(u"mnuPlay"_s);
    const QStringList yurut = { u"Yürüt"_s, u"Durdur"_s, u"Önceki"_s, u"Sonraki"_s };
    for (int i = 0; i < yurut.size(); ++i) {
        QAction* a = play->addAction(yurut.at(i));
        a->setObjectName(u"mnuYurut"_s + QString::number(i));
        connect(a, &QAction::triggered, this, [this, i] { korumali([this, i] { mnuYurut_Click(i); }); });
    }
    // The first music item reads as the music toolbar's "play" button does.
    connect(play, &QMenu::aboutToShow, this, [this, play] {
        if (QAction* a = play->findChild<QAction*>(u"mnuYurut0"_s))
            a->setText(s_.muzik.yurutBasligi());
    });
    QAction* ac = mnuMenu_->addAction(u"Programı Aç"_s);
    ac->setObjectName(u"open"_s);
    connect(ac, &QAction::triggered, this, &FrmMain::open_Click);
    QAction* cikis = mnuMenu_->addAction(u"Çıkış"_s);
    cikis->setObjectName(u"mnuExit"_s);
    connect(cikis, &QAction::triggered, this, [this] { korumali([this] { mnuExit_Click(); }); });

    tepsi_ = new QSystemTrayIcon(programSimgesi(), this);
    tepsi_->setToolTip(u"Vantoro Dorvale"_s);
    tepsi_->setContextMenu(mnuMenu_);
    connect(tepsi_, &QSystemTrayIcon::activated, this, &FrmMain::tepsiEtkin);
    tepsiTiklama_ = new QTimer(this);
    tepsiTiklama_->setSingleShot(true);
    tepsiTiklama_->setInterval(QApplication::doubleClickInterval());
    connect(tepsiTiklama_, &QTimer::timeout, this, &FrmMain::traydenAc);
    tepsiCiftTiklar_ = a_.tepsiCiftTiklar;
    if (!tepsiCiftTiklar_) {
        // A tray that speaks StatusNotifierItem has its watcher on the session bus; asked
        // without waiting for the answer.
        QDBusConnection oturum = a_.oturumVeriYolu.isEmpty()
            ? QDBusConnection::sessionBus()
            : QDBusConnection::connectToBus(a_.oturumVeriYolu, u"dorvale-oturum:"_s + a_.oturumVeriYolu);
        if (oturum.isConnected() && oturum.interface()) {
            auto* izleyici = new QDBusPendingCallWatcher(
                oturum.interface()->asyncCall(u"NameHasOwner"_s, u"org.kde.StatusNotifierWatcher"_s), this);
            connect(izleyici, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* w) {
                const QDBusPendingReply<bool> cevap = *w;
                if (!tepsiCiftTiklar_ && cevap.isValid())
                    tepsiCiftTiklar_ = !cevap.value();
                w->deleteLater();
            });
        } else {
            tepsiCiftTiklar_ = true; // no session bus: the tray is an XEmbed one
        }
    }
}

void FrmMain::tepsiEtkin(QSystemTrayIcon::ActivationReason neden)
{
    // The icon's click brings the window up: a double click where the tray reports double
    // clicks, a single one where it reports only those. The right button opens the menu by
    // itself; anything else does nothing.
    if (neden == QSystemTrayIcon::DoubleClick) {
        tepsiCiftTiklar_ = true;
        tepsiTiklama_->stop();
        traydenAc();
    } else if (neden == QSystemTrayIcon::Trigger) {
        if (!tepsiCiftTiklar_)
            tepsiTiklama_->start(); // opens unless a double click follows
        else if (!*tepsiCiftTiklar_)
            traydenAc();
    }
}

QAction* FrmMain::barDugmesi(const QString& key) const
{
    return findChild<QAction*>(key);
}

void FrmMain::baskaKopyaCaliyor(const QString& metin)
{
    baskaKopyaNotu_->setText(metin);
    baskaKopyaNotu_->setVisible(!metin.isEmpty());
    if (metin.isEmpty()) {
        tepsi_->setToolTip(u"Vantoro Dorvale"_s);
        s_.zil.yenidenCal(); // today's bells, their clocks and countdown again
        return;
    }
    tepsi_->setToolTip(u"Vantoro Dorvale (bekliyor)"_s + satirSonu() + metin);
    s_.zil.baskaKopyaCaliyor();
    // No countdown stands still as if this copy would ring the next bell.
    s_.saatler.sonrakiZil(u"Kapalı"_s);
}

QString FrmMain::baskaKopyaNotu() const
{
    return baskaKopyaNotu_->isHidden() ? QString() : baskaKopyaNotu_->text();
}

QString FrmMain::tepsiIpucu() const
{
    return tepsi_->toolTip();
}

bool FrmMain::tepsideMi() const
{
    return tepsi_->isVisible();
}

bool FrmMain::uyariFrameGorunur() const
{
    return fraUyarilar_->isVisible();
}

// ---------------------------------------------------------------- start-up

bool FrmMain::Form_Initialize(QSize ekran, bool ilkKopya, const std::function<void()>& digerineGoster)
{
    const QString ayarlar = ayarAnahtari();
    // Small-screen notice, once per user (before the single-copy rule).
    if ((ekran.width() < 1024 || ekran.height() < 768)
        && regOku(RegKok::CurrentUser, ayarlar, u"ScreenLow"_s).trimmed() != u"True"_s) {
        regYaz(RegKok::CurrentUser, ayarlar, u"ScreenLow"_s, u"True"_s);
        s_.prompts.ownMessage(u"Ekran çözünürlüğünüz çok düşük.("_s + QString::number(ekran.width()) + u"x"_s
                + QString::number(ekran.height()) + u")"_s + satirSonu()
                + u"Programınızı verimli bir şekilde kullanabilmek için"_s + satirSonu()
                + u"ekran çözünürlüğünüz en az 1024x768 pixel olmalıdır"_s,
            u"info"_s, QString(), 2);
    }

    // Single copy: a later start asks the running one to show its window and ends.
    if (!ilkKopya) {
        regYaz(RegKok::CurrentUser, ayarlar, u"Show"_s, u"True"_s);
        if (digerineGoster)
            digerineGoster();
        return false;
    }

    // Auto-start entries that started the launcher now start the program itself.
    const QString run = QString::fromUtf16(runAnahtari);
    const QString klasor = programKlasoru();
    if (regOku(RegKok::LocalMachine, run, u"Vantoro Dorvale"_s) == klasor + u"/start"_s)
        regYaz(RegKok::LocalMachine, run, u"Vantoro Dorvale"_s, klasor + u"/Dorvale"_s);
    if (!regOku(RegKok::LocalMachine, run, u"start"_s).isEmpty()) {
        regSil(RegKok::LocalMachine, run, u"start"_s);
        regYaz(RegKok::LocalMachine, run, u"Vantoro Dorvale"_s, klasor + u"/Dorvale"_s);
    }

    gizli_ = regOku(RegKok::CurrentUser, taban(), u"Hide"_s) == u"Yes"_s;
    // The first start: the first-start defaults have not been stored yet (the marker is
    // written with them, so a start that ended before them is still the first).
    ilkAcilis_ = regDwordOku(RegKok::CurrentUser, ayarlar, u"FirstStart"_s) == 0;
    return true;
}

void FrmMain::Form_Load()
{
    if (yuklemeBasladi_)
        return;
    yuklemeBasladi_ = true;
    // Copies of the settings file left by saves that were cut short would pile up.
    Registry().artiklariTemizle();

    // The database first: without it nothing of the program can work. A file this user
    // can only read still rings its bells; that is said once the window stands.
    const Database::Hazirlik vt = Database::veritabaniniHazirla(s_.saat.now().date());
    if (vt.durum == Database::Hazirlik::Hata) {
        yuklemeHatasi(vt.mesaj, vt.ayrinti);
        return;
    }
    if (vt.durum == Database::Hazirlik::SaltOkunur)
        baslangicNotuEkle(vt.mesaj, vt.ayrinti);
    // An unreadable or damaged settings file: the options start from their initial values.
    // Every write of the settings file replaces it whole, and the file may be large: the
    // values the start reads and stores go through one reading of it and one write, at the
    // end of the start.
    baslangicYazimi_.emplace();
    // Said once, at the start: the writes that it refuses say nothing more.
    if (const QString sorun = Registry().okumaSorunu(); !sorun.isEmpty()) {
        baslangicNotuEkle(sorun);
        kayitHatasiGosterildi_ = true;
    }
    // The end of the run before could not save the settings (the database was held by another
    // program for longer than it waited, or a value on the page was invalid).
    if (const QString ne = regOku(RegKok::CurrentUser, ayarAnahtari(), u"KaydedilmeyenAyarlar"_s); !ne.isEmpty()) {
        baslangicNotuEkle(u"Program en son kapanırken ("_s + ne
            + u") ayarlarınızı kaydedemedi: o sırada kaydedilmemiş olan ayar değişiklikleri kaydedilmedi."_s
            + satirSonu() + u"Ayarlarınızı kontrol edip yeniden kaydediniz."_s);
        regSil(RegKok::CurrentUser, ayarAnahtari(), u"KaydedilmeyenAyarlar"_s);
    }

    if (a_.splash) {
        splash_ = new FrmSplash;
        splash_->show();
    }

    const bool kontrol = regDwordOku(RegKok::CurrentUser, ayarAnahtari(), u"Update"_s) == 1;
    ayarKutusu(u"chkCtrl"_s, kontrol);
    s_.baglam.ayar.chkCtrl = kontrol;

    if (kontrol) {
        // The server address is a setting; at this point the settings are not loaded yet.
        if (s_.baglam.ayar.guncellemeAdresi.isEmpty()) {
            try {
                Recordset r;
                adoBagla(r, u"select guncellemeAdresi from ayarlar"_s);
                if (!r.isEmpty())
                    s_.baglam.ayar.guncellemeAdresi = r.field(0, u"guncellemeAdresi"_s).toString();
            } catch (const DbError&) {
                // the default address serves
            }
        }
        // The check runs beside the load; its question comes when the server has answered.
        guncelleme_->baslangicKontrolu();
    }

    if (a_.splashBeklemeMs > 0)
        QTimer::singleShot(a_.splashBeklemeMs, this, &FrmMain::yuklemeDevam);
    else
        yuklemeDevam();
}

void FrmMain::yuklemeDevam()
{
    if (cikiyor_) {
        baslangicYazimi_.reset();
        return;
    }
    try {
        // No sound device (or the sound server is not up yet): said without holding the
        // start up; the bells are tried as usual and sound once an output appears.
        if (s_.ses && s_.ses->deviceCount() == 0)
            baslangicNotuEkle(u"Tanımlı ses kartı bulunamadı"_s);
        if (splash_) {
            splash_->close();
            splash_->deleteLater();
            splash_ = nullptr;
        }
        s_.zil.sesAl();
        budyAyar();
        saatayar();
        s_.cizelge.cizelgeHazirla();
        s_.cizelge.saatyer(0, true);
        tabMenu_->setCurrentIndex(0);
        ayarHazirla();
        // A list the settings name that is gone is said after today's bells are up.
        yukleme_->setNotErtele(
            [this](const QString& metin, const QString& ayrinti) { baslangicNotuEkle(metin, ayrinti); });
        {
            const auto ertelemeBitti = qScopeGuard([this] { yukleme_->setNotErtele({}); });
            alanlar();
        }
        s_.zil.uyari();
        s_.cizelge.baslangicTamamlandi();
        s_.muzik.baslangicBitti();
        s_.muzik.sesBarAyarla(s_.muzik.muzikSesi());
        if (MediaPlayer* zil = s_.zil.zilCalar())
            zil->setAutoStart(false);
        if (regOku(RegKok::CurrentUser, ayarAnahtari(), u"AppPath"_s).isEmpty())
            regYaz(RegKok::CurrentUser, ayarAnahtari(), u"AppPath"_s, programKlasoru());
        s_.baglam.sesAcik = false;
        s_.zil.sesKapisiniBaslat();

        // Release notes, once per version; showing them switches the automatic save on.
        const QString surum = surumMetni();
        if (surum != regOku(RegKok::CurrentUser, ayarAnahtari(), u"news"_s)) {
            regYaz(RegKok::CurrentUser, ayarAnahtari(), u"news"_s, surum);
            // The window waits for the user, maybe for hours: what the start stored so far
            // is in the file before it.
            baslangicYazimi_.reset();
            haberleriGoster();
            baslangicYazimi_.emplace();
            if (!ayarKutusu(u"chkOtoKayit"_s, true) && !s_.baglam.ayar.chkOtoKayit) {
                s_.baglam.ayar.chkOtoKayit = true;
                sqlCalistir(u"update ayarlar set otoKayit=1"_s);
            }
            regDwordYaz(RegKok::CurrentUser, ayarAnahtari(), u"SoundControl"_s, s_.baglam.ayar.chkSesKontrol ? 1 : 0);
        }
    } catch (const DbError& e) {
        yuklemeHatasi(e.mesaj(), e.ayrinti());
        return;
    } catch (const std::exception& e) {
        yuklemeHatasi(QString::fromUtf8(e.what()));
        return;
    }
    yuklemeSonu();
}

void FrmMain::baslangicNotuEkle(const QString& metin, const QString& ayrinti)
{
    baslangicNotlari_.append({ metin, ayrinti });
}

void FrmMain::sesAygitiGeldi()
{
    const QString not_ = u"Tanımlı ses kartı bulunamadı"_s;
    baslangicNotlari_.removeIf([&not_](const std::pair<QString, QString>& n) { return n.first == not_; });
    for (QWidget* w : QApplication::topLevelWidgets()) {
        auto* kutu = qobject_cast<QMessageBox*>(w);
        if (kutu && kutu->isVisible() && kutu->text() == not_)
            kutu->done(QMessageBox::Ok);
    }
}

void FrmMain::yuklemeSonu()
{
    if (cikiyor_) {
        baslangicYazimi_.reset();
        return;
    }
    if (gizli_) {
        trayeGonder();
        regYaz(RegKok::CurrentUser, taban(), u"Hide"_s, u"No"_s);
    }
    if (ilkAcilis_)
        ilkAcilisAyarlari();
    baslangicYazimi_.reset(); // the start's values, in one write of the settings file
    if (!gizli_) {
        show();
        raise();
        activateWindow();
    }
    baslangicTamam_ = true;
    emit baslangicBitti();
    if (!baslangicNotlari_.isEmpty()) {
        // After the start: the bell tick already runs while a notice waits for its "Tamam".
        QTimer::singleShot(0, this, [this] {
            const auto notlar = std::exchange(baslangicNotlari_, {});
            for (const auto& [metin, ayrinti] : notlar)
                s_.prompts.messageAyrintili(metin, ayrinti, Prompts::Icon::Critical, Prompts::Buttons::Ok, u"Hata"_s);
        });
    }
}

void FrmMain::yuklemeHatasi(const QString& neden, const QString& ayrinti)
{
    baslangicYazimi_.reset();
    if (splash_) {
        splash_->close();
        splash_->deleteLater();
        splash_ = nullptr;
    }
    // The real cause is shown, with what to do about it: a database that cannot be opened is
    // not an internet time-out, and a restart alone would meet the same cause. The update
    // check stays as the user set it.
    s_.prompts.messageAyrintili(
        u"Program başlatılırken bir hata oluştu:"_s + satirSonu() + neden + satirSonu() + u"Program kapatılacak."_s,
        ayrinti, Prompts::Icon::Critical, Prompts::Buttons::Ok, u"Vantoro Dorvale"_s);
    cikisYap(1);
}

void FrmMain::ilkAcilisAyarlari()
{
#ifdef DORVALE_AYAR_SAYFASI
    if (auto* sayfa = qobject_cast<AyarSayfasi*>(ayarSayfasi_)) {
        sayfa->ilkAcilisAyarlari();
        return;
    }
#endif
    ayarKutusu(u"chkCtrl"_s, true);
    regDwordYaz(RegKok::CurrentUser, ayarAnahtari(), u"Update"_s, 1);
    ayarKutusu(u"chkStart"_s, true);
    regDwordYaz(RegKok::CurrentUser, ayarAnahtari(), u"AutoStart"_s, 1);
    regDwordYaz(RegKok::CurrentUser, ayarAnahtari(), u"FirstStart"_s, 1);
}

void FrmMain::digerKopyaGosterIstedi()
{
    regYaz(RegKok::CurrentUser, ayarAnahtari(), u"Show"_s, u"false"_s);
    if (baslangicTamam_)
        traydenAc();
    else
        gizli_ = false; // the load is still running: show the window at its end
}

// ---------------------------------------------------------------- the settings page

bool FrmMain::ayarKutusu(const QString& ad, bool deger)
{
    if (!ayarSayfasi_)
        return false;
    if (auto* k = ayarSayfasi_->findChild<QCheckBox*>(ad)) {
        k->setChecked(deger); // its handler stores the value when it changes
        return true;
    }
    return false;
}

bool FrmMain::otoKayit() const
{
    return s_.baglam.ayar.chkOtoKayit;
}

void FrmMain::ayarYukle()
{
#ifdef DORVALE_AYAR_SAYFASI
    if (auto* sayfa = qobject_cast<AyarSayfasi*>(ayarSayfasi_)) {
        sayfa->ayarYukle();
        return;
    }
#endif
    // Without the settings page: what the rest of the program needs of the record.
    Recordset r;
    adoBagla(r, u"select * from ayarlar"_s);
    s_.baglam.uyariAktif = true;
    if (r.isEmpty())
        return;
    auto sayi = [&](const char16_t* ad) { return r.field(0, QString::fromUtf16(ad)).toInt(); };
    s_.baglam.dersListeId = static_cast<qint16>(sayi(u"dersayarId"));
    s_.baglam.tenefusListeId = static_cast<qint16>(sayi(u"tenefusayarId"));
    s_.baglam.calmaListeId = static_cast<qint16>(sayi(u"calmaId"));
    s_.baglam.ayar.chkOtoKayit = sayi(u"otoKayit") != 0;
    s_.baglam.ayar.kurumAdi = r.field(0, u"kurumAdi"_s).toString();
    uyariDugmesiYuklendi(sayi(u"aktif") == 0);
}

bool FrmMain::ayarKaydet(bool sessiz)
{
#ifdef DORVALE_AYAR_SAYFASI
    if (auto* sayfa = qobject_cast<AyarSayfasi*>(ayarSayfasi_))
        return sayfa->kaydet(sessiz);
#else
    Q_UNUSED(sessiz);
#endif
    return true;
}

void FrmMain::varsayilanaDon()
{
#ifdef DORVALE_AYAR_SAYFASI
    if (auto* sayfa = qobject_cast<AyarSayfasi*>(ayarSayfasi_))
        sayfa->cmdVarsayilan_Click();
#endif
}

void FrmMain::uyariDugmesiYuklendi(bool basili)
{
    QAction* a = barDugmesi(u"uyari"_s);
    a->setChecked(basili);
    bar_ButtonClick(u"uyari"_s);
}

// ---------------------------------------------------------------- full reload

void FrmMain::alanlar()
{
    yukleme_->alanlar();
}

void FrmMain::alanlarKorumali()
{
    korumali([this] {
        // A database that cannot be opened stops the reload before its first step, which
        // would otherwise say so on its own and go on into the next failure.
        Database::baglanti();
        alanlar();
    });
}

void FrmMain::korumali(const std::function<void()>& is)
{
    try {
        is();
    } catch (const std::exception& e) {
        hataKutusu(e);
    }
}

void FrmMain::hataKutusu(const std::exception& e)
{
    cerLoad_->hide(); // a reload that stopped half-way leaves no progress frame behind
    if (const auto* db = dynamic_cast<const DbError*>(&e)) {
        s_.prompts.messageAyrintili(
            db->mesaj(), db->ayrinti(), Prompts::Icon::Critical, Prompts::Buttons::Ok, u"Hata"_s);
        return;
    }
    s_.prompts.messageAyrintili(u"Beklenmeyen bir hata oluştu. Hata oluşumu devam ederse"_s + satirSonu()
            + u"Lütfen Program Yapımcınıza Danışınız"_s,
        QString::fromUtf8(e.what()), Prompts::Icon::Critical, Prompts::Buttons::Ok, u"Hata"_s);
}

void FrmMain::budyAyar()
{
    // The number boxes of the pages are spin boxes with their own ranges; nothing to tie.
}

void FrmMain::ayarHazirla()
{
    Recordset r;
    adoBagla(r, u"select * from ayarlar"_s);
    if (!r.isEmpty()) {
        const QVariant t = r.field(0, u"tenefus"_s);
        s_.baglam.ayar.txtDefSure[0] = t.isNull() ? u"10"_s : t.toString();
    }
}

void FrmMain::saatayar()
{
    s_.saatler.simdikiSaat(s_.saat.now().toString(u"HH:mm:ss"_s));
}

// ---------------------------------------------------------------- window shell

void FrmMain::trayeGonder()
{
    if (tepsiVar_) {
        tepsi_->show();
        hide();
    } else {
        // No notification area: the window stays reachable in the task bar.
        showMinimized();
    }
    if (MediaPlayer* zil = s_.zil.zilCalar())
        zil->stop();
    s_.zil.sesKapisiniBaslat();
}

void FrmMain::traydenAc()
{
    showNormal();
    tepsi_->hide();
    raise();
    activateWindow();
}

void FrmMain::gizle()
{
    if (s_.muzik.calmaListesiDegisti()) {
        const auto cevap = s_.prompts.message(u"Müzik Çalma Listesinde Değişiklikler Yaptınız"_s + satirSonu()
                + u"Değişiklikleri Kaydetmek İstiyor musunuz?"_s,
            Prompts::Icon::Question, Prompts::Buttons::YesNo, u"Vantoro Dorvale"_s);
        if (cevap == Prompts::Yes) {
            s_.muzik.cmdSave_Click(0);
            return;
        }
    }
    if (otoKayit())
        ayarKaydet();
    tepsi_->hide();
    trayeGonder();
}

void FrmMain::uyariGuvenli()
{
    korumali([this] { s_.zil.uyari(); });
}

void FrmMain::bar_ButtonClick(const QString& key)
{
    const int index = dugmeIndeksi(key);
    if (index >= 2 && index <= 5) {
        tabMenu_->setCurrentIndex(index - 2);
        // The settings and timetable pages take the cursor into their lesson length.
        QWidget* sayfa = tabMenu_->currentWidget();
        const int sekme = tabMenu_->currentIndex();
        QWidget* kutu = sekme <= 1 ? sayfa->findChild<QWidget*>(u"txtDefDers"_s + QString::number(sekme)) : nullptr;
        (kutu ? kutu : sayfa)->setFocus();
    }
    if (key == u"tabIlk"_s) {
        s_.cizelge.sihirbaz();
    } else if (key == u"tenefus"_s) {
        s_.cizelge.tenefusDuzenleyici();
    } else if (key == u"bilgi"_s) {
        hakkindaGoster();
    } else if (key == u"yardim"_s) {
        yardimAc();
    } else if (key == u"uyari"_s) {
        QAction* a = barDugmesi(key);
        const bool basili = a->isChecked();
        s_.baglam.uyariAktif = !basili;
        sqlCalistir(u"update ayarlar set aktif=?"_s, { s_.baglam.uyariAktif ? 1 : 0 });
        a->setIcon(cubukSimgesi(basili ? u"uyariKapali"_s : u"uyari"_s));
        a->setText(basili ? u"Uyarı Sistemini Aç   [F8]"_s : u"Uyarı Sistemini Kapat[F7]"_s);
        a->setToolTip(basili ? u"Uyarı Sistemini Aktif Hale Getirin"_s : u"Uyarı Sistemini Devre Dışı Bırakın"_s);
        fraUyarilar_->setVisible(basili);
#ifdef DORVALE_AYAR_SAYFASI
        if (auto* sayfa = qobject_cast<AyarSayfasi*>(ayarSayfasi_))
            sayfa->uyariDurumu(basili);
#endif
    } else if (key == u"kapat"_s) {
        gizle();
    } else if (key == u"Cikis"_s) {
        mnuExit_Click();
    }
}

void FrmMain::bar_ButtonMenuClick(int item)
{
    if (item >= 1 && item <= 9)
        s_.zil.simdiCal(item - 1);
}

void FrmMain::mnuCal_Click(int index)
{
    if (index >= 0 && index <= 3)
        s_.zil.simdiCal(index);
}

void FrmMain::mnuYurut_Click(int index)
{
    static const QStringList tuslar = { u"play"_s, u"stop"_s, u"geri"_s, u"ileri"_s };
    if (index >= 0 && index < tuslar.size())
        s_.muzik.barPlay_ButtonClick(tuslar.at(index));
}

void FrmMain::tabMenu_Click(int previousTab)
{
    Q_UNUSED(previousTab);
    if (tabMenu_->currentIndex() == 1)
        uyariGuvenli();
}

bool FrmMain::Form_KeyDown(int key, Qt::KeyboardModifiers shift)
{
    const int sekme = tabMenu_->currentIndex();
    const Qt::KeyboardModifiers kip = shift & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    if (kip == Qt::ControlModifier) {
        if (key == Qt::Key_B) {
            hakkindaGoster();
            return true;
        }
        if (key == Qt::Key_E && mnuExit_Click())
            return true;
        if (sekme == 0) {
            if (key == Qt::Key_D) {
                varsayilanaDon();
                return true;
            }
            if (key == Qt::Key_O) {
                s_.cizelge.okumaDuzenleyici();
                return true;
            }
        } else if (sekme == 1) {
            switch (key) {
            case Qt::Key_O:
                s_.cizelge.okumaDuzenleyici();
                return true;
            case Qt::Key_F:
                s_.cizelge.cmdDersKaydet_Click(1);
                return true;
            case Qt::Key_G:
                s_.cizelge.kayitliAyarAc();
                return true;
            case Qt::Key_K:
                s_.cizelge.tbarDersBtn_ButtonClick(u"uygula"_s);
                return true;
            case Qt::Key_P:
                s_.cizelge.raporla();
                return true;
            case Qt::Key_A:
            case Qt::Key_L:
                return s_.cizelge.tus(key, shift);
            case Qt::Key_T:
                // Clear the whole grid, as the page's "temizle" button does.
                if (!s_.cizelge.tus(key, shift))
                    s_.cizelge.tbarDersBtn_ButtonClick(u"temizle"_s);
                return true;
            case Qt::Key_D:
                // Only while the timetable toolbar's "iptal" is enabled and something is
                // unsaved: no question about nothing.
                if (!s_.cizelge.iptalEtkin() || !s_.cizelge.degisiklikVar())
                    return false;
                if (s_.prompts.message(u"Yaptığınız değişiklikler iptal edilerek. Ayarlar geri yüklenecek."_s
                            + satirSonu() + u"Devam etmek istiyormusunuz?"_s,
                        Prompts::Icon::Question, Prompts::Buttons::YesNo, u"Vantoro Dorvale"_s)
                    != Prompts::Yes)
                    return true;
                alanlarKorumali();
                return true;
            default:
                break;
            }
        }
    }

    QAction* uyari = barDugmesi(u"uyari"_s);
    switch (key) {
    case Qt::Key_F2:
        if (sekme == 0) {
            ayarKaydet();
            return true;
        }
        if (sekme == 1) {
            s_.cizelge.tbarDersBtn_ButtonClick(u"Kaydet"_s);
            return true;
        }
        return false;
    case Qt::Key_F3:
    case Qt::Key_F12:
        // These act whatever the modifiers: the page sees the bare key.
        return sekme == 1 && s_.cizelge.tus(key, Qt::NoModifier);
    case Qt::Key_F4:
        s_.cizelge.sihirbaz();
        return true;
    case Qt::Key_F5:
        bar_ButtonClick(u"tab1"_s);
        return true;
    case Qt::Key_F6:
        bar_ButtonClick(u"tab2"_s);
        return true;
    case Qt::Key_F7:
        if (uyari->isChecked())
            return false;
        uyari->setChecked(true);
        bar_ButtonClick(u"uyari"_s);
        return true;
    case Qt::Key_F8:
        if (!uyari->isChecked())
            return false;
        uyari->setChecked(false);
        bar_ButtonClick(u"uyari"_s);
        return true;
    case Qt::Key_F9:
        bar_ButtonClick(u"tab3"_s);
        return true;
    case Qt::Key_F10:
        bar_ButtonClick(u"tab4"_s);
        return true;
    case Qt::Key_F11:
        bar_ButtonClick(u"tenefus"_s);
        return true;
    case Qt::Key_F1:
        yardimAc();
        return true;
    case Qt::Key_Escape:
        gizle();
        return true;
    default:
        return false;
    }
}

bool FrmMain::eventFilter(QObject* o, QEvent* e)
{
    if (e->type() == QEvent::KeyPress && o->isWidgetType()) {
        auto* w = static_cast<QWidget*>(o);
        // Each key once, where it is first delivered, and only for this window (not for
        // the dialogs above it).
        QWidget* odak = QApplication::focusWidget();
        const bool ilkAlici = odak ? w == odak : w == this;
        auto* k = static_cast<QKeyEvent*>(e);
        // A key that its widget does not take goes on to the parents; when the focus moved
        // to one of them meanwhile (a box shown by the key's own action), it is still the
        // same key: it acts once.
        const bool ayniTus = e == sonTus_ && k->timestamp() == sonTusZamani_ && sonTusAlici_ && w != sonTusAlici_
            && w->isAncestorOf(sonTusAlici_);
        if (ilkAlici && !ayniTus && w->window() == this) {
            sonTus_ = e;
            sonTusZamani_ = k->timestamp();
            sonTusAlici_ = w;
            const std::pair<int, int> tus { k->key(), int(k->modifiers().toInt()) };
            // Held down, a key runs once and stays the window's, however its repeats come.
            if (!TusBekcisi::kur().taze(k))
                return islenenTus_ == tus;
            bool islendi = false;
            korumali([this, &islendi, key = k->key(), kip = k->modifiers()] { islendi = Form_KeyDown(key, kip); });
            // A key the window handled goes no further: the control under it would act on it
            // too (the grid's select-all on Ctrl+A after the window cleared the selection).
            if (islendi) {
                islenenTus_ = tus;
                return true;
            }
            islenenTus_.reset();
        }
    } else if (e->type() == QEvent::KeyRelease && !static_cast<QKeyEvent*>(e)->isAutoRepeat()) {
        islenenTus_.reset();
    }
    return QMainWindow::eventFilter(o, e);
}

// ---------------------------------------------------------------- close and exit

void FrmMain::cikisYap(int kod)
{
    cikiyor_ = true;
    if (tepsi_)
        tepsi_->hide();
    a_.cikis(kod);
}

bool FrmMain::kaydedilmemisleriSor()
{
    // The program's own box: Evet saves, Hayır goes on without, İptal (or no answer) stays.
    const auto sor = [this](const QString& metin) {
        return s_.prompts.ownMessage(metin + satirSonu() + u"Değişiklikleri Kaydetmek İstiyor musunuz?"_s, u"soru"_s,
            u"Vantoro Dorvale"_s, 8 | 4 | 1);
    };
    if (s_.cizelge.degisiklikVar()) {
        // What was typed and not yet entered is named, so nobody saves or drops it unseen.
        const QString ayrinti = s_.cizelge.degisiklikMetni();
        const int cevap = sor(u"Zaman Çizelgesinde Kaydedilmemiş Değişiklikler Var"_s
            + (ayrinti.isEmpty() ? QString() : satirSonu() + ayrinti));
        if (cevap == 8) {
            s_.cizelge.cmdDersKaydet_Click(0);
            // A save that did not land (a refused time, a cancelled name, a failed write)
            // has said why; the program stays.
            if (s_.cizelge.degisiklikVar())
                return false;
        } else if (cevap != 4) {
            return false;
        }
    }
    if (s_.muzik.calmaListesiDegisti()) {
        const int cevap = sor(u"Müzik Çalma Listesinde Değişiklikler Yaptınız"_s);
        if (cevap == 8) {
            s_.muzik.cmdSave_Click(0);
            if (s_.muzik.calmaListesiDegisti())
                return false;
        } else if (cevap != 4) {
            return false;
        }
    }
    return true;
}

void FrmMain::basligiYenile()
{
    if (s_.baglam.dersListeId != 0)
        setWindowTitle(u"Vantoro Dorvale["_s + s_.baglam.ayar.kurumAdi + u"]-"_s + s_.baglam.dersListeAdi);
}

bool FrmMain::mnuExit_Click()
{
    // Unsaved work is asked about first: the exit would drop it.
    if (!kaydedilmemisleriSor())
        return false;
    if (s_.prompts.message(u"Programı Kapatmanız Halinde Tüm Uyarı Sistemi Devre Dışı Kalacaktır."_s + satirSonu()
                + u"Çıkmak İstediğinize Emin Misiniz?"_s,
            Prompts::Icon::Question, Prompts::Buttons::YesNo, u"Vantoro Dorvale"_s)
        != Prompts::Yes)
        return false;
    tepsi_->hide();
    if (otoKayit())
        ayarKaydet();
    if (s_.baglam.ayar.chkkapaKontrol)
        s_.zil.sesAcDonanim(true);
    regYaz(RegKok::CurrentUser, taban(), u"Hide"_s, u"No"_s);
    cikisYap(0);
    return true;
}

void FrmMain::oturumKapaniyor()
{
    // Every request of the session saves anew: a checkpoint earlier in the day must not
    // stand for the log-out's own save.
    if (cikiyor_)
        return;
    oturumBitiyor_ = true;
    // The icon stays: the session manager also asks for the data at a checkpoint or before
    // a log-out that is cancelled, and then the program goes on running. Nobody may be
    // there to answer a box (the PC shuts itself down after the day's last bell), so the
    // save asks nothing.
    if (otoKayit()) {
        // Another program may hold the database for a while (a backup, a database tool): the
        // end waits for it, within a bound. What still could not be saved is said at the next
        // start.
        const int bekleme = Database::beklemeSuresi();
        Database::setBeklemeSuresi(a_.sonKayitBeklemesiMs);
        const bool kaydedildi = ayarKaydet(true);
        Database::setBeklemeSuresi(bekleme);
        if (!kaydedildi)
            regYaz(RegKok::CurrentUser, ayarAnahtari(), u"KaydedilmeyenAyarlar"_s,
                QLocale(QLocale::Turkish, QLocale::Turkey).toString(s_.saat.now(), QLocale::ShortFormat));
    }
    // The program was ended with the session, not by the user: the next start (at the
    // next log-on) keeps to the notification area.
    regYaz(RegKok::CurrentUser, taban(), u"Hide"_s, u"Yes"_s);
}

void FrmMain::closeEvent(QCloseEvent* e)
{
    // The ending session quits the application, which closes the window from code; a
    // close the user asks for (a spontaneous one) is never taken for it.
    if (cikiyor_ || (oturumBitiyor_ && !e->spontaneous())) {
        e->accept();
        return;
    }
    if (isVisible() && (!isMinimized() || tepsiVar_)) {
        // Closing only puts the window away; the bells go on.
        e->ignore();
        tepsi_->hide();
        trayeGonder();
        regYaz(RegKok::CurrentUser, taban(), u"Hide"_s, u"Yes"_s);
        return;
    }
    if (isVisible() && isMinimized() && !tepsiVar_) {
        // Minimised without a notification area: still the program's only window.
        e->ignore();
        regYaz(RegKok::CurrentUser, taban(), u"Hide"_s, u"Yes"_s);
        return;
    }
    // A close while hidden comes from the system: let it go, saved.
    oturumKapaniyor();
    e->accept();
}

// ---------------------------------------------------------------- dialogs

void FrmMain::hakkindaGoster()
{
    if (a_.hakkindaPenceresi) {
        a_.hakkindaPenceresi();
        return;
    }
    Hakkinda kutu(
        s_.baglam, s_.prompts, s_.shell, [this] { cikisYap(0); }, this);
    kutu.exec();
}

void FrmMain::haberleriGoster()
{
    if (a_.haberPenceresi) {
        a_.haberPenceresi();
        return;
    }
    FrmNews haber(s_.baglam.ayar, this);
    haber.exec();
}

void FrmMain::yardimAc()
{
    yardimGoster(s_.shell, s_.prompts, AnaPencereYardimi);
}

} // namespace dorvale
