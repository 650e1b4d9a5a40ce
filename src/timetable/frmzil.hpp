#pragma once

#include "tenefuslistesi.hpp"

#include <QDialog>
#include <array>
#include <functional>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QSpinBox;
class QToolButton;

namespace dorvale {

struct Baglam;
class Prompts;

// "Tenefüs Çizelgesi": the break-length editor. 133 minute boxes (7 weekdays x 19
// breaks), filling, copying a weekday, saving as a named break-length list, opening a
// saved list through the finder and distributing the lesson times. The boxes are a
// working copy: only a save changes the break table and the database.
class FrmZil : public QDialog {
    Q_OBJECT
public:
    static constexpr int kYardimBaglami = 10006;

    struct Baglantilar {
        // The timetable page's distribution (btnDagit_Click).
        std::function<void()> dagit;
        // Opens the help pages at a context number (F1).
        std::function<void(int)> yardim;
        // Shows a dialog modally (the list finder); exec() when not given.
        std::function<void(QDialog&)> goster;
        // The finder chose a timetable or deleted the active one: the full reload.
        std::function<void()> alanlar;
    };

    FrmZil(Baglam& baglam, Prompts& prompts, Baglantilar baglantilar, QWidget* parent = nullptr);

    // Loads the active break-length list into the break table and the boxes.
    void ayarYukle();
    // Brings the open editor to the front with the focus in the minute box used last.
    void odaklan();

    // Handlers of the buttons and keys.
    void btnKAyit_Click(int index);
    void btnDagit_Click();
    void cmdOpen_Click();
    void cmdClose_Click();
    void btnHepsi_Click();
    void uygulaAsagi_Click(); // F7, the column of the last box
    void uygulaSaga_Click(); // F8, the row of the last box
    void btnUygula_Click(); // F10, copy a weekday

    // The boxes' texts, box d * 19 + r.
    TenefusListesi::Kutular kutular() const;
    void kutulariYaz(const TenefusListesi::Kutular& k);
    int sonKutu() const { return sonKutu_; }
    bool varsayilanOdakta() const { return varsayilanOdakta_; }

    QSpinBox* txtDef = nullptr; // "Varsayılan Tenefüs Süresi(Dk)"
    QPushButton* btnHepsi = nullptr;
    QLineEdit* txtAciklama = nullptr;
    std::array<QLineEdit*, TenefusListesi::kKutuSayisi> sure {};
    std::array<QLabel*, TenefusListesi::kTenefusSayisi> Label1 {};
    QToolButton* sayacYukari = nullptr; // the up-down of the focused box
    QToolButton* sayacAsagi = nullptr;
    QToolButton* uygulaAsagi = nullptr;
    QPushButton* uygulaSaga = nullptr;
    QLabel* lblUyari = nullptr;
    QComboBox* cmbGunler = nullptr;
    QListWidget* lstGunler = nullptr;
    QPushButton* btnUygula = nullptr;
    std::array<QPushButton*, 2> btnKAyit {};
    QPushButton* btnDagit = nullptr;
    QPushButton* cmdOpen = nullptr;
    QPushButton* cmdClose = nullptr;

protected:
    bool eventFilter(QObject* nesne, QEvent* olay) override;
    void keyPressEvent(QKeyEvent* olay) override;

private:
    void kutuOdak(int i);
    bool kutuTusu(int i, QKeyEvent* olay);
    void kutuDegisti(int i);
    void gunIsaretlendi(int oge);
    void odakla(int i);
    QString kaynakDeger() const;

    Baglam& b_;
    Prompts& prompts_;
    Baglantilar baglantilar_;
    TenefusListesi liste_;
    int sonKutu_ = 0;
    bool varsayilanOdakta_ = false;
    bool isaretleniyor_ = false;
    QWidget* izgara_ = nullptr;
};

} // namespace dorvale
