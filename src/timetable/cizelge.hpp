#pragma once

#include "cizelgepencereleri.hpp"
#include "erkenzilplani.hpp"
#include "saatmetni.hpp"
#include "servisler.hpp"

#include <QObject>
#include <QPointer>
#include <QTimer>

namespace dorvale {

struct Baglam;
class Clock;
class Prompts;
class CizelgeSayfasi;

// The timetable page's logic: the grid in memory, the cell editor, the unsaved-change
// indicator, distribution, copy, closed hours, the save into bell rows and the early
// bells. It creates its page (CizelgeSayfasi); the main window adds `sayfa()` as tab 1.
class Cizelge : public QObject, public CizelgeServisi {
    Q_OBJECT
public:
    Cizelge(Baglam& baglam, Prompts& prompts, ZilServisi& zil, Clock& saat, QObject* parent = nullptr);
    ~Cizelge() override;

    CizelgeSayfasi* sayfa() const { return sayfa_; }
    // The dialogs the toolbar opens (break-length editor, finder, reading hours, report).
    void setPencereler(CizelgePencereleri* pencereler);

    // CizelgeServisi
    void cizelgeHazirla() override;
    void saatyer(int index, bool timerCtrl) override;
    void kapalilariAc() override;
    void hucreBoya(bool acik, int satir, int sutun, int mod) override;
    void ararenk(bool acik) override;
    void TenefusAyar() override;
    void DersayarKaydet() override;
    void ders_baslangic() override;
    void cmdDersKaydet_Click(int index) override;
    void kayitliAyarAc() override;
    void tbarDersBtn_ButtonClick(const QString& key) override;
    void cizelgeYukle() override;
    QString hucreMetni(int satir, int sutun) const override;
    QString baslangicSaati(int gun) const override;
    void sihirbaz() override;
    void tenefusDuzenleyici() override;
    void okumaDuzenleyici() override;
    void raporla() override;
    bool tus(int key, Qt::KeyboardModifiers mods) override;
    bool degisiklikVar() const override;
    QString degisiklikMetni() const override;
    bool iptalEtkin() const override;
    std::vector<std::pair<int, int>> kapaliSaatler(qint32 listeId) const override;
    void baslangicTamamlandi() override;
    void yuklemeTamamlandi() override;

    // The mirrored controls of this page (lesson and break length, shift, morning count)
    // take the values of Baglam::ayar; nothing is signalled back.
    void ikizleriYenile();
    // The progress frame cerLoad and its bar, for the full reload.
    void yuklemeCercevesi(bool goster);
    void yuklemeIlerleme(int deger, int azami, const QString& metin);

    void dersBasliklari();
    void secilenleriAyarla(int mod);
    void btnDagit_Click();
    void btnUygula_Click();
    void tbarDagit_ButtonClick();
    void tenefusCizelgesiAc();
    void timerLbl_Timer();
    // The grid holds unsaved changes: the discard question ("Yaptığınız değişiklikler iptal
    // edilerek...") decides; true when there are none or the answer is Yes.
    bool degisikliklerBirakilsin();

