// A school day heard from the built program on a private sound server, in the program's own
// order: an early bell; an entry bell and its announcement; the teacher bell and its
// announcement; an exit bell, its announcement, then the break music; the music's fade-out at
// the next entry bell (whose teacher bell follows too); a reading hour and its announcement;
// the anthem; an exam's start (and its announcement) and its end, the day's last bell. Every
// sound is a tone of its own, told apart in the recording of the sink; each must start when it
// is due, and nothing of the music may be heard in a lesson or an exam. The day runs with
// break music on and off, with a play length that cuts the bells and one longer than them, and
// with the music played on to the teacher bell (paused for the entry bell, faded out to the
// teacher bell).
#include "baglam.hpp"
#include "database.hpp"
#include "kayit.hpp"
#include "sesortami.hpp"
#include "testortami.hpp"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QtMath>
#include <algorithm>
#include <array>
#include <cmath>
#include <gtest/gtest.h>
#include <iostream>

using namespace Qt::StringLiterals;
using namespace dorvale;

namespace {

// The sounds of the day, each a sine of its own frequency.
enum Ses : int {
    GirisZili, // also the early bell and the exam start
    CikisZili, // also the exam end
    OgretmenZili,
    OkumaZili,
    GirisAnonsu,
    CikisAnonsu,
    OgretmenAnonsu,
    OkumaAnonsu,
    Mars,
    Muzik,
    SesSayisi
};

constexpr std::array<const char*, SesSayisi> kAdlar
    = { "entry bell", "exit bell", "teacher bell", "reading bell", "entry announcement", "exit announcement",
          "teacher announcement", "reading announcement", "anthem", "break music" };

double frekans(int ses)
{
    return 500.0 + 200.0 * ses; // 500 .. 2300 Hz, apart by ten 50 ms windows' bins
}

constexpr double kZilSn = 2.0; // every bell
constexpr double kAnonsSn = 1.5; // every announcement
constexpr double kMarsSn = 2.0;
// The teacher bell's delay after the entry bell's play length: its sounds are prepared (5 s
// ahead) once the entry announcement plays.
constexpr int kOgretmenGecikmesi = 6;
constexpr int kMuzikDuzeyi = 15; // the music level: the fade-out takes as many seconds
// How late (or early) a sound may start, in ms. The program built with the address sanitizer
// runs several times slower: an announcement due a second after its bell starts may still be
// decoding then, and is heard up to a few hundred ms late.
#if defined(__SANITIZE_ADDRESS__)
constexpr int kSesTolerans = 300;
#else
constexpr int kSesTolerans = 100;
#endif

// The day, in seconds after its first bell.
constexpr int kOnce = 0, kGiris1 = 4, kCikis = 19, kGiris2 = 43, kOkuma = 57, kMarsZamani = 62, kSinavBasi = 66,
              kSinavSonu = 72, kGunSonu = 76;

// The recording, heard: each sound's stretches, found by a Goertzel filter per 50 ms window
// (moved by 10 ms) on the 8 kHz recording.
struct Parca {
    int ses = 0;
    double basMs = 0; // where it became audible (half its level), ms after the day's first bell
    double sonMs = 0;
    bool eslesti = false;
};

constexpr int kHiz = 8000;
constexpr int kPencere = 400; // 50 ms
constexpr int kAdim = 80; // 10 ms

// The middle of window `w`, ms after the recording's first sample.
double pencereMs(size_t w)
{
    return (static_cast<double>(w) * kAdim + kPencere / 2.0) * 1000.0 / kHiz;
}

// The level of each sound in each window, in sample units (a sine of amplitude a reads a).
std::vector<std::array<double, SesSayisi>> duzeyler(const QVector<qint16>& x)
{
    std::vector<std::array<double, SesSayisi>> d;
    std::array<double, kPencere> hann {};
    for (int i = 0; i < kPencere; ++i)
        hann[static_cast<size_t>(i)] = 0.5 - 0.5 * std::cos(2.0 * M_PI * i / (kPencere - 1));
    std::array<double, SesSayisi> katsayi {};
    for (int s = 0; s < SesSayisi; ++s)
        katsayi[static_cast<size_t>(s)] = 2.0 * std::cos(2.0 * M_PI * frekans(s) / kHiz);
    for (qsizetype bas = 0; bas + kPencere <= x.size(); bas += kAdim) {
        std::array<double, SesSayisi> p {};
        for (int s = 0; s < SesSayisi; ++s) {
            double s1 = 0, s2 = 0;
            const double k = katsayi[static_cast<size_t>(s)];
            for (int i = 0; i < kPencere; ++i) {
                const double s0 = x[bas + i] * hann[static_cast<size_t>(i)] + k * s1 - s2;
                s2 = s1;
                s1 = s0;
            }
            const double guc = s1 * s1 + s2 * s2 - k * s1 * s2;
            p[static_cast<size_t>(s)] = 2.0 * std::sqrt(std::max(guc, 0.0)) / (kPencere / 2.0);
        }
        d.push_back(p);
    }
    return d;
}

// A sound counts as heard in a window above a few sample units and above a small share of the
// loudest sound there. Two sounds may overlap; a window where more would count holds a click (a
// sound cut, a gap in the output), which spreads over every frequency: none counts there.
bool duyulur(const std::array<double, SesSayisi>& p, int s)
{
    const double esik = std::max(6.0, 0.05 * *std::max_element(p.begin(), p.end()));
    if (std::count_if(p.begin(), p.end(), [esik](double v) { return v >= esik; }) >= 3)
        return false;
    return p[static_cast<size_t>(s)] >= esik;
}

// `ilkMs`: where the recording's first sample lies, ms after the day's first bell.
QList<Parca> parcalar(const std::vector<std::array<double, SesSayisi>>& d, double ilkMs)
{
    QList<Parca> l;
    auto merkezMs = [&](size_t w) { return ilkMs + pencereMs(w); };
    for (int s = 0; s < SesSayisi; ++s) {
        const auto ss = static_cast<size_t>(s);
        size_t w = 0;
        while (w < d.size()) {
            if (!duyulur(d[w], s)) {
                ++w;
                continue;
            }
            // A stretch, with gaps of up to 300 ms inside it.
            const size_t bas = w;
            size_t son = w;
            for (size_t v = w; v < d.size() && v <= son + 30; ++v)
                if (duyulur(d[v], s))
                    son = v;
            w = son + 1;
            if (son - bas < 40)
                continue; // under 400 ms: a gap breaking a sound spreads it to its neighbours
            // It starts and ends where it is at half its level there.
            double basTepe = 0, sonTepe = 0;
            for (size_t v = bas; v <= std::min(son, bas + 30); ++v)
                basTepe = std::max(basTepe, d[v][ss]);
            for (size_t v = son - std::min<size_t>(son - bas, 30); v <= son; ++v)
                sonTepe = std::max(sonTepe, d[v][ss]);
            size_t ilk = bas, sonuncu = son;
            while (d[ilk][ss] < basTepe / 2)
                ++ilk;
            while (d[sonuncu][ss] < sonTepe / 2)
                --sonuncu;
            l.append({ s, merkezMs(ilk), merkezMs(sonuncu), false });
        }
    }
    std::sort(l.begin(), l.end(), [](const Parca& a, const Parca& b) { return a.basMs < b.basMs; });
    return l;
}

QString cizelge(const QList<Parca>& l)
{
    QString m = u"heard (s after the first bell):"_s;
    for (const Parca& p : l)
        m += u"\n  %1 - %2 %3"_s.arg(p.basMs / 1000.0, 7, 'f', 3)
                 .arg(p.sonMs / 1000.0, 7, 'f', 3)
                 .arg(QString::fromLatin1(kAdlar[static_cast<size_t>(p.ses)]));
    return m;
}

struct Durum {
    const char* ad;
    bool muzik; // "Teneffüslerde Müzik Yayını Yap"
    int oynatmaSn; // every bell's play length
    bool devamEt = false; // "Öğretmen ziline kadar çal": the break ends at the teacher bell
};

class GununSesleri : public ::testing::TestWithParam<Durum> {
protected:
    // The program folder of a school: its own sounds, its settings row, today's bells.
    void okulKur(const QDateTime& ilkZil)
    {
        const Durum d = GetParam();
        ortam.sesleriKopyala();
        const QString k = ortam.programKlasoru();
        QDir().mkpath(k + u"/sesler"_s);
        // The school's sounds as MP3 files, as they come (sox): the player decodes them as it
        // decodes the shipped ones.
        const QString sox = QStandardPaths::findExecutable(u"sox"_s);
        ASSERT_FALSE(sox.isEmpty()) << "sox is missing (scripts/setup-deps installs it)";
        auto ses = [&sox](const QString& yol, int s, double sn, const QString& tur = u"mp3"_s) {
            QProcess p;
            p.start(sox,
                { u"-q"_s, u"-n"_s, u"-r"_s, u"44100"_s, u"-c"_s, u"1"_s, u"-t"_s, tur, yol, u"synth"_s,
                    QString::number(sn), u"sine"_s, QString::number(frekans(s)), u"vol"_s, u"0.5"_s });
            ASSERT_TRUE(p.waitForFinished(30000) && p.exitCode() == 0)
                << yol.toStdString() << ": " << p.readAllStandardError().toStdString();
        };
        const QStringList zilYollari = { k + u"/sesler/giris.mp3"_s, k + u"/sesler/cikis.mp3"_s,
            k + u"/sesler/ogretmen.mp3"_s, k + u"/sesler/okuma.mp3"_s };
        for (int i = 0; i < 4; ++i)
            ses(zilYollari[i], GirisZili + i, kZilSn);
        // The announcements and the anthem stand where the program looks for them. No encoder of
        // the anthem's kind is at hand: a WAV file takes its name (the player knows a file by its
        // content).
        const QStringList anonslar
            = { u"iyiderslerOgrenci.mp3"_s, u"iyitenefusler.mp3"_s, u"iyiderslerOgrt.mp3"_s, u"okumaanons.mp3"_s };
        for (int i = 0; i < 4; ++i)
            ses(k + u"/zil/anons/"_s + anonslar[i], GirisAnonsu + i, kAnonsSn);
        ses(k + u"/zil/marssozsuz.wmv"_s, Mars, kMarsSn, u"wav"_s);
        ses(k + u"/sesler/muzik.mp3"_s, Muzik, 60);
        if (HasFatalFailure())
            return;

        ASSERT_TRUE(sqlCalistir(
            u"INSERT INTO listeler (listeAdi, listeTipi, silindi) VALUES (?, 1, 0)"_s, { u"Başlangıç Ayarları"_s }));
        ASSERT_TRUE(
            sqlCalistir(u"INSERT INTO listeler (listeAdi, listeTipi, silindi) VALUES (?, 3, 0)"_s, { u"Teneffüs"_s }));
        ASSERT_TRUE(sqlCalistir(u"INSERT INTO muzikler (listeId, Path, adi, silindi) VALUES (2, ?, 'muzik', 0)"_s,
            { k + u"/sesler/muzik.mp3"_s }));
        const QTime sinavBasi = ilkZil.addSecs(kSinavBasi).time(), sinavSonu = ilkZil.addSecs(kSinavSonu).time();
        ASSERT_TRUE(sqlCalistir(
            u"INSERT INTO ayarlar (aktif, ogrzilsure, grszil, grsZilPath, GrsSure, ckszil, cksZilPath, CksSure, "
            "ogrzil, ogrZilPath, OGRSure, okuzil, okuZilPath, okuSure, yayin, yayinlisteId, sinav, bslsaat, btssaat, "
            "dersayarId, calmaId, anons, sesDuzey, zilSes, mute) VALUES (1, ?, 1, ?, ?, 1, ?, ?, 1, ?, ?, 1, ?, ?, "
            "?, 2, 1, ?, ?, 1, 2, 1, ?, 100, 0)"_s,
            { kOgretmenGecikmesi, zilYollari[0], d.oynatmaSn, zilYollari[1], d.oynatmaSn, zilYollari[2], d.oynatmaSn,
                zilYollari[3], d.oynatmaSn, d.muzik ? 1 : 0, sinavBasi.toString(u"HH:mm"_s),
                sinavSonu.toString(u"HH:mm"_s), kMuzikDuzeyi }));

        // Today's rows, stored with their seconds: the early bell of the morning (lesson 0),
        // lesson 1's entry and exit, lesson 2's entry, then the shared rows of the day.
        const int gun = ilkZil.date().dayOfWeek();
        struct Satir {
            int saniye, ziltip, derskod;
        };
        for (const Satir& s : { Satir { kOnce, OnceZili, 0 }, Satir { kGiris1, DersGiris, 1 },
                 Satir { kCikis, DersCikis, 1 }, Satir { kGiris2, DersGiris, 2 }, Satir { kOkuma, OkumaSaati, 0 },
                 Satir { kMarsZamani, MarsSaatiSozsuz, 0 }, Satir { kSinavBasi, SinavBaslangic, 0 },
                 Satir { kSinavSonu, SinavBitis, 0 } })
            ASSERT_TRUE(sqlCalistir(u"INSERT INTO DersCzlg (listeId, gunkod, derskod, saat, ziltip, acik) "
                                    "VALUES (1, ?, ?, ?, ?, 1)"_s,
                { gun, s.derskod, ilkZil.addSecs(s.saniye).toString(u"HH:mm:ss"_s), s.ziltip }));
        Database::kapat();

        const QString a = ayarAnahtari();
        for (const auto& [ad, deger] : std::initializer_list<std::pair<QString, int>> { { u"FirstStart"_s, 1 },
                 { u"Update"_s, 0 }, { u"SoundControl"_s, 0 }, { u"Once"_s, 1 }, { u"Fade Out"_s, 1 },
                 { u"Fade In"_s, 0 }, { u"Dahil"_s, 0 }, { u"ShutDown"_s, 0 } })
            regDwordYaz(RegKok::CurrentUser, a, ad, deger);
        regDwordYaz(RegKok::CurrentUser, a, u"PlayRing"_s, d.devamEt ? 1 : 0);
        regYaz(RegKok::CurrentUser, a, u"ScreenLow"_s, u"True"_s);
    }

