#pragma once

#include <QWidget>

class QLabel;
class QProgressBar;
class QPushButton;
class QStatusBar;

namespace dorvale {

class Guncelleyici;

// The updater's window "Vantoro Dorvale Güncelleme": a progress bar, the buttons
// "Şimdi Yükselt", " İptal" and "Kapat", the full-setup link and a status bar. It shows
// what the update procedure reports and hands every click to it.
class FrmGuncel : public QWidget {
    Q_OBJECT
public:
    explicit FrmGuncel(Guncelleyici& guncelleyici, QWidget* parent = nullptr);

    QProgressBar* pbar() const { return pbar_; }
    QPushButton* basla() const { return basla_; }
    QPushButton* btniptal() const { return btniptal_; }
    QPushButton* cmdClose() const { return cmdClose_; }
    QLabel* lblActive() const { return lblActive_; }
    QLabel* durum() const { return durum_; }

    // Shows the procedure's state.
    void goster();

protected:
    void keyPressEvent(QKeyEvent* olay) override;
    void closeEvent(QCloseEvent* olay) override;

private:
    Guncelleyici& g_;
    QProgressBar* pbar_;
    QPushButton* basla_;
    QPushButton* btniptal_;
    QPushButton* cmdClose_;
    QLabel* lblActive_;
    QStatusBar* bar1_;
    QLabel* durum_;
};

} // namespace dorvale
