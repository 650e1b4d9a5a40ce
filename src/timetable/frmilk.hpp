#pragma once

#include <QDialog>
#include <array>
#include <functional>

class QAction;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QStackedWidget;
class QToolBar;

namespace dorvale {

struct Baglam;
class Cizelge;
class Prompts;

// The set-up wizard "Pratik Kurulum Sihirbazı": five pages (welcome, lesson and break
// length, the first-lesson start of each weekday, whether the grid is to be filled, done).
// On "Son" it writes its values into the timetable page and the settings, runs the
// distribution when asked, the settings save and the timetable save, in this order.
// It always opens with 40, 10, empty start boxes and "fill the grid" chosen.
class FrmIlk : public QDialog {
    Q_OBJECT
public:
    // What the wizard runs outside the timetable page.
    struct Islemler {
        // The settings save of the settings page (cmdKaydet_Click).
        std::function<void()> ayarKaydet;
        // The break-length editor, shown modally, its default-break box set to the text.
        std::function<void(const QString& varsayilanTenefus)> tenefusDuzenleyici;
        // The help topic of a context number (F1).
        std::function<void(int baglam)> yardim;
    };
    static constexpr int kYardimBaglami = 10005;

    FrmIlk(Baglam& baglam, Prompts& prompts, Cizelge& cizelge, Islemler islemler, QWidget* parent = nullptr);
    ~FrmIlk() override;

    int sayfa() const { return sayfa_; }
    int odakGun() const { return odakGun_; }

    // "İleri" / "Son", and "Geri".
    void ileri_Click();
    void geri_Click();
    // "Tenefüs Sürelerini Ayrıntılı Olarak Ayarlamak İstiyorum".
    void btnTenefus_Click();
    // "Tümüne Uygula": the focused box's time into all seven boxes.
    void tbarDagit_ButtonClick();
    // A click on an hour of the hour list (row 0..23).
    void lstSaat_Click(int satir);
    // A start box gains the focus (the hour list and "Tümüne Uygula" show up at it).
    void baslangicOdak(int gun);
    // The leave check of a start box: false (after the message) when it holds neither
    // "__:__" nor a time of day.
    bool kutuDogrula(int gun);

    QStackedWidget* Frame = nullptr;
    QSpinBox* txtDefDers = nullptr;
    QSpinBox* txtDefSure = nullptr;
    QPushButton* btnTenefus = nullptr;
    std::array<QLineEdit*, 7> mskBasla {};
    QToolBar* tbarDagit = nullptr;
    QAction* btnUygula = nullptr;
    QListWidget* lstSaat = nullptr;
    std::array<QRadioButton*, 2> ayar {};
    QPushButton* geri = nullptr;
    QPushButton* ileri = nullptr;
    QPushButton* btniptal = nullptr;

protected:
    void keyPressEvent(QKeyEvent* olay) override;

private:
    void arayuzKur();
    QWidget* sayfaMetin(const QString& metin);
    QWidget* sureSayfasi();
    QWidget* baslangicSayfasi();
    QWidget* secimSayfasi();
    void sayfaGoster();
    int kutuIndeksi(const QWidget* w) const;
    int gecersizKutu() const;
    void odakDegisti(QWidget* eski, QWidget* yeni);
    // "Son": the values into the timetable page and the settings, then the saves.
    void bitir();

    Baglam& b_;
    Prompts& prompts_;
    Cizelge& cizelge_;
    Islemler islemler_;
    int sayfa_ = 0;
    int odakGun_ = 0;
    bool dogrulama_ = false; // a leave check is showing its message
};

} // namespace dorvale
