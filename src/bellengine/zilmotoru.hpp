#pragma once

#include "baglam.hpp"
#include "servisler.hpp"
#include "seskapisi.hpp"

#include <QDateTime>
#include <QObject>
#include <QSet>
#include <QString>
#include <QTimer>
#include <QVector>
#include <array>
#include <functional>

namespace dorvale {

class Clock;
class Prompts;
class Shell;
class SystemVolume;
class MediaPlayer;

// One bell of today's list.
struct GunZili {
    QDateTime saat; // the held time (an entry bell moved earlier for the teacher bell)
    int ziltip = 0;
    int derskod = 0;
    int id = 0; // the row's ID
    QString kayitliSaat; // the row's stored time ("HH:MM")
    QDate gun; // the day the row rings on
};

// Today's bell list: the bells still to ring today, by held time.
struct GununZilleri {
    QVector<GunZili> ziller;
    int siradakiZil = 0; // index of the next bell (0-based)
    QDate zilListesiTarihi; // the day of the last build that found bells (tomorrow when built ahead of midnight)
    bool zilKalmadi = false; // the last build found none
    int zilSayisi() const { return static_cast<int>(ziller.size()); }
};

// The bell engine: today's bell list, the half-second tick that rings each bell at its
// second, the teacher bell, play lengths and announcements, ringing and previewing by hand,
// the hand-over to break music, and the sound gate with the PC's volume. No widgets: the
// pop-up, the pages and the clocks follow its signals and call its handlers.
// Its work is kept in one file per job: gununzilleri.cpp (today's list and the tick),
// hazirlik.cpp (preparing and starting a sound, the default file, the play-error box),
// sesinsonu.cpp (the teacher bell, the end step, announcements and the hand-over),
// ellecalma.cpp (rings by hand and previews) and zilmotoru.cpp (the frame, the pop-up's keys
// and the sound gate).
class ZilMotoru : public QObject, public ZilServisi {
    Q_OBJECT
public:
    ZilMotoru(Baglam& baglam, Clock& clock, Prompts& prompts, Shell& shell, SystemVolume& ses, MediaPlayer& mediaZil,
        MuzikServisi& muzik, SaatServisi& saat, QObject* parent = nullptr);
    ~ZilMotoru() override;

    // ZilServisi
    void uyari() override;
    bool sesCal() override;
    void sesAl() override;
    void sesAc(bool ac) override;
    void sesAcDonanim(bool ac) override;
    void sesSeviyeAyarla(int seviye) override;
    void sesKapisiniBaslat() override;
    bool zilVar() const override;
    MediaPlayer* zilCalar() override;
    bool zilListesiOkunamadi() const override { return listeHatali_; }
    void zilDinle(int tur, bool basili) override { chkplay_Click(tur, basili); }
    void zilDinlemeyiDurdur(int tur) override { chkstop_Click(tur); }
    bool zilDinleniyor(int tur) const override;
    void simdiCal(int zilIndex) override;
    void sesAyariAc() override { emit sesAyariIstendi(); }
    void sesiBirak() override;

    // Another player of the program (the music, a preview), which its own part drives: the
    // engine only follows its state, and while it plays the sound gate stays open.
    void calarEkle(const MediaPlayer& calar);

    // Timer handlers (tests call them after moving the clock).
    void timerUyari_Timer();
    void timerCtrl_Timer();
    void timerOgrt_Timer();
    void Timer1_Timer(int index);
    void Timer2_Timer();
    // A retry of a list build that failed.
    void yenidenDene();

    // Bell player events.
    void mediaZil_PlayStateChange(int newState);
    void mediaZil_MediaError();

    // Ringing by hand.
    void zilcal(int zilIndex);
    void zilDurdur();
    void chkplay_Click(int index, bool basili);
    void chkstop_Click(int index);
    void barOzelZil_ButtonClick(int index, const QString& key);
    void btnGozatZil_Click(int index);
    // Picks a bell row's file (kind 0..3): the new path, or empty when cancelled.
    QString btnGozat_Click(int index);
    // The play-error box, naming each file that could not be played (when known) and where
    // it belongs. At most one stands open; errors meanwhile add no second box.
    // `yerineVarsayilan`: the bell's default file played in place of `dosya`.
    void yurutmeHatasi(const QString& dosya = QString(), bool yerineVarsayilan = false);
    // The PC's sound output took no stream for a bell (one box at a time).
    void sesCikisiHatasi();