    // State for the main window and tests.
    const HucreTablosu& hucreler() const { return hucreler_; }
    void hucreYaz(int satir, int sutun, const QString& metin);
    BaslangicKutulari baslangicKutulari() const;
    int hucreSatir() const { return hucreSatir_; }
    int hucreSutun() const { return hucreSutun_; }
    QString sonSaatMetni() const { return sonSaatMetni_; }
    QTimer& timerLbl() { return timerLbl_; }

signals:
    // A value shared with the settings page changed here (lesson or break length, shift,
    // morning count): the settings page should show Baglam::ayar again.
    void ortakAyarDegisti();
    // "Değişiklikleri İptal Et" answered Yes, or Ctrl+D: run the full reload (alanlar).
    void tamYenilemeIstendi();
    // A save made another timetable the active one ("Farklı Kaydet", or the first save):
    // the window's caption names it.
    void aktifCizelgeDegisti();

protected:
    bool eventFilter(QObject* nesne, QEvent* olay) override;

private:
    void baglantilariKur();
    void gostergeAc();
    void gostergeKapat();
    bool gostergeAcik() const { return timerLbl_.isActive(); }
    // Step 1 of a placement: a valid editor text goes into the cell under the editor.
    void editorIsle(bool timerCtrl);
    void editoruYerlestir(int satir, int sutun);
    void editorRengi();
    void hucreTiklandi(int satir, int sutun);
    void editorTusu(int tus, int imlec, bool* tuket);
    void editorOdakKaybi(Qt::FocusReason neden);
    void baslangicOdak(int i);
    void baslangicOdakKaybi(int i, Qt::FocusReason neden);
    void lstSaatTiklandi(int satir);
    void gunIsaretlendi(int oge);
    // A right-button press on the grid opens the grid's menu there; the current cell and
    // the selection stay as they were.
    void sagTik(const QPoint& konum);
    // Lessons whose start or end passes midnight are closed (and painted so) and noted as
    // closed for that reason; a lesson noted so whose times no longer pass midnight is
    // opened again. An hour the user closed stays as it is.
    void geceyiGecenleriKapat();
    // The lessons noted as closed for passing midnight that were not stored so already,
    // named for a box ("Pazartesi: 4, 5. Ders"); empty when there are none.
    QString geceKapaliMetni() const;
    // The save's check of the grid: the first cell whose end lies before its start (less
    // than 12 hours: a typing error, not midnight), as (lesson, weekday).
    std::optional<QPair<int, int>> tersHucre() const;
    void sekmeKapanis(const QString& anahtar, bool timerCtrl);
    void hata(const QString& metin);
    int sabahSayisi() const;
    void ogretimTiklandi();
    void dersSaatDegisti(int deger);
    void ortakUzunluk(int indeksDers, int deger);
    std::optional<QPair<int, int>> gecerliHucre() const;
    // The early bells' input from the lessons' cells (the switches, leads, shift and
    // morning count come from the settings).
    ErkenZilPlani::Girdi erkenGirdisi(const HucreTablosu& hucreler) const;
    // A time typed into the cell editor and not yet entered into its cell.
    bool editorBekliyor() const;
    // A start box whose text is not what the active timetable stores.
    bool baslangicDegisti(int gun) const;
    void baslangicDuzenlendi(int gun);
    // An unsaved change typed on the page: the indicator, its warning and "iptal" at once.
    void degisiklikGoster();

    Baglam& b_;
    Prompts& prompts_;
    ZilServisi& zil_;
    Clock& saat_;
    CizelgePencereleri bos_;
    CizelgePencereleri* pencereler_ = &bos_;
    QPointer<CizelgeSayfasi> sayfa_;

    HucreTablosu hucreler_;
    int hucreSatir_ = 1;
    int hucreSutun_ = 1;
    QString sonSaatMetni_;
    bool yeniYuklendi_ = false;
    // [weekday][lesson]: closed by the save or the distribution because it passes midnight
    // (not by the user); opened again once its times no longer pass it.
    AcikTablosu geceKapali_ {};
    // The hours stored closed for passing midnight by the last load or save: a save names
    // only the ones it closes itself.
    AcikTablosu kayitliGece_ {};
    // The start times as the active timetable stores them ("__:__" for none).
    BaslangicKutulari kayitliBaslangic_;
    bool baslangicYukleniyor_ = false;
    QString isaretliSayi_; // the morning count whose next row is painted light green
    int odakGun_ = 0;
    QTimer timerLbl_;
    bool kilit_ = false; // the grid's current cell is being moved by code
    bool dogrulama_ = false; // a leave check is showing its message
    bool ikizYukleniyor_ = false;
};

} // namespace dorvale
