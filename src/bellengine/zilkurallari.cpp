/*
 * Works out bell decisions and texts from the arguments alone, with no state kept between calls.
 * At its centre, zilKarari checks the switch of a due bell's kind, picks the user's file or the
 * default below the program folder, and says what happens to music and announcement. It only
 * describes the ring; carrying it out is left to the caller. The other functions stand apart and
 * turn numbers into time-left texts, volume key steps, saved levels and questions.
 */
#include "zilkurallari.hpp"

#include "kayit.hpp"
#include "yardimci.hpp"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace dorvale::zilkurallari {

// The paths start with a slash because callers append them straight to the program folder. An
// unknown kind gives an empty string, which would leave just the folder; the callers in this file
// pass defined kinds only.
QString sabitDosya(int zilCesidi)
{
    switch (zilCesidi) {
    case GirisZili:
        return u"/zil/giris.mp3"_s;
    case CikisZili:
        return u"/zil/cikis.mp3"_s;
    case OgretmenZili:
        return u"/zil/ogretmen.mp3"_s;
    case OkumaZili:
        return u"/zil/okuma.mp3"_s;
    case SaygiDurusu:
        return u"/zil/saygidurus.mp3"_s;
    case OnuncuYilMarsi:
        return u"/zil/10yilmarsi.mp3"_s;
    case MarsSozlu:
        return u"/zil/marssozlu.wmv"_s;
    case MarsSozsuz:
        return u"/zil/marssozsuz.wmv"_s;
    case Siren:
        return u"/zil/siren.mp3"_s;
    default:
        return {};
    }
}

QString anonsDosyasi(int calanTur)
{
    switch (calanTur) {
    case 0:
        return u"/zil/anons/iyiderslerOgrenci.mp3"_s;
    case 1:
        return u"/zil/anons/iyitenefusler.mp3"_s;
    case 2:
        return u"/zil/anons/iyiderslerOgrt.mp3"_s;
    case 3:
        return u"/zil/anons/okumaanons.mp3"_s;
    default:
        return {};
    }
}

QString varsayilanDosya(int ziltip, const QString& programKlasoru)
{
    // Must come before the parity test: the reading hour is kind 8, which is even and would
    // otherwise get the exit bell.
    if (ziltip == OkumaSaati)
        return programKlasoru + sabitDosya(OkumaZili);
    return programKlasoru + sabitDosya(ziltip % 2 == 1 ? GirisZili : CikisZili);
}

QString zilDosyasi(const AyarKaydi& ayar, int calanTur, const QString& programKlasoru)
{
    // Guards the array access below; other kinds have no path box.
    if (calanTur < 0 || calanTur > 3)
        return {};
    const QString yol = ayar.lblYol[static_cast<size_t>(calanTur)].trimmed();
    return yol.isEmpty() ? programKlasoru + sabitDosya(calanTur) : yol;
}

bool onceZiliAcik(const AyarKaydi& ayar, int derskod)
{
    return derskod > 0 ? ayar.chkOnce[1] : ayar.chkOnce[0];
}

ZilKarari zilKarari(const AyarKaydi& ayar, int ziltip, int derskod, const QString& programKlasoru)
{
    ZilKarari k;
    const QString d = varsayilanDosya(ziltip, programKlasoru);
    // A path box holding only blanks counts as empty and falls back to the kind's default.
    auto yol = [&](int tur) {
        const QString y = ayar.lblYol[static_cast<size_t>(tur)].trimmed();
        return y.isEmpty() ? d : y;
    };
    switch (ziltip) {
    case DersGiris:
    case OnceZili:
    case SinavBaslangic: {
        // Entry, early and exam-start bells share the entry sound but each has its own switch;
        // chkSinav governs both the start and the end of an exam.
        const bool acik = ziltip == DersGiris ? ayar.chkZil[0]
            : ziltip == OnceZili              ? onceZiliAcik(ayar, derskod)
                                              : ayar.chkSinav;
        // k is still untouched here, so calar is false and the music is left alone.
        if (!acik)
            return k;
        k.calar = true;
        k.calanTur = GirisZili;
        k.dosya = yol(0);
        k.varsayilan = d;
        // No teacher bell follows an exam's start: the break ends with it, as the teacher bell
        // would end it.
        k.muzik = ziltip == SinavBaslangic ? MuzikEylemi::Durdur : MuzikEylemi::KuralM;
        k.anons = ayar.chkSes && ziltip != OnceZili;
        return k;
    }
    case DersCikis:
    case SinavBitis:
        if (!(ziltip == DersCikis ? ayar.chkZil[1] : ayar.chkSinav))
            return k;
        k.calar = true;
        k.calanTur = CikisZili;
        k.dosya = yol(1);
        k.varsayilan = d;
        k.muzik = MuzikEylemi::Dokunma;
        k.anons = ayar.chkSes;
        // Set only when the end bell really rings, since a switched-off exam bell has already
        // returned above.
        k.sinaviKapat = ziltip == SinavBitis;
        return k;
    case OkumaSaati:
        if (!ayar.chkZil[3])
            return k;
        k.calar = true;
        k.calanTur = OkumaZili;
        k.dosya = yol(3);
        k.varsayilan = d;
        k.muzik = MuzikEylemi::Durdur;
        k.anons = ayar.chkSes;
        return k;
    case MarsSaatiSozlu:
    case MarsSaatiSozsuz:
        // Anthems have no switch to check. varsayilan stays empty, so there is no file to fall
        // back to, and anons stays false.
        k.calar = true;
        k.calanTur = kMarsCalanTur;
        k.dosya = programKlasoru + sabitDosya(ziltip == MarsSaatiSozlu ? MarsSozlu : MarsSozsuz);
        k.muzik = MuzikEylemi::Durdur;
        return k;
    default:
        return k;
    }
}

