#pragma once

#include "calmalisteleri.hpp"
#include "dosyakutusu.hpp"
#include "muzikoynatici.hpp"
#include "servisler.hpp"
#include "yurutmelistesi.hpp"

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QPair>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <optional>
#include <random>

namespace dorvale {

struct Baglam;
class Clock;
class MediaPlayer;
class Prompts;
class Shell;

// The music room as the music page and the bell engine see it. The state lives in three
// parts of its own: the player and its queue (MuzikOynatici: what plays and why, the skip
// clip, faulty files, the output retry, the fades, and the previews), the playlists
// (CalmaListeleri: the stored ones, the one the queue holds, the unsaved changes and the
// store's steps) and the add-a-file box (DosyaKutusu). This face wires them and asks the
// questions; it owns no widget: the music page shows its state (the getters below) and calls
// its handlers; the bell engine reaches it through MuzikServisi with named calls (pause for a
// bell, resume, end the break), never through its players.
// The face's own work: calma.cpp (the playing keys and the engine's calls), tenefus.cpp (the
// end of the break and the fades), kuyrukduzenleme.cpp (the queue's steps with their boxes),
// listeadimlari.cpp (the playlists' steps with their questions) and muzikcalar.cpp (the
// frame, the volume and the player options).
//
// Players: `mediaPlayer` plays the music; `media3` plays the previews of the add-a-file box
// and the short muted skip clip "zil/s.wav" whose end moves the queue on. The player
// (MuzikOynatici) is the one that drives both; the others ask it by name.
class MuzikCalar : public QObject, public MuzikServisi {
    Q_OBJECT
public:
    // `rastgele` is the one random generator of the shuffle; it is drawn from, never reset.
    MuzikCalar(Baglam& baglam, Clock& clock, Prompts& prompts, MediaPlayer& mediaPlayer, MediaPlayer& media3,
        std::mt19937& rastgele, QObject* parent = nullptr);
    ~MuzikCalar() override;

    // The bell engine (for `sesCal`, the question before a sound heard in the classrooms)
    // and the shell (opening a track's folder). Without them no question is asked and no
    // folder opens.
    void setZilServisi(ZilServisi* zil)
    {
        zil_ = zil;
        kutu_.setZilServisi(zil);
    }
    void setShell(Shell* shell) { shell_ = shell; }

    // ---- MuzikServisi
    QList<QPair<QString, int>> calmaListeleri() const override { return listeler_.listeler(); }
    void calmaListeleriYukle() override;
    void muzikleriYukle(qint16 listeId) override;
    void listeYukle() override;
    void ayarkaydet() override;
    void barPlay_ButtonClick(const QString& key) override;
    void cmdSave_Click(int index) override;
    bool calmaListesiDegisti() const override { return listeler_.degisti(); }
    void baslangicBitti() override;
    bool tiklamaAktif() const override { return tiklamaAktif_; }
    bool muzikCaliyor() const override;
    bool tenefusYayini() const override { return oynatici_.tenefusYayini(); }
    void zilCaldi() override { oynatici_.yayinSayilmaz(); }
    // The user stopped the music (a player's stop is then no track's end).
    bool kullaniciDurdurdu() const { return oynatici_.kullaniciDurdurdu(); }
    int muzikSesi() const override;
    void yayiniBaslat(qint16 listeId) override;
    // The music that starts next is the break's broadcast: faded in and out with the break.
    void yayinIsaretle() { oynatici_.yayinIsaretle(); }
    void zilIcinDuraklat() override;
    void zilIcinDevam() override;
    bool zilIcinDuraklatildi() const override;
    void elleCalmaIcinDuraklat() override;
    void elleCalmaBasarisiz() override;
    void durdur() override;
    // Fade-out from now: silent in as many seconds as the volume is high.
    void fadeOutBaslat();
    bool fadeOutAktif() const override { return oynatici_.fadeOutAktif(); }
    void fadeOutZamanla(const QDateTime& son) override;
    int lstPlaySecili() const override { return listeler_.secili(); }
    void sesBarAyarla(int seviye) override;
    void secenekleriGoster() override;
    void sesiKapat(bool kapali) override;
    void muzikSesiAyarla(int seviye) override;
    QString yurutBasligi() const override { return yurutBasligi_; }
    void tenefusuBitir() override;
    void onizlemeyiBitir() override;