    // The bell pop-up's keys and its closing (frmUyari.kapat).
    bool uyariAcik() const { return uyariAcik_; }
    void uyariOynatTusu(bool basili);
    void uyariDurTusu();
    void uyariKapatTusu();
    void uyariKapat();

    // State, for the pages and tests.
    const GununZilleri& gununZilleri() const { return liste_; }
    int calanTur() const { return calanTur_; }
    bool anonsBekleniyor() const { return anonsBekleniyor_; }
    bool anonsCaliyor() const { return anonsCaliyor_; }
    bool muzikDuraklatildi() const { return muzik_.zilIcinDuraklatildi(); }
    bool elleCalindi() const { return elleCalindi_; }
    bool donanimSesAcik() const { return kapi_.donanimSesAcik(); }
    // The end-of-day question was asked today (start-up holds it during its build).
    bool kapatmaSoruldu() const;
    void setKapatmaSoruldu(bool v);
    QTimer& timerUyari() { return timerUyari_; }
    QTimer& timerCtrl() { return timerCtrl_; }
    QTimer& timerOgrt() { return timerOgrt_; }
    QTimer& timer1(int index) { return timer1_[static_cast<size_t>(index & 1)]; }
    QTimer& timer2() { return timer2_; }
    // Every timer of the engine, for tests that drive them in simulated time.
    QList<QTimer*> zamanlayicilar();
    // Another copy of the program rings the bells of this program folder from now on: this
    // one stops what it rings or plays and lets the bells pass; `yenidenCal` brings it back
    // with today's bells built again. The lists and settings stay as they are.
    void baskaKopyaCaliyor() override;
    void yenidenCal() override;
    QString programKlasoru() const { return klasor_; }
    // The break's one home. `yayinaGec`: the break begins, its music starts from the broadcast
    // playlist a moment later, as after an exit bell or its announcement (nothing when no bell
    // remains today or no playlist is there). `tenefusBitti`: the break is over (an entry or
    // exam bell, the teacher bell, a rebuild that finds a lesson under way or no bell left):
    // its music and whatever would start it again end.
    void yayinaGec();
    void tenefusBitti();
    // The caption of a ring-now toolbar (0..8) or a custom-bell toolbar (0..4).
    QString barcalBasligi(int index) const;
    QString ozelZilBasligi(int index) const;

signals:
    // The next-bell clocks are covered by "Kapalı" (no bells remain today) or shown.
    void kapaliDurumu(bool kapali);
    // The caption of lblKalan.
    void kalanSureMetni(const QString& metin);
    // A second start asked for the window.
    void pencereGosterIstendi();
    // The own message box is to be closed before the bell pop-up shows.
    void mesajKutusuKapatIstendi();
    // The bell pop-up.
    void uyariAcildi();
    void uyariKapandi();
    // A ring-now toolbar (ozel false: barcal 0..8; true: barOzelZil 0..4) shows "Çalıyor..." or "Şimdi Çal".
    void calmaDurumu(bool ozel, int index, bool caliyor);
    // A preview button of the settings page went up or down.
    void onizlemeDurumu(int index, bool basili);
    // The exam bell switched itself off after its end bell.
    void sinavKapatildi();
    // A custom bell's file changed.
    void ozelZilDegisti(int index);
    // The volume dialog is asked for.
    void sesAyariIstendi();

private:
    void tikBaslat();
    void tikHizala();
    void ogretmenBaslat();
    void onAcikGuncelle();
    bool sesIsteniyor() const;
    bool calarCaliyor() const;
    void kapiIstegi();
    void hazirla(const QString& dosya, const QString& varsayilan, int calanTur);
    void ogretmenHazirla();
    double duyulacakSure(int calanTur) const;
    void eskiSesiBirak(int korunanOnizleme = -1);
    bool basliklariGeriAl();
    void girisSaniyesindeMuzik(const GunZili& z, bool dusuruldu);
    void fadeOutKur(const GunZili& z, const QDateTime& simdiSn);
    QVector<GunZili> zilSatirlari(const QDate& gun, const QDateTime& enErken);
    void zilGecti(int k);
    void zilListesiKur();
    void kapatmaSorusu();
    bool gununSesiSuruyor() const;
    void kapatmaSorusunuDene();
    void digerSonrakiSaat();
    void uyariAc();
    void duyuruIptal();
    void elleDurduruldu();
    void ogretmenDusur();
    bool kendiZiliCaliyor() const;
    bool zilCaliyor() const;
    bool muzikCaliyor() const;
    void elleCalmaBasarisiz();
    void sesiYukle(const QString& dosya);
    void cal(const QString& varsayilan, bool yedekli);
    void bitisAdimi(int index);
    void yayiniBaslat();
    void varsayilanaDonSonra(quint64 calmaNo);
    void varsayilanCaldiDe(quint64 calmaNo);
    void onizlemeBirak(int index, bool sureSonu);
    void onizlemeCal(int index);
    void ogretmenZiliCal();
    void sonraCalistir(std::function<void()> is);
    int sayi(const QString& metin) const;

