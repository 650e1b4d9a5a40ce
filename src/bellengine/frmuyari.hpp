#pragma once

#include <QTimer>
#include <QWidget>

class QLabel;
class QToolButton;

namespace dorvale {

class Clock;
class ZilMotoru;

// The bell pop-up "Zil": slides up into the bottom-right corner at each scheduled bell and
// teacher bell, shows the time and offers play/pause, stop and close for the bell player.
// It follows the engine: shown on uyariAcildi, hidden on uyariKapandi; its keys call the
// engine, which acts only while the bell player still plays the pop-up's own ring.
class FrmUyari : public QWidget {
    Q_OBJECT
public:
    FrmUyari(ZilMotoru& motor, Clock& clock, QWidget* parent = nullptr);

    void goster();
    QToolButton* oynatTusu() const { return oynat_; }
    QToolButton* durTusu() const { return dur_; }
    QToolButton* kapatTusu() const { return kapat_; }
    QString saatMetni() const;
    bool kayiyor() const { return kaydirma_.isActive(); }

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    void kaydir();
    void saatiGoster();

    ZilMotoru& motor_;
    Clock& clock_;
    QLabel* saat_ = nullptr;
    QToolButton* oynat_ = nullptr;
    QToolButton* dur_ = nullptr;
    QToolButton* kapat_ = nullptr;
    QTimer saatTimer_;
    QTimer kaydirma_;
    int adim_ = 0;
};

} // namespace dorvale