    // The music page's play key: starts the queue, pauses music that plays, resumes paused music.
    void mediaPlay();

    // ---- the player
    void Timer4_Timer() { oynatici_.Timer4_Timer(); }
    void Timer5_Timer() { oynatici_.Timer5_Timer(); }
    QTimer& timer4() { return oynatici_.timer4(); }
    QTimer& timer5() { return oynatici_.timer5(); }
    QTimer& cikisDenemesi() { return oynatici_.cikisDenemesi(); }
    void cikisDenemesi_Timer() { oynatici_.cikisDenemesi_Timer(); }
    void sesBar_Change(int seviye);
    void sesBar_LostFocus();
    void barPlay_ButtonDropDown(const QString& key);
    void chksessiz_Click();
    // The option boxes with the value they now show (0 unticked, 1 ticked, 2 grey).
    void chkKarisik_Click(int deger);
    void chkSarki_Click(int deger);
    void chkYinele_Click(bool deger);
    void optHata_Click(int index);
    void lstSimdi_Click(int index);
    void lstSimdi_DblClick(int index);

    // ---- the add-a-file box and the queue's buttons
    void aktiflik(bool aktif);
    void cmdGozat_Click();
    void btnEkle_Click();
    void btnCokluSecim_Click();
    void cmdCal_Click(int index);
    void lblPath_Change(const QString& metin);
    void txtAciklama_Change(const QString& metin);
    void chkOtoEkle_Click(bool deger);
    void cmdDegis_Click();
    void cmdDelete_Click();
    void cmdClear_Click();
    // Removes track i from the queue. A removal by the user (`kullanici`) deletes the track's
    // row from the playlist the queue holds and marks the queue changed; a track that leaves
    // only because it cannot be played keeps its stored row, also through a later save.
    void parcaKaldir(int i, bool kullanici = true);
    void mnyYurut_Click();
    void mnuEdit_Click();
    void mnuKaldir_Click();
    void mnuYer_Click();

    // ---- playlists
    void enable(bool tumu, bool boolplay = false, bool boolstop = false, bool boolBack = false, bool boolNext = false);
    void yeniListe();
    void listeAdDegistir();
    void listeSil();
    void lstPlay_Click(int index);
    void lstPlay_DblClick();
    void tbarZilLst_ButtonClick(const QString& key);

    // ---- state shown by the page
    const YurutmeListesi& kuyruk() const { return kuyruk_; }
    // The playlists: the one the queue holds and the unsaved changes. calmaListesiDegisti()
    // holds while any are left: the queue's own (made on the playlist it shows), or those of
    // a queue that a break broadcast or a load replaced, which are kept for the playlist they
    // were made on. "Listeyi Kaydet" (cmdSave_Click(0), also from the hide and exit
    // questions) writes each into its own playlist. Loading that playlist again brings its
    // kept changes back into the queue.
    const CalmaListeleri& listeler() const { return listeler_; }
    int chkKarisik() const { return chkKarisik_; }
    int chkSarki() const { return chkSarki_; }
    bool chkYinele() const;
    bool hataKaldir() const;
    bool chkOtoEkle() const;
    QString sesBasligi() const { return sessiz_ ? sesiAcMetni() : sesMetni(); }
    int yurutResmi() const { return oynatici_.acik() ? 6 : 1; }
    int sesResmi() const { return sessiz_ ? 7 : 5; }
    int sesBar() const { return sesBar_; }
    bool sesAyarGorunur() const { return sesAyarGorunur_; }
    // Enabled state of barPlay's "play", "stop", "geri", "ileri".
    bool tusEtkin(const QString& key) const;
    // cmdSave(0), cmdSave(1), cmdDegis, cmdDelete.
    bool kuyrukTuslariEtkin() const { return kuyrukTuslari_; }
    // The playlist toolbar's "yukle", "lstRename", "sil" ("yeni" is always enabled).
    bool listeTuslariEtkin() const { return listeTuslari_; }
    QString lblPath() const { return kutu_.yol(); }
    QString txtAciklama() const { return kutu_.ad(); }
    bool btnEkleEtkin() const { return kutu_.ekleEtkin(); }
    QString btnEkleBasligi() const { return kutu_.ekleBasligi(); }
    QString cmdCalBasligi() const { return kutu_.calBasligi(); }
    bool cmdCalEtkin() const { return kutu_.calEtkin(); }
    int duzenlenenIndex() const { return kutu_.duzenlenen(); }
    // A track of the queue is being changed in the add-a-file box ("Değiştir").
    bool duzenleniyor() const { return kutu_.duzenleniyor(); }
    QString lblAktif() const;
    QString frameYurutmeBasligi() const;
    // The skip clip in the program folder.
    static QString atlamaKlibi() { return MuzikOynatici::atlamaKlibi(); }
    // The music file filter of both file dialogs.
    static QString muzikFiltresi();

