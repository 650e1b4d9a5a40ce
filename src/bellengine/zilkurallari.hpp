#pragma once

// Decisions of the bell engine that depend on nothing but their inputs: which sound a
// bell kind rings with, what the music does at a bell, the time-left texts, the volume
// key steps and the questions asked before a sound played by hand.

#include "baglam.hpp"

#include <QString>
#include <QtGlobal>
#include <optional>

namespace dorvale::zilkurallari {

// Bell sound kinds (zilCesidi).
enum ZilCesidi : int {
    GirisZili = 0,
    CikisZili = 1,
    OgretmenZili = 2,
    OkumaZili = 3,
    SaygiDurusu = 4,
    OnuncuYilMarsi = 5,
    MarsSozlu = 6,
    MarsSozsuz = 7,
    Siren = 8,
};

// calanTur of a scheduled anthem (played to its end, no play length, no announcement).
inline constexpr int kMarsCalanTur = 4;

// What the break music does at a bell.
enum class MuzikEylemi {
    Dokunma, // left alone (exit kinds)
    KuralM, // paused for the teacher bell when "Öğretmen ziline kadar çal" asks for it, else stopped
    Durdur, // stopped
};

// The decision of the bell tick for a due bell of kind `ziltip`.
struct ZilKarari {
    bool calar = false; // false: the kind is switched off (or unknown): the bell passes silently
    int calanTur = 0;
    QString dosya; // the file to play
    QString varsayilan; // the kind's default file (empty when there is none to fall back to)
    MuzikEylemi muzik = MuzikEylemi::Dokunma;
    bool anons = false; // an announcement follows (before the last-bell and early-bell rules)
    bool sinaviKapat = false; // an exam-end bell switches the exam bell off
};

// The file of a sound kind below the program folder ("/zil/giris.mp3"...).
QString sabitDosya(int zilCesidi);
// The announcement that follows a sound of calanTur 0..3 (empty for other values).
QString anonsDosyasi(int calanTur);
// The default file of a due bell of kind `ziltip`: giris for odd kinds, cikis for even, okuma for 8.
QString varsayilanDosya(int ziltip, const QString& programKlasoru);
// The trimmed path box of kind 0..3, or its default file when the box is empty.
QString zilDosyasi(const AyarKaydi& ayar, int calanTur, const QString& programKlasoru);

// An early bell (kind 7) rings when its own switch is ticked: the timetable writes the
// morning row with `derskod` 0 and the afternoon row with the first afternoon lesson.
bool onceZiliAcik(const AyarKaydi& ayar, int derskod);

ZilKarari zilKarari(const AyarKaydi& ayar, int ziltip, int derskod, const QString& programKlasoru);

// The time-left caption and clock of the bell tick: n = whole minutes to the bell's minute
// minus one, s = seconds of the current time.
QString kalanSureEtiketi(int n, int s);
QString kalanSureSaati(int n, int s);
// The caption right after a build: "Kalan Süre: 12" (minutes from now's minute to the bell's).
QString ilkKalanSureEtiketi(int dakika);

// Key presses that take the master volume to `seviye` of 100: always 50 down (to 0 from any
// level), then seviye/2 up (an odd level is raised to the next even one, above 100 is 100).
struct SesAdimlari {
    int azalt = 50;
    int artir = 0;
};
SesAdimlari sesAdimlari(int seviye);

// The saved left/right levels read from the wave-out volume: a silent channel is saved as 32767.
struct SolSag {
    int sol = 32767;
    int sag = 32767;
};
SolSag sesDuzeyleri(quint32 dalga);

// The questions before a sound played by hand, by the kind of the next bell and of the one
// after it (0 = none). Each question is asked in turn; the first Yes allows the sound.
QStringList sesCalSorulari(int sonrakiTip, int ondanSonrakiTip);

} // namespace dorvale::zilkurallari