namespace {
QString isaretli(int n)
{
    return u" "_s + QString::number(n);
}
} // namespace

// Hours and minutes appear only when there are any, while seconds are always shown. For n = 75 and
// s = 20 the parts are 1 hour, 15 minutes and 39 seconds; for n = 0 only the seconds remain.
QString kalanSureEtiketi(int n, int s)
{
    QString m = u"Kalan Süre:"_s;
    if (n > 59)
        m += isaretli(n / 60) + u"saat"_s;
    if (n > 0)
        m += isaretli(n % 60) + u" dk. "_s;
    m += isaretli(59 - s) + u" sn"_s;
    return m;
}

// Same split as the caption but with fixed fields: n = 75, s = 20 gives 01:15:39. A zero or
// negative n shows 00 for hours and minutes.
QString kalanSureSaati(int n, int s)
{
    const int h = n > 59 ? n / 60 : 0;
    const int m = n > 0 ? n % 60 : 0;
    return u"%1:%2:%3"_s.arg(h, 2, 10, QLatin1Char('0'))
        .arg(m, 2, 10, QLatin1Char('0'))
        .arg(59 - s, 2, 10, QLatin1Char('0'));
}

// The sign takes the place of the blank, so 12 reads "Kalan Süre: 12" and -3 reads "Kalan
// Süre:-3".
QString ilkKalanSureEtiketi(int dakika)
{
    return u"Kalan Süre:"_s + (dakika < 0 ? u"-"_s : u" "_s) + QString::number(std::abs(dakika));
}

SesAdimlari sesAdimlari(int seviye)
{
    SesAdimlari a;
    // Clamping comes first so that rounding up cannot pass 100: 99 becomes 100, and 35 becomes 36,
    // which is 18 presses up.
    seviye = std::clamp(seviye, 0, 100);
    seviye += seviye % 2;
    a.artir = seviye / 2;
    return a;
}

// The low 16 bits are the left channel and the high 16 bits the right. For 0x80000000 the left is
// 0 and becomes 32767, while the right is 32768.
SolSag sesDuzeyleri(quint32 dalga)
{
    SolSag r;
    const int sol = static_cast<int>(dalga & 0xFFFFu);
    const int sag = static_cast<int>(dalga >> 16);
    r.sol = sol == 0 ? 32767 : sol;
    r.sag = sag == 0 ? 32767 : sag;
    return r;
}

// There is at least one question. If the next bell ends a lesson or an exam, the pupils are in it
// now, and the text says so.
QStringList sesCalSorulari(int sonrakiTip, int ondanSonrakiTip)
{
    const QString cumle = u" Bu işlemi yapmanız durumunda ses dışarıdan duyulacak devam etmek istiyormusunuz"_s;
    const QString genel = u"Bu işlemi yapmanız durumunda ses dışarıdan duyulacak devam etmek istiyormusunuz"_s;
    QStringList l;
    if (sonrakiTip == DersCikis || sonrakiTip == SinavBitis)
        l << u"Şu anda öğrenciler "_s + (sonrakiTip == DersCikis ? u"derste"_s : u"sınavda"_s) + satirSonu() + cumle;
    else
        l << genel; // before a break, an exam, an early bell, an anthem or a reading hour
    // Adds a second question whatever the first one was, so an exit bell followed by a reading
    // hour gives two.
    if (ondanSonrakiTip == OkumaSaati)
        l << u"Şu anda öğrenciler derste."_s + satirSonu() + cumle;
    return l;
}

} // namespace dorvale::zilkurallari