    static QString yurutMetni() { return QStringLiteral("Yürüt"); }
    static QString duraklatMetni() { return QStringLiteral("Duraklat"); }
    static QString sesMetni() { return QStringLiteral("Ses"); }
    static QString sesiAcMetni() { return QStringLiteral("Sesi Aç"); }

signals:
    // The queue's tracks changed (the list is to be rebuilt).
    void kuyrukDegisti();
    // Anything else the page shows changed: the current track, captions, enabling, boxes.
    void durumDegisti();
    // lstPlay (and so cmbListe(0)) was refilled, renamed or lost an item.
    void calmaListeleriDegisti();
    // The caption of "play" (and of the notification-area item 0).
    void yurutBasligiDegisti(const QString& baslik);
    // sesBar's level changed: Slider2 follows it.
    void sesSeviyesiDegisti(int seviye);
    // The volume frame is shown: its slider takes the focus.
    void sesBarOdakIstendi();

private:
    static QString programBasligi() { return QStringLiteral("Vantoro Dorvale"); }

    void kaydet(int index, bool& devamet, const CalmaListeleri::Baslangic& bas);
    void aktifListeYap(int id, const QString& ad);
    std::optional<CalmaListeleri::KayitHedefi> kayitHedefi(int index, int listeId, const QString& listeAdi);
    bool bekleyenleriKaydet();
    void eklendi();
    void yuklemeSecimi(int onceki);
    void aktifListeyiGoster();
    void yurutBasligiYaz(const QString& baslik);
    // The shuffle and repeat-song boxes changed: the player draws by what they show.
    void seceneklerDegisti();
    void onizlemeHatasi();
    void ayarYaz(const QString& kolon, bool deger);
    void dbHatasi(const QString& ne, const std::exception& e);

    Baglam& b_;
    Prompts& prompts_;
    ZilServisi* zil_ = nullptr;
    Shell* shell_ = nullptr;

    MuzikOynatici oynatici_;
    // The queue as the player holds it; changed only through the player's calls.
    const YurutmeListesi& kuyruk_;
    DosyaKutusu kutu_;
    CalmaListeleri listeler_;
    // The music options' boxes save what is ticked: set when the start-up is done.
    bool tiklamaAktif_ = false;

    QString yurutBasligi_ = yurutMetni();
    bool sessiz_ = false; // the music is muted ("ses" reads "Sesi Aç")
    int sesBar_ = 50;
    bool sesAyarGorunur_ = false;
    int chkKarisik_ = 0;
    int chkSarki_ = 0;
    bool playTus_ = false, stopTus_ = false, geriTus_ = false, ileriTus_ = false;
    bool kuyrukTuslari_ = false;
    bool listeTuslari_ = false;
};

} // namespace dorvale