    bool baskaKopya_ = false;
    Baglam& b_;
    AyarKaydi& ayar_;
    Clock& clock_;
    Prompts& prompts_;
    Shell& shell_;
    SesKapisi kapi_; // the output side of the sound gate
    MediaPlayer& mediaZil_;
    MuzikServisi& muzik_;
    SaatServisi& saat_;
    QString klasor_;

    QTimer timerUyari_;
    QTimer hizalama_;
    QTimer timerCtrl_;
    QTimer timerOgrt_;
    QTimer ogrtHizalama_;
    std::array<QTimer, 2> timer1_;
    QTimer timer2_;
    QTimer timerYeniden_;
    QTimer geceOncesi_; // the next day's bells are looked for shortly before midnight

    GununZilleri liste_;
    QDate kapatmaGunu_; // the day the end-of-day question was asked on
    bool sonZilGecti_ = false; // the day's last bell has just rung or passed
    bool kapatmaBekliyor_ = false; // the end-of-day question waits for the day's last sound to end
    bool listeHatali_ = false;
    bool listeHataGosterildi_ = false;
    // The rows rung, passed or dropped on `islenenGun_`, by stored time and kind.
    QSet<QString> islenenler_;
    QDate islenenGun_;
    static QString islenenAnahtar(const GunZili& z);
    void islendi(const GunZili& z);
    bool islendiMi(const GunZili& z) const;
    QDate sonKurulumTarihi_; // the day of the last build that could read the rows

    // Ringing state.
    int calanTur_ = 0;
    QDateTime calmaBaslangic_;
    QDateTime girisZilSaati_;
    bool anonsBekleniyor_ = false;
    bool anonsCaliyor_ = false;
    bool normalZil_ = false;
    bool varsayilanaDon_ = false;
    bool elleCalindi_ = false;
    bool barcalCaliyor_ = false;
    bool ozelZilCaliyor_ = false;
    int calanButon_ = 0;
    std::array<bool, 4> onizleme_ { false, false, false, false };

    // Each sound loaded into the bell player gets a number; events are judged by it.
    quint64 calmaNo_ = 0;
    quint64 zamanliCalmaNo_ = 0; // the scheduled bell (or teacher bell) that may fall back
    QString zamanliVarsayilan_; // its default file
    bool varsayilanDenendi_ = false;
    bool calisiyor_ = false; // inside a ring step (errors are followed up by the step)
    quint64 anonsCalmaNo_ = 0;
    quint64 onizlemeCalmaNo_ = 0;
    quint64 cikisCalmaNo_ = 0; // a scheduled exit bell whose end hands over to break music
    bool cikisYayini_ = false;
    bool yayinBekliyor_ = false; // the hand-over to break music is posted
    QDateTime fadeZili_; // the bell towards which the music fade-out was started
    bool cikisAnons_ = false; // the announcement playing follows an exit bell
    quint64 basarisizCalmaNo_ = 0; // the sound whose play failed for good
    quint64 elleCalmaNo_ = 0; // the sound rung by hand (ring-now, custom bell)
    bool hataKutusuAcik_ = false;
    quint64 uyariCalmaNo_ = 0; // the sound the pop-up was opened for
    bool uyariAcik_ = false;
    qint64 onAcmaSaniyesi_ = -1; // the announcement pre-open of the watched sound ran
    QDateTime hazirlanan_; // the bell whose sound was prepared ahead
    bool ogretmenHazir_ = false; // the armed teacher bell's sound was prepared

    // The output is held open ahead of a sound about to start: the next bell, the armed
    // teacher bell, the announcement after the sound now playing (sesOnAcik is their sum).
    bool zilOnAcik_ = false;
    bool ogretmenOnAcik_ = false;
    bool anonsOnAcik_ = false;
    bool kapiBekliyor_ = false;
    int bekleyenSeviye_ = -1; // the bell level a load asked for before the gate started
    bool kapiKapaliTutulur() const;
    QList<const MediaPlayer*> calarlar_; // the other players of the program
    QString zamanliDosya_; // the own file of the scheduled ring that may fall back
};

} // namespace dorvale