    test::TestOrtami ortam;
};

TEST_P(GununSesleri, EverySoundStartsWhenDueAndNoMusicSoundsInALessonOrAnExam)
{
    const Durum d = GetParam();
    const QString program = QStringLiteral(DORVALE_APP_DIR) + u"/Dorvale"_s;
    ASSERT_TRUE(QFile::exists(program)) << "build the Dorvale target first";
    test::PulseSunucusu& pa = test::PulseSunucusu::ornek();
    if (!pa.calisiyor())
        GTEST_SKIP() << "no PulseAudio server could be started";

    // The first bell on a whole second that leaves the program time to start.
    const QDateTime simdi = QDateTime::currentDateTime();
    const QDateTime ilkZil = QDateTime::fromSecsSinceEpoch(simdi.toSecsSinceEpoch() + 21);
    if (ilkZil.addSecs(kGunSonu + 5).date() != simdi.date())
        GTEST_SKIP() << "too close to midnight";
    okulKur(ilkZil);
    if (HasFatalFailure())
        return;
    ASSERT_TRUE(pa.sinkSeviyesi(100));

    test::SinkKaydi kayit;
    ASSERT_TRUE(kayit.baslat());
    // The recording's clock against the wall clock: the least lag seen between a moment and
    // what the file holds by then.
    double kayitBasi = 1e300; // ms since the epoch of the first sample
    auto eslestir = [&] {
        kayitBasi
            = std::min(kayitBasi, static_cast<double>(QDateTime::currentMSecsSinceEpoch()) - kayit.kaydedilenMs());
    };

    QProcess p;
    p.setProcessEnvironment(pa.programOrtami());
    p.start(program, {});
    ASSERT_TRUE(p.waitForStarted(10000));
    bool kapandi = false; // the gate closed the output: the program runs its day
    while (QDateTime::currentDateTime() < ilkZil.addSecs(kGunSonu) && p.state() == QProcess::Running) {
        eslestir();
        if (!kapandi && QDateTime::currentDateTime() < ilkZil.addSecs(-6))
            kapandi = pa.sinkSeviyesi() == 0;
        p.waitForFinished(100);
    }
    ASSERT_EQ(p.state(), QProcess::Running) << "the program ended: " << p.readAllStandardError().toStdString();
    p.terminate();
    EXPECT_TRUE(p.waitForFinished(30000));
    const QByteArray hatalar = p.readAllStandardError();
    EXPECT_FALSE(hatalar.contains("Sanitizer")) << hatalar.toStdString();
    ASSERT_TRUE(kapandi) << "the program was not running its day 6 s before the first bell";

    const auto seviyeler = duzeyler(kayit.ornekler());
    const double ilkMs = kayitBasi - static_cast<double>(ilkZil.toMSecsSinceEpoch());
    QList<Parca> duyulan = parcalar(seviyeler, ilkMs);
    // What was heard, once, where anything failed.
    const auto cizelgeyiGoster = qScopeGuard([&] {
        if (HasFailure())
            std::cout << cizelge(duyulan).toStdString() << std::endl;
    });

    // Each expected sound: the stretch of its tone that starts nearest to when it is due; where
    // it starts and ends (as due when it was not heard at all).
    struct Duyulan {
        double basMs, sonMs;
    };
    auto duyuldu = [&](int ses, double dogruMs, double uzunlukSn, const char* ne, double toleransMs = kSesTolerans) {
        Parca* en = nullptr;
        for (Parca& p : duyulan)
            if (p.ses == ses && !p.eslesti && std::abs(p.basMs - dogruMs) < 3000
                && (!en || std::abs(p.basMs - dogruMs) < std::abs(en->basMs - dogruMs)))
                en = &p;
        if (!en) {
            ADD_FAILURE() << ne << ": no " << kAdlar[static_cast<size_t>(ses)] << " heard around " << dogruMs / 1000.0
                          << " s";
            return Duyulan { dogruMs, dogruMs + uzunlukSn * 1000 };
        }
        en->eslesti = true;
        EXPECT_NEAR(en->basMs, dogruMs, toleransMs)
            << ne << ": " << kAdlar[static_cast<size_t>(ses)] << " due at " << dogruMs / 1000.0 << " s";
        return Duyulan { en->basMs, en->sonMs };
    };
    // What follows a bell starts where the play length cuts it, or where it ends by itself.
    const bool kesilir = d.oynatmaSn < kZilSn;
    auto zilVeAnonsu = [&](int zil, int anons, int saniye, const char* ne) {
        const Duyulan z = duyuldu(zil, saniye * 1000.0, kesilir ? d.oynatmaSn : kZilSn, ne);
        return duyuldu(anons, kesilir ? (saniye + d.oynatmaSn) * 1000.0 : z.sonMs, kAnonsSn, ne);
    };
    auto ogretmenZili = [&](int girisSaniyesi) {
        zilVeAnonsu(OgretmenZili, OgretmenAnonsu, girisSaniyesi + kOgretmenGecikmesi + d.oynatmaSn, "teacher bell");
    };

    duyuldu(GirisZili, kOnce * 1000.0, kesilir ? d.oynatmaSn : kZilSn, "early bell");
    zilVeAnonsu(GirisZili, GirisAnonsu, kGiris1, "first entry bell");
    ogretmenZili(kGiris1);
    const Duyulan cikisAnonsu = zilVeAnonsu(CikisZili, CikisAnonsu, kCikis, "exit bell");
    // The music is not prepared ahead as the bells are: its player starts it.
    double muzikBasi = 0;
    if (d.muzik)
        muzikBasi = duyuldu(Muzik, cikisAnonsu.sonMs, 0, "break music after the exit announcement", 1000).basMs;
    const Duyulan girisAnonsu = zilVeAnonsu(GirisZili, GirisAnonsu, kGiris2, "second entry bell");
    // Played on to the teacher bell, the music is only paused for the entry bell.
    double muzikDevami = 0;
    if (d.muzik && d.devamEt)
        muzikDevami
            = duyuldu(Muzik, girisAnonsu.sonMs, 0, "break music going on after the entry announcement", 1000).basMs;
    ogretmenZili(kGiris2);
    zilVeAnonsu(OkumaZili, OkumaAnonsu, kOkuma, "reading hour");
    duyuldu(Mars, kMarsZamani * 1000.0, kMarsSn, "anthem");
    zilVeAnonsu(GirisZili, GirisAnonsu, kSinavBasi, "exam start");
    duyuldu(CikisZili, kSinavSonu * 1000.0, kesilir ? d.oynatmaSn : kZilSn,
        "exam end (the day's last bell: no announcement after it)");

    // The music fades out towards the end of the break (the entry bell, or the teacher bell it
    // plays on to): a second before the fade is louder than one near its end.
    const double araSonuMs = (d.devamEt ? kGiris2 + kOgretmenGecikmesi + d.oynatmaSn : kGiris2) * 1000.0;
    if (d.muzik) {
        auto ortalama = [&](double basMs) {
            double t = 0;
            int n = 0;
            for (size_t w = 0; w < seviyeler.size(); ++w) {
                const double ms = ilkMs + pencereMs(w);
                if (ms >= basMs && ms < basMs + 1000) {
                    t += seviyeler[w][Muzik];
                    ++n;
                }
            }
            return n ? t / n : 0.0;
        };
        const double once = ortalama(araSonuMs - (kMuzikDuzeyi + 1) * 1000.0);
        const double sonra = ortalama(araSonuMs - 5000.0);
        EXPECT_GT(once, 6.0) << "no break music before its fade-out";
        if (once > 6.0) {
            EXPECT_LT(sonra, once * 0.6) << "the break music did not fade out towards the entry bell";
        }
    }

    // Nothing else, and the music only in the break.
    for (const Parca& p : duyulan) {
        if (p.ses == Muzik) {
            // It ends (stopped, or paused for the entry bell) when the next sound starts.
            const bool teneffuste = (p.basMs >= muzikBasi - kSesTolerans && p.sonMs <= kGiris2 * 1000.0 + kSesTolerans)
                || (d.devamEt && p.basMs >= muzikDevami - kSesTolerans && p.sonMs <= araSonuMs + kSesTolerans);
            EXPECT_TRUE(d.muzik && teneffuste) << "break music heard from " << p.basMs / 1000.0 << " s to "
                                               << p.sonMs / 1000.0 << " s, in a lesson or an exam";
        } else {
            EXPECT_TRUE(p.eslesti) << kAdlar[static_cast<size_t>(p.ses)] << " heard at " << p.basMs / 1000.0
                                   << " s, when nothing of it was due";
        }
    }
}

const Durum kDurumlar[] = {
    { "MuzikKisaOynatma", true, 1 },
    { "MuzikUzunOynatma", true, 3 },
    { "MuziksizKisaOynatma", false, 1 },
    { "MuziksizUzunOynatma", false, 3 },
    { "OgretmenZilineKadarMuzik", true, 3, true },
};

INSTANTIATE_TEST_SUITE_P(Gun, GununSesleri, ::testing::ValuesIn(kDurumlar),
    [](const ::testing::TestParamInfo<Durum>& i) { return std::string(i.param.ad); });

} // namespace
