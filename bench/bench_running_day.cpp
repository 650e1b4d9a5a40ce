// The idle cost of the running program on a school day: the whole program built on the real
// platform parts (system clock, desktop shell, ALSA volume, three Qt media players) in a
// throw-away program folder, with a full timetable for today whose bells all lie ahead; after
// the start-up the real event loop runs for a minute with no bell in it. Reported: the CPU time
// of the process in that minute as a share of one core, the resident memory after the
// start-up and after the minute, the timer events delivered (by timer), the paints, and the
// context switches of the process.
//
// The minute can be shortened for a quick look: DORVALE_BENCH_SANIYE=10.
#include "alsavolume.hpp"
#include "cizelge.hpp"
#include "cizelgesayfasi.hpp"
#include "clock.hpp"
#include "database.hpp"
#include "desktopshell.hpp"
#include "fakeprompts.hpp"
#include "frmmain.hpp"
#include "frmuyari.hpp"
#include "muzikcalar.hpp"
#include "qtmediaplayer.hpp"
#include "sessunucusu.hpp"
#include "testortami.hpp"
#include "usercontrol1.hpp"
#include "uygulama.hpp"
#include "zilmotoru.hpp"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QHash>
#include <QTimer>
#include <QTimerEvent>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <sys/resource.h>
#include <unistd.h>
#include <vector>

using namespace Qt::StringLiterals;
using namespace dorvale;

namespace {

double islemciSaniyesi(const rusage& r)
{
    return static_cast<double>(r.ru_utime.tv_sec + r.ru_stime.tv_sec)
        + static_cast<double>(r.ru_utime.tv_usec + r.ru_stime.tv_usec) / 1e6;
}

rusage kullanim()
{
    rusage r {};
    getrusage(RUSAGE_SELF, &r);
    return r;
}

// Resident memory in MB from /proc/self/statm (second field, pages).
double rssMb()
{
    QFile f(u"/proc/self/statm"_s);
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> alanlar = f.readAll().split(' ');
    if (alanlar.size() < 2)
        return 0;
    return static_cast<double>(alanlar[1].toLongLong()) * static_cast<double>(sysconf(_SC_PAGESIZE)) / 1048576.0;
}

// CPU ticks (user + system) of each thread, by thread id, with its name.
struct IsParcacigi {
    QString ad;
    qint64 tik = 0;
};

QHash<QString, IsParcacigi> isParcaciklari()
{
    QHash<QString, IsParcacigi> sonuc;
    const QDir d(u"/proc/self/task"_s);
    for (const QString& tid : d.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile f(d.filePath(tid) + u"/stat"_s);
        if (!f.open(QIODevice::ReadOnly))
            continue;
        const QByteArray s = f.readAll();
        const qsizetype ac = s.indexOf('('), kapa = s.lastIndexOf(')');
        if (ac < 0 || kapa < ac)
            continue;
        const QList<QByteArray> alan = s.mid(kapa + 2).split(' ');
        // After the name: state(0) ... utime(11) stime(12).
        if (alan.size() < 13)
            continue;
        sonuc.insert(
            tid, { QString::fromUtf8(s.mid(ac + 1, kapa - ac - 1)), alan[11].toLongLong() + alan[12].toLongLong() });
    }
    return sonuc;
}

// Counts the timer and paint events the main thread delivers, by receiver.
class OlaySayaci : public QObject {
public:
    QHash<QString, int> zamanlayicilar;
    QHash<QString, int> boyamalar;
    int zamanlayiciToplam = 0;
    int boyamaToplam = 0;
    bool acik = false;

    // Objects whose member timers have no parent: a timer inside one is named after it.
    template <typename T> void sahipEkle(const char* ad, const T* o)
    {
        if (o)
            sahipler_.push_back({ QString::fromLatin1(ad), reinterpret_cast<const char*>(o), sizeof(T) });
    }

protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (!acik)
            return false;
        if (e->type() == QEvent::Timer) {
            ++zamanlayiciToplam;
            ++zamanlayicilar[ad(o)];
        } else if (e->type() == QEvent::Paint) {
            ++boyamaToplam;
            ++boyamalar[widgetAdi(o)];
        }
        return false;
    }

private:
    struct Sahip {
        QString ad;
        const char* bas;
        size_t boy;
    };
    std::vector<Sahip> sahipler_;

    // The widget's class, with its name or else its parent's class.
    static QString widgetAdi(QObject* o)
    {
        QString s = QString::fromLatin1(o->metaObject()->className());
        if (!o->objectName().isEmpty())
            s += u" '"_s + o->objectName() + u'\'';
        else if (QObject* p = o->parent())
            s += u" in "_s + QString::fromLatin1(p->metaObject()->className())
                + (p->objectName().isEmpty() ? QString() : u" '"_s + p->objectName() + u'\'');
        return s;
    }

