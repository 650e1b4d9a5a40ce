#pragma once

#include <QProcess>
#include <QString>
#include <memory>

namespace dorvale::test {

// Writes a 16-bit PCM WAV of a sine tone (44.1 kHz stereo).
bool sinusWavYaz(const QString& yol, double saniye, double frekans = 880.0, double genlik = 0.5);

// A private PulseAudio server with a null sink for the whole test program, so the real
// player has an output without a sound card and without reaching the user's speakers.
// PULSE_SERVER points at it while it runs. `calisiyor()` is false where it cannot start.
class PulseSunucusu {
public:
    static PulseSunucusu& ornek(); // started on first use, stopped at exit
    bool calisiyor() const { return calisiyor_; }
    QString sunucu() const { return sunucu_; }
    QString monitor() const { return QStringLiteral("dorvale_test.monitor"); }
    void durdur();
    ~PulseSunucusu();

private:
    PulseSunucusu();
    std::unique_ptr<QProcess> surec_;
    QString klasor_;
    QString sunucu_;
    bool calisiyor_ = false;
};

} // namespace dorvale::test
