#pragma once

#include <QTimer>
#include <QWidget>

class QToolButton;

namespace dorvale {

class AMClock;
class Clock;
class ZilMotoru;

// The bell pop-up "Zil": slides up into the bottom-right corner at each scheduled bell and
// teacher bell, shows a live analog clock and offers play/pause, stop and close for the
// bell player.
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
    AMClock* saat() const { return AMClock1_; }
    bool kayiyor() const { return kaydirma_.isActive(); }
    // The clock's step, every 100 ms while the window is open.
    void Timer1_Timer();
    bool saatIsliyor() const { return saatTimer_.isActive(); }

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    // Sets the clock up as the window's load does, each time the window opens.
    void Form_Load();
    void kaydir();

    ZilMotoru& motor_;
    Clock& clock_;
    AMClock* AMClock1_ = nullptr;
    QToolButton* oynat_ = nullptr;
    QToolButton* dur_ = nullptr;
    QToolButton* kapat_ = nullptr;
    QTimer saatTimer_;
    QTimer kaydirma_;
    int adim_ = 0;
};

} // namespace dorvale
