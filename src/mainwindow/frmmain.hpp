#pragma once

#include "registry.hpp"

#include <QMainWindow>
#include <QPointer>
#include <QSize>
#include <QSystemTrayIcon>
#include <functional>
#include <memory>
#include <optional>

class QAction;
class QCheckBox;
class QLabel;
class QMenu;
class QProgressBar;
class QTimer;
class QTabWidget;
class QToolBar;
class QWidget;

namespace dorvale {

struct Baglam;
class Clock;
class CizelgeServisi;
class FrmSplash;
class GuncellemeKontrolu;
class MuzikServisi;
class Prompts;
class SaatServisi;
class Shell;
class SystemVolume;
class TamYukleme;
class ZilServisi;

// What the main window works with; the composition root hands in the real parts, tests
// the fakes.
struct AnaPencereServisleri {
    Baglam& baglam;
    const Clock& saat;
    Prompts& prompts;
    Shell& shell;
    ZilServisi& zil;
    CizelgeServisi& cizelge;
    MuzikServisi& muzik;
    SaatServisi& saatler;
    SystemVolume* ses = nullptr; // the sound-device check at start-up (none: no check)
};

// The pages of the tabs. A page left empty gets a plain stand-in; the settings page is
// built by the window itself when none is given.
struct AnaPencereSayfalari {
    QWidget* ayar = nullptr; // 0 "Genel Ayarlar[F5]"
    QWidget* cizelge = nullptr; // 1 "Zaman Çizelgesi[F6]"
    QWidget* muzik = nullptr; // 2 "Zil Listeleri [F9]"
    QWidget* simdiCal = nullptr; // 3 "Şimdi Çal [F10]"
    QWidget* saatler = nullptr; // the analog clocks at the top left
    QWidget* dijitalSaat = nullptr; // the digital clock at the top right (none: a plain text clock)
};

struct AnaPencereAyarlari {
    // Ends the process at once (exit command, accepted update, failed start-up); the
    // window's close handling does not run. Default: QCoreApplication::exit(code).
    std::function<void(int)> cikis;
    // The release-notes window, shown modally; default: FrmNews.
    std::function<void()> haberPenceresi;
    // The about box, shown modally; default: Hakkinda.
    std::function<void()> hakkindaPenceresi;
    int guncellemeZamanAsimiMs = 30000;
    int splashBeklemeMs = 500; // 0: the load runs straight through (tests)
    bool splash = true;
    // Whether a notification area exists; default: QSystemTrayIcon::isSystemTrayAvailable().
    std::optional<bool> tepsiVar;
    // Whether the notification area reports double clicks (an XEmbed tray) rather than only
    // single ones (a StatusNotifierItem tray); default: asked of the session bus.
    std::optional<bool> tepsiCiftTiklar;
    // The session bus asked (its address); empty: the session's own.
    QString oturumVeriYolu;
    // How long the save at the session's end waits for another program that holds the database.
    int sonKayitBeklemesiMs = 20000;
};

// The main window: start-up, the window shell (tabs, left toolbar, keys, notification-area
// icon and menu), close and exit, and the full reload. It wires the subsystems together;
// their logic lives in their own classes.
class FrmMain : public QMainWindow {
    Q_OBJECT
public:
    FrmMain(AnaPencereServisleri s, AnaPencereSayfalari sayfalar = {}, AnaPencereAyarlari ayarlar = {},
        QWidget* parent = nullptr);
    ~FrmMain() override;

    // A sound output is there now (a sound server that started after the program): the
    // start's notice that none was found is taken back, waiting or standing.
    void sesAygitiGeldi();

    // ---- start-up
    // The start checks, given the screen size and whether this is the only running copy.
    // False: this copy must end now (a copy is running already and was asked to show).
    bool Form_Initialize(QSize ekran, bool ilkKopya, const std::function<void()>& digerineGoster = {});
    // The load sequence; at its end the window shows, or stays in the notification area
    // after a hidden start. `baslangicBitti` follows.
    void Form_Load();
    bool gizliBaslangic() const { return gizli_; }
    bool baslangicTamam() const { return baslangicTamam_; }
    // A second start asked for the window: it comes up at once.
    void digerKopyaGosterIstedi();
    // The start comes from the notification area (a copy that waited there takes over).
    void tepsideBasla() { gizli_ = true; }
    // Another copy of the program rings from now on (`metin` says which; the window and the
    // icon's tip show it, and the next bell's clocks stand at "Kapalı"), or, with an empty
    // `metin`, this copy rings again.
    void baskaKopyaCaliyor(const QString& metin);
    QString tepsiIpucu() const;
    // The tray's kind as far as known: whether it reports double clicks (nothing: not known yet).
    std::optional<bool> tepsiCiftTiklarMi() const { return tepsiCiftTiklar_; }
    // The note the window shows while another copy rings (empty when none).
    QString baskaKopyaNotu() const;

    // ---- window shell
    void trayeGonder();
    void traydenAc();
    void open_Click() { traydenAc(); }
    void bar_ButtonClick(const QString& key);
    void bar_ButtonMenuClick(int item); // the ring-now drop-down, items 1..9
    void tabMenu_Click(int previousTab);
    // The key map; observes, never swallows. True when the key did something.
    bool Form_KeyDown(int key, Qt::KeyboardModifiers shift);
    // Hide to the notification area (toolbar "kapat", Esc).
    void gizle();
    void mnuCal_Click(int index);
    void mnuYurut_Click(int index);

