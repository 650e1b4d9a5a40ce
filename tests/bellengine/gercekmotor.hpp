#pragma once

// A bell engine over the real player adapter and the private sound server of the platform
// tests: an entry bell of a tone written into the program folder (play length 2 s, no teacher
// bell) at each of today's `saatler`, and a clock that runs with the system clock from a
// chosen moment.

#include "motorortami.hpp"
#include "qtmediaplayer.hpp"
#include "sesortami.hpp"

#include <QAudioDevice>
#include <QDir>
#include <QMediaDevices>
#include <memory>

namespace dorvale::test {

class GercekMotor {
public:
    // Empty when the test cannot run here (why, for GTEST_SKIP); else the engine is built.
    // With `gercekSes`, the gate acts on it instead of the fake volume.
    QString kur(const QStringList& saatler, double saniye, SystemVolume* gercekSes = nullptr)
    {
        if (!pa.calisiyor() || pa.pid() <= 0)
            return QStringLiteral("no PulseAudio server could be started");
        if (QMediaDevices::audioOutputs().isEmpty())
            return QStringLiteral("no audio output");
        wav = ortam.programKlasoru() + QStringLiteral("/zil/ton.wav");
        QDir().mkpath(ortam.programKlasoru() + QStringLiteral("/zil"));
        if (!sinusWavYaz(wav, saniye))
            return QStringLiteral("the tone could not be written");
        for (const QString& s : saatler)
            if (!sqlCalistir(QStringLiteral("insert into DersCzlg (listeId, gunkod, derskod, saat, ziltip, acik) "
                                            "values (1, ?, 1, ?, 1, 1)"),
                    { bugun.dayOfWeek(), s }))
                return QStringLiteral("the bell rows could not be written");
        b.dersListeId = 1;
        b.ayar.lblYol[0] = wav;
        b.ayar.txtSure[0] = QStringLiteral("2");
        b.ayar.chkZil[2] = false;
        motor = std::make_unique<ZilMotoru>(
            b, clock, prompts, shell, gercekSes ? *gercekSes : static_cast<SystemVolume&>(ses), oynatici, muzik, saat);
        motor->calarEkle(muzik.oynatici);
        return {};
    }
    QDateTime an(int h, int m, int s, int ms = 0) const { return QDateTime(bugun, QTime(h, m, s, ms)); }

    // The server is up before Qt Multimedia looks for outputs the first time (the player below).
    PulseSunucusu& pa = PulseSunucusu::ornek();
    TestOrtami ortam;
    QString wav;
    const QDate bugun = QDate::currentDate();
    KaymisSaat clock { QDateTime(QDate::currentDate(), QTime(10, 59, 50)) };
    Baglam b;
    FakePrompts prompts;
    FakeShell shell;
    FakeSystemVolume ses;
    KayitliMuzik muzik;
    KayitliSaat saat;
    QtMediaPlayer oynatici;
    std::unique_ptr<ZilMotoru> motor;
};

} // namespace dorvale::test
