#pragma once

#include <QWidget>
#include <array>
#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSlider;

namespace dorvale {

struct Baglam;
class Clock;
class DbError;
class Prompts;
class ZilServisi;
class CizelgeServisi;
class MuzikServisi;
class SayiKutusu;

// The settings page "Genel Ayarlar[F5]": every control of the settings record and of the
// option values. Each control writes its value into Baglam::ayar in its change handler and
// does what the option asks at once (one-column writes, registry values, enabling the
// controls that belong to it). Setting a control from code runs its handler only when the
// value changes, so the load and the defaults pass through the same handlers as the user.
class AyarSayfasi : public QWidget {
    Q_OBJECT
public:
    AyarSayfasi(Baglam& baglam, Prompts& prompts, ZilServisi& zil, CizelgeServisi& cizelge, MuzikServisi& muzik,
        QWidget* parent = nullptr);
    ~AyarSayfasi() override;

    // The day of the save (exam rows) comes from here; the system clock unless set.
    void saatKaynagi(const Clock& saat);

    // The schema upgrade of the settings table; never throws.
    void alanCtrl();
    // The settings load. Throws DbError when the settings row cannot be read (the caller
    // reports it); after the row has been put on the page nothing more is thrown.
    // `sesDuzeyleri` false: the volumes (PC, bells, music) are left as they are, as the
    // reload after a playlist save needs.
    void ayarYukle(bool sesDuzeyleri = true);
    // The settings save (toolbar button, F2, automatic saves, first start, wizard).
    void cmdKaydet_Click();
    // The same, with its outcome: false after an anthem message or a shown failure.
    // `sessiz`: the session is ending and nobody answers a box; what cannot be saved is
    // left out without a message.
    bool kaydet(bool sessiz = false);
    // Asks, then varsayilanAyarlar().
    void cmdVarsayilan_Click();
    // The factory defaults, through the controls' handlers.
    void varsayilanAyarlar();
    // Once per user: the update check and the start with the session switched on.
    void ilkAcilisAyarlari();
    // "Bilgisayarım başladığında programı otomatik olarak çalıştır": stores the option and
    // writes or removes the auto-start entry.
    void chkStart_Click(bool v);

    // Boxes the start-up sets: the update check from `Update`, auto-save after the release
    // notes. Each runs its handler when the value changes.
    void chkCtrlAyarla(bool acik);
    void chkOtoKayitAyarla(bool acik);

    // The main window tells the page the left toolbar's bell-system button state
    // (pressed = bell system off); the save stores it as `aktif`.
    void uyariDurumu(bool basili);

    // Refills cmbListe(0) from the playlists; the chosen one stays chosen by its ID, and a
    // chosen list that is gone leaves no entry selected.
    void cmbListeYenile();
    // The timetable page's twin boxes (lesson and break length, morning lesson count,
    // shift) were changed there and written into Baglam::ayar's index 1: take them over.
    void ikizlerdenAl();

    // Music options kept on the music page; the load and the defaults set them here and
    // run their handlers (optHata_Click, chkKarisik_Click, chkYinele_Click, chkSarki_Click).
    void optHataAyarla(bool kaldir);
    void chkKarisikAyarla(bool acik);
    void chkYineleAyarla(bool acik);
    void chkSarkiAyarla(bool acik);

    // The file dialog of the bell rows ("Değiştir...").
    void btnGozat_Click(int index);
    // The "Zil" frame's toolbar by key: "okuma" the reading-hour editor, "ses" the
    // left/right volume dialog; any other key does nothing.
    void barokuma_ButtonClick(const QString& key);

    // Leaving the level sliders (stores the level while auto-save is on).
    void slider1Birakildi();
    void slider2Birakildi();

