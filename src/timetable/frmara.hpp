#pragma once

#include "listebulucu.hpp"

#include <QDialog>

class QGroupBox;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace dorvale {

struct Baglam;
class Prompts;

// "Kayıt Bul": the list finder for saved timetables (frmtip 1) or break-length lists
// (frmtip 2). The opener connects the signals and shows it modally.
class FrmAra : public QDialog {
    Q_OBJECT
public:
    FrmAra(Baglam& baglam, Prompts& prompts, int frmtip, QWidget* parent = nullptr);

    int frmtip() const { return bulucu_.frmtip(); }
    ListeBulucu& bulucu() { return bulucu_; }

    // Grid format: the name and description columns of the rows shown now.
    void gridDuzenle();
    void txtAra_Change();
    void btnTamam_Click();
    void btnSil_Click();

    QGroupBox* cerceve = nullptr; // "Aranan"
    QLineEdit* txtAra = nullptr;
    QGroupBox* gridCerceve = nullptr; // carries the grid caption
    QTableWidget* gridListe = nullptr;
    QPushButton* btnTamam = nullptr;
    QPushButton* btnSil = nullptr;
    QPushButton* btniptal = nullptr;

signals:
    // A timetable was chosen, or the active one deleted: the main window's full reload.
    void alanlarIstendi();
    // A break-length list was chosen, or the active one deleted: the editor reloads.
    void tenefusListesiDegisti();

protected:
    void keyPressEvent(QKeyEvent* olay) override;

private:
    int seciliSatir() const;

    ListeBulucu bulucu_;
};

} // namespace dorvale