    QString ad(QObject* o) const
    {
        QString s = QString::fromLatin1(o->metaObject()->className());
        if (auto* t = qobject_cast<QTimer*>(o)) {
            s += u'(' + QString::number(t->interval()) + u"ms)"_s;
            if (QObject* p = t->parent())
                s += u" of "_s + QString::fromLatin1(p->metaObject()->className());
            const char* adres = reinterpret_cast<const char*>(t);
            for (const Sahip& sh : sahipler_)
                if (adres >= sh.bas && adres < sh.bas + sh.boy)
                    s += u" in "_s + sh.ad;
        }
        if (!o->objectName().isEmpty())
            s += u" '"_s + o->objectName() + u'\'';
        return s;
    }
};

// Today's timetable: the active list with an entry and an exit bell every 50 minutes, the
// first one `ilkDakika` minutes from now, up to the end of the day. Returns the bells written.
int bugununCizelgesi(const QDateTime& simdi, int ilkDakika)
{
    Islem islem;
    sqlCalistir(u"insert into listeler (listeAdi, aciklama, listeTipi) values (?, '', 1)"_s, { u"Çizelge"_s });
    Recordset r;
    adoBagla(r, u"select ID from listeler order by ID desc"_s);
    const int liste = r.field(0, u"ID"_s).toInt();
    sqlCalistir(u"insert into ayarlar (dersayarId, aktif, otoKayit) values (?, 1, 0)"_s, { liste });
    const int gun = simdi.date().dayOfWeek();
    const QTime su = simdi.time();
    int dakika = su.hour() * 60 + su.minute() + ilkDakika;
    int ders = 1, yazilan = 0;
    auto yaz = [&](int dk, int tip) {
        if (dk >= 24 * 60)
            return false;
        sqlCalistir(u"insert into DersCzlg (listeId, gunkod, derskod, saat, ziltip, acik) values (?, ?, ?, ?, ?, 1)"_s,
            { liste, gun, ders, QTime(dk / 60, dk % 60).toString(u"HH:mm"_s), tip });
        ++yazilan;
        return true;
    };
    while (ders <= 40 && yaz(dakika, 1) && yaz(dakika + 40, 2)) {
        dakika += 50;
        ++ders;
    }
    islem.commit();
    return yazilan;
}

void calistir(int ms)
{
    QEventLoop dongu;
    QTimer::singleShot(ms, &dongu, &QEventLoop::quit);
    dongu.exec();
}

