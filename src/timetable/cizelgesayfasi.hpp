#pragma once

#include <QFont>
#include <QWidget>
#include <array>

class QAction;
class QButtonGroup;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTableWidget;
class QToolBar;
class QToolButton;

namespace dorvale {

// The timetable page (tab 1 of the main window): the controls only. Cizelge fills them,
// reacts to them and holds the timetable's state.
class CizelgeSayfasi : public QWidget {
    Q_OBJECT
public:
    // Cell size of the grid and the cell editor: at least 1005 x 300 twips, wide enough
    // for "00:00-00:00" and the weekday names in the page's font.
    int hucreGenislik = 67;
    int basGenislik = 60; // the lesson names' column (" .Ders")
    int hucreYukseklik = 20;

    explicit CizelgeSayfasi(QWidget* parent = nullptr);
    ~CizelgeSayfasi() override;

    // The toolbar action of a button key ("Kaydet", "iptal", ...).
    QAction* dugme(const QString& anahtar) const;

    QWidget* tbarDersBtn = nullptr; // the toolbar: two rows of buttons, one action per key
    std::array<QLineEdit*, 7> mskBasla {};
    QListWidget* lstSaat = nullptr;
    QToolBar* tbarDagit = nullptr;
    QAction* btnTumuneUygula = nullptr;

    QGroupBox* ogretimCercevesi = nullptr;
    QRadioButton* optTekli = nullptr; // optOgretim(2)
    QRadioButton* optIkili = nullptr; // optOgretim(3)
    QSpinBox* txtDersSaat = nullptr; // txtDersSaat(1)
    QLabel* lblDersSaat = nullptr; // Label6(3)
    QSpinBox* txtDefDers = nullptr; // txtDefDers(1)
    QSpinBox* txtDefSure = nullptr; // txtDefSure(1)

    QTableWidget* liste = nullptr;
    QLineEdit* txtSaat = nullptr;
    QLabel* lblUyari = nullptr;

    QGroupBox* Frame13 = nullptr;
    QComboBox* cmbGunler = nullptr;
    QListWidget* lstGunler = nullptr;
    QPushButton* btnUygula = nullptr;
    QToolButton* btnGizle = nullptr;

    QFrame* cerLoad = nullptr;
    QProgressBar* barLoad = nullptr;

    QMenu* dersMenu = nullptr;
    std::array<QAction*, 5> mnuDgt {};

    static QStringList gunAdlari();

signals:
    void dugmeTiklandi(const QString& anahtar);
    // The page is going away (its controls are still there).
    void yokOluyor();

private:
    void araCubuguKur();
    QWidget* baslangicKur();
    QWidget* ogretimKur();
    void listeKur();
    void kopyaKur();

    QFont izgaraYazisi_; // the grid's and its editor's font
};

} // namespace dorvale