    // ---- close and exit
    // The exit command (after its question). True when the program is ending.
    bool mnuExit_Click();
    // The caption names the active timetable ("Vantoro Dorvale[institution]-name"); run
    // when the active timetable or the institution changed.
    void basligiYenile();
    // The user's session is ending: save as on a hidden close, keep the next start hidden,
    // and never hold the shutdown up.
    void oturumKapaniyor();

    // ---- full reload and its set-up routines
    void alanlar();
    // The full reload asked for by a button, a menu or a key: a failure shows one "Hata"
    // box and the program goes on.
    void alanlarKorumali();
    void budyAyar();
    void ayarHazirla();
    void saatayar();

    // ---- dialogs
    void hakkindaGoster();
    void haberleriGoster();
    void yardimAc();

    // Puts a page into a tab (a page that arrives later, as the ring-now page).
    void sayfaKoy(int index, QWidget* sayfa);

    // State, for the pages and tests.
    QTabWidget* tabMenu() const { return tabMenu_; }
    QToolBar* bar() const { return bar_; }
    QAction* barDugmesi(const QString& key) const;
    QMenu* mnuMenu() const { return mnuMenu_; }
    QSystemTrayIcon* tepsiSimgesi() const { return tepsi_; }
    bool tepsideMi() const;
    bool uyariFrameGorunur() const;
    QProgressBar* barLoad() const { return barLoad_; }
    QWidget* cerLoad() const { return cerLoad_; }
    TamYukleme& yukleme() { return *yukleme_; }
    QWidget* ayarSayfasi() const { return ayarSayfasi_; }
    GuncellemeKontrolu& guncelleme() { return *guncelleme_; }
    void setTepsiVar(bool var) { tepsiVar_ = var; }

signals:
    void baslangicBitti();

protected:
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void pencereKur(const AnaPencereSayfalari& sayfalar);
    static QWidget* kaydirmali(QWidget* sayfa);
    void cubukKur();
    void tepsiKur();
    QWidget* yerTutucu(const QString& baslik, const QStringList& cerceveler);
    void yuklemeDevam();
    void yuklemeSonu();
    void yuklemeHatasi(const QString& neden, const QString& ayrinti = {});
    void uyariDugmesiYuklendi(bool basili);
    void ayarYukle();
    bool ayarKaydet(bool sessiz = false); // false: nothing was saved
    void varsayilanaDon();
    void ilkAcilisAyarlari();
    bool ayarKutusu(const QString& ad, bool deger);
    bool otoKayit() const;
    void cikisYap(int kod);
    // Before the exit: unsaved timetable changes and a changed play queue are asked about
    // (Evet saves, Hayır drops, İptal stays). False: the program stays.
    bool kaydedilmemisleriSor();
    void uyariGuvenli();
    // Runs what a button, a menu or a key asked for: a failure shows one "Hata" box with
    // its cause, and the program goes on.
    void korumali(const std::function<void()>& is);
    void hataKutusu(const std::exception& e);
    // Notices that must not hold the start up: shown once the window stands.
    void baslangicNotuEkle(const QString& metin, const QString& ayrinti = {});

    AnaPencereServisleri s_;
    AnaPencereAyarlari a_;
    bool tepsiVar_ = true;

    QTabWidget* tabMenu_ = nullptr;
    int oncekiSekme_ = 0;
    QToolBar* bar_ = nullptr;
    QAction* fraUyarilar_ = nullptr;
    QWidget* cerLoad_ = nullptr;
    QProgressBar* barLoad_ = nullptr;
    QLabel* dijitalSaat_ = nullptr;
    QLabel* baskaKopyaNotu_ = nullptr;
    QMenu* mnuMenu_ = nullptr;
    std::optional<Registry::Toplu> baslangicYazimi_; // from the load's start to its end
    QSystemTrayIcon* tepsi_ = nullptr;
    std::optional<bool> tepsiCiftTiklar_; // unknown until the tray or the session bus tells
    QTimer* tepsiTiklama_ = nullptr; // a single click of a tray of unknown kind: no double follows
    void tepsiEtkin(QSystemTrayIcon::ActivationReason neden);
    QWidget* ayarSayfasi_ = nullptr;
    bool ayarSayfasiBizim_ = false;
    std::unique_ptr<TamYukleme> yukleme_;
    GuncellemeKontrolu* guncelleme_ = nullptr;
    FrmSplash* splash_ = nullptr;
    QList<std::pair<QString, QString>> baslangicNotlari_;
    // The key event last handled (a key that its widget passes on reaches the parents too).
    const QEvent* sonTus_ = nullptr;
    quint64 sonTusZamani_ = 0;
    QPointer<QWidget> sonTusAlici_;

    bool gizli_ = false;
    bool ilkAcilis_ = false;
    bool baslangicTamam_ = false;
    bool yuklemeBasladi_ = false;
    bool cikiyor_ = false; // the program is ending by its own decision
    bool oturumBitiyor_ = false; // the session is ending
    bool kayitHatasiGosterildi_ = false; // a failed settings write was said (once a run)
    std::optional<std::pair<int, int>> islenenTus_; // the key (and modifiers) handled last, held down
};

} // namespace dorvale