void BM_CalisanGunBosta(benchmark::State& state)
{
    const int saniye = std::max(1,
        qEnvironmentVariableIntValue("DORVALE_BENCH_SANIYE") > 0 ? qEnvironmentVariableIntValue("DORVALE_BENCH_SANIYE")
                                                                 : 60);
    for (auto _ : state) {
        test::TestOrtami ortam(true);
        ortam.sesleriKopyala();
        // The digital clock's library, as the installed program has it beside itself.
        const bool dijital = QFile::copy(
            QStringLiteral(DORVALE_APP_DIR) + u"/libNixora.so"_s, ortam.programKlasoru() + u"/libNixora.so"_s);
        SystemClock saat;
        const int zilSayisi = bugununCizelgesi(saat.now(), 5);

        test::FakePrompts prompts; // answers every question at once: nothing waits on a window
        DesktopShell shell;
        AlsaVolume ses;
        SesSunucusu sunucu; // the players' one connection to the sound server, as the program's
        QtMediaPlayer mediaZil(&sunucu), mediaPlayer(&sunucu), media3(&sunucu);
        AnaPencereAyarlari a;
        QList<int> cikislar;
        a.cikis = [&cikislar](int kod) { cikislar << kod; };
        a.haberPenceresi = [] {};
        a.hakkindaPenceresi = [] {};

        const double rssOnce = rssMb();
        Uygulama uyg({ saat, prompts, shell, ses, mediaZil, mediaPlayer, media3, a, {} });
        FrmMain& frm = uyg.pencere();
        if (!frm.Form_Initialize({ 1920, 1080 }, true)) {
            state.SkipWithError("Form_Initialize refused the start");
            return;
        }
        QTimer::singleShot(0, &frm, &FrmMain::Form_Load);
        // The load runs behind the splash; it is given a few seconds to settle before measuring.
        calistir(3000);
        const double rssBaslangic = rssMb();

        OlaySayaci sayac;
        sayac.sahipEkle("ZilMotoru", &uyg.zil());
        sayac.sahipEkle("MuzikCalar", &uyg.muzik());
        sayac.sahipEkle("Cizelge", &uyg.cizelge());
        sayac.sahipEkle("FrmUyari", &uyg.uyariPenceresi());
        // The digital clock comes from its own library: it is found by its class name.
        for (QWidget* w : frm.findChildren<QWidget*>())
            if (qstrcmp(w->metaObject()->className(), "dorvale::nixora::UserControl1") == 0)
                sayac.sahipEkle("UserControl1", reinterpret_cast<const nixora::UserControl1*>(w));
        qApp->installEventFilter(&sayac);
        const auto tOnce = isParcaciklari();
        const rusage once = kullanim();
        QElapsedTimer gecen;
        gecen.start();
        sayac.acik = true;
        calistir(saniye * 1000);
        sayac.acik = false;
        const double duvar = static_cast<double>(gecen.nsecsElapsed()) / 1e9;
        const rusage sonra = kullanim();
        const auto tSonra = isParcaciklari();
        qApp->removeEventFilter(&sayac);
        const double rssSon = rssMb();

        const double cpu = islemciSaniyesi(sonra) - islemciSaniyesi(once);
        const double yuzde = 100.0 * cpu / duvar;
        const long gonullu = sonra.ru_nvcsw - once.ru_nvcsw;
        const long zorunlu = sonra.ru_nivcsw - once.ru_nivcsw;

        state.counters["cpu_pct_one_core"] = yuzde;
        state.counters["cpu_ms"] = cpu * 1000.0;
        state.counters["rss_MB_startup"] = rssBaslangic;
        state.counters["rss_MB_after"] = rssSon;
        state.counters["timer_events"] = sayac.zamanlayiciToplam;
        state.counters["timer_events_per_s"] = sayac.zamanlayiciToplam / duvar;
        state.counters["paints"] = sayac.boyamaToplam;
        state.counters["ctx_switches_per_s"] = static_cast<double>(gonullu + zorunlu) / duvar;
        state.counters["bells_today"] = zilSayisi;
        state.SetIterationTime(duvar);

        std::printf("\n== idle minute: %.1f s, first bell at %s, %d bells today, window %s, digital clock %s ==\n",
            duvar,
            qPrintable(uyg.zil().gununZilleri().zilSayisi() > 0
                    ? uyg.zil().gununZilleri().ziller.first().saat.toString(u"HH:mm:ss"_s)
                    : u"-"_s),
            uyg.zil().gununZilleri().zilSayisi(), frm.isVisible() ? "shown" : "hidden", dijital ? "loaded" : "missing");
        std::printf("CPU %.1f ms = %.3f %% of one core (target < 1 %%)\n", cpu * 1000.0, yuzde);
        std::printf("RSS before build %.1f MB, after start-up %.1f MB, after the minute %.1f MB (target < 150 MB)\n",
            rssOnce, rssBaslangic, rssSon);
        std::printf("context switches: %ld voluntary, %ld involuntary (%.1f/s)\n", gonullu, zorunlu,
            static_cast<double>(gonullu + zorunlu) / duvar);
        auto yazdir = [](const char* baslik, const QHash<QString, int>& h) {
            QList<QPair<int, QString>> l;
            for (auto it = h.begin(); it != h.end(); ++it)
                l.append({ it.value(), it.key() });
            std::sort(l.begin(), l.end(), [](const auto& x, const auto& y) { return x.first > y.first; });
            std::printf("%s\n", baslik);
            for (const auto& [n, ad] : l)
                std::printf("  %6d  %s\n", n, qPrintable(ad));
        };
        yazdir("timer events on the main thread, by receiver:", sayac.zamanlayicilar);
        yazdir("paint events, by widget class:", sayac.boyamalar);
        std::printf("CPU by thread (ms):\n");
        const double tikMs = 1000.0 / static_cast<double>(sysconf(_SC_CLK_TCK));
        for (auto it = tSonra.begin(); it != tSonra.end(); ++it) {
            const qint64 fark = it.value().tik - tOnce.value(it.key()).tik;
            std::printf("  %8.0f  %s [%s]%s\n", static_cast<double>(fark) * tikMs, qPrintable(it.value().ad),
                qPrintable(it.key()), tOnce.contains(it.key()) ? "" : " (new)");
        }
        if (!prompts.kayitlar.isEmpty()) {
            std::printf("messages shown during the run:\n");
            for (const auto& k : prompts.kayitlar)
                std::printf("  [%s] %s\n", qPrintable(k.baslik), qPrintable(k.metin));
        }
        if (!cikislar.isEmpty())
            std::printf("the program asked to exit (%d)\n", cikislar.first());
        std::fflush(stdout);
    }
}
BENCHMARK(BM_CalisanGunBosta)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

} // namespace
