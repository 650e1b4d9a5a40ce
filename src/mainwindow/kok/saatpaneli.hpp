#pragma once

#include "servisler.hpp"

#include <QWidget>

class QLabel;

namespace dorvale {

class AMClock;

// The analog clocks of the main window: the current time, the next bell and the time
// left until it. The bell engine and the window push "HH:mm:ss" texts; when no bell
// remains today the next-bell clocks are covered by "Kapalı".
class SaatPaneli : public QWidget, public SaatServisi {
    Q_OBJECT
public:
    explicit SaatPaneli(QWidget* parent = nullptr);

    void simdikiSaat(const QString& saat) override;
    void sonrakiZil(const QString& saat) override;
    void kalanSure(const QString& saat) override;

    // No bell remains today: the next-bell and time-left clocks show "Kapalı".
    void kapali(bool kapali);
    // The caption under the time-left clock (lblKalan).
    void kalanMetni(const QString& metin);

    AMClock* saat(int index) const { return saatler_[index]; }
    bool kapaliMi() const { return kapali_; }
    QString kalanEtiketi() const;

private:
    AMClock* saatler_[3] = {};
    QLabel* kapaliEtiketi_[2] = {};
    QLabel* lblKalan_ = nullptr;
    bool kapali_ = false;
};

} // namespace dorvale