    // The bell engine reports a preview of a bell row started or ended (its button up/down).
    void onizlemeDurumu(int index, bool basili);
    // The exam bell switched itself off after its end bell.
    void sinavKapat();
    // The music level changed elsewhere (the music page's slider).
    void slider2Ayarla(int seviye);
    // "Seçileni listeye otomatik ekle" was changed on the music page: show the stored value.
    void chkOtoEkleGoster();

signals:
    // The load found the bell system switched off (true = the button is pressed) or on.
    void uyariDugmesiYuklendi(bool basili);
    // A twin value the timetable page shows changed (Baglam::ayar index 1 and the shift).
    void ikizDegisti();
    // A save has been written (the caption may show a new institution name).
    void kaydedildi();
    // The load has read the custom bells' files (shown on the ring-now page).
    void ozelZillerYuklendi();

protected:
    bool eventFilter(QObject* nesne, QEvent* olay) override;

private:
    void arayuzKur();
    void baglantilariKur();
    void sayiKutusuBagla(QLineEdit* kutu, std::function<void(const QString&)> isleyici);
    void hataGoster(const QString& metin, const DbError& e);
    // First start on an empty settings table: stores what the pages show of the factory
    // defaults that the save does not write, so that the next start shows the same.
    void varsayilanlariSakla();
    void secenekleriYukle(bool yalnizKayitli = false);
    void ozelZilleriYukle();
    void uyariYenile();
    bool otoKayit() const;

    // Handlers.
    void chkZil_Click(int i);
    void chkMars_Click(int k);
    void chkSinav_Click();
    void chkYayin_Click();
    void chkOnce_Click(int i);
    void chkSesKontrol_Click();
    void optOgretim_Click(int i);
    void txtOnce_Change(int i);
    void txtDersSaat_Change();

    Baglam& baglam_;
    Prompts& prompts_;
    ZilServisi& zil_;
    CizelgeServisi& cizelge_;
    MuzikServisi& muzik_;
    const Clock* saat_;

    // Bells: entry, exit, teacher, reading hour.
    std::array<QCheckBox*, 4> chkZil_ {};
    std::array<QLineEdit*, 4> lblYol_ {};
    std::array<QPushButton*, 4> btnGozat_ {};
    std::array<QPushButton*, 4> chkplay_ {};
    std::array<QPushButton*, 4> chkstop_ {};
    std::array<SayiKutusu*, 4> txtSure_ {};
    std::array<QLabel*, 4> lblSure_ {};
    SayiKutusu* txtsonra_ = nullptr;
    std::array<QLabel*, 2> label7_ {};
    QCheckBox* chkSes_ = nullptr;
    QCheckBox* chkDahil_ = nullptr;
    std::array<QCheckBox*, 2> chkOnce_ {};
    std::array<SayiKutusu*, 2> txtOnce_ {};

    // Lengths.
    SayiKutusu* txtDefDers_ = nullptr;
    SayiKutusu* txtDefSure_ = nullptr;

    // Anthem.
    std::array<QCheckBox*, 4> chkMars_ {};
    std::array<QComboBox*, 4> cmbMarsgun_ {};
    std::array<QLabel*, 4> label8_ {};
    std::array<QLineEdit*, 4> mskMars_ {};
    std::array<QRadioButton*, 2> optMars_ {};

    // Exam bell.
    QCheckBox* chkSinav_ = nullptr;
    std::array<QLabel*, 2> label9_ {};
    std::array<QLineEdit*, 2> sinavSaat_ {};

    // Break music.
    QCheckBox* chkYayin_ = nullptr;
    QLabel* lblListe_ = nullptr;
    QComboBox* cmbListe_ = nullptr;
    QCheckBox* chkOtoEkle_ = nullptr;
    QCheckBox* chkFadeIn_ = nullptr;
    QCheckBox* chkFadeOut_ = nullptr;
    QCheckBox* chkDevamEt_ = nullptr;

    // Levels.
    QSlider* slider1_ = nullptr;
    QSlider* slider2_ = nullptr;

    // Shift and morning lesson count.
    std::array<QRadioButton*, 2> optOgretim_ {};
    QLabel* lblDersSaat_ = nullptr;
    SayiKutusu* txtDersSaat_ = nullptr;

    // Sound output, options, custom bells, institution.
    QCheckBox* chkSesKontrol_ = nullptr;
    QCheckBox* chkOtoKayit_ = nullptr;
    QCheckBox* chkStart_ = nullptr;
    QCheckBox* chkCtrl_ = nullptr;
    QCheckBox* chkkapaKontrol_ = nullptr;
    QCheckBox* chkKapat_ = nullptr;
    QLineEdit* txtKurumAdi_ = nullptr;
    QPushButton* cmdKaydet_ = nullptr;
    QPushButton* cmdVarsayilan_ = nullptr;

    bool suzuluyor_ = false;
};

} // namespace dorvale
