// Start-up of the main program: from the window's creation to the main window shown, with
// an empty program folder (first start: the database is created) and with a full
// timetable; and the resident memory after start-up.
#include "baglam.hpp"
#include "clock.hpp"
#include "database.hpp"
#include "fakeprompts.hpp"
#include "fakeshell.hpp"
#include "frmmain.hpp"
#include "servisler.hpp"
#include "testortami.hpp"

#include <QApplication>
#include <QFile>
#include <benchmark/benchmark.h>

using namespace Qt::StringLiterals;
using namespace dorvale;

namespace {

// The kernel writes the line as "VmRSS:   12345 kB"; cutting the six-character label, trimming and
// taking the first word leaves 12345. An unreadable file or a missing line gives 0, so a reported
// 0 means no reading.
long rssKb()
{
    QFile f(u"/proc/self/status"_s);
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& satir : f.readAll().split('\n'))
        if (satir.startsWith("VmRSS:"))
            return satir.mid(6).trimmed().split(' ').value(0).toLong();
    return 0;
}

// Writes 7 days x 20 lessons x 2 bell types = 280 bell rows. The list ID 1 is written out in the
// settings row and the bells, so this relies on a database where the new list gets ID 1. Lesson 1
// falls at 07:30, lesson 2 at 08:00 and lesson 20 at 17:00; both bell types of a lesson share its
// time. A bell is off where day + lesson divides by 9, such as day 1, lessons 8 and 17.
void tamCizelge()
{
    Islem islem;
    sqlCalistir(u"insert into listeler (listeAdi, aciklama, listeTipi) values ('Çizelge', '', 1)"_s);
    sqlCalistir(u"insert into ayarlar (dersayarId, aktif, otoKayit) values (1, 1, 0)"_s);
    for (int gun = 1; gun <= 7; ++gun)
        for (int ders = 1; ders <= 20; ++ders)
            for (int tip = 1; tip <= 2; ++tip)
                sqlCalistir(
                    u"insert into DersCzlg (listeId, gunkod, derskod, saat, ziltip, acik) values (1, ?, ?, ?, ?, ?)"_s,
                    { gun, ders,
                        u"%1:%2"_s.arg(7 + ders / 2, 2, 10, QChar(u'0')).arg(ders % 2 * 30, 2, 10, QChar(u'0')), tip,
                        (gun + ders) % 9 ? 1 : 0 });
    islem.commit();
}

// Each round gets its own folder, services and window, so no start profits from the one before;
// this preparation and the memory reading stand outside the clock.
void baslat(benchmark::State& state, bool dolu)
{
    long rss = 0;
    for (auto _ : state) {
        state.PauseTiming();
        test::TestOrtami ortam(dolu);
        if (dolu)
            tamCizelge();
        else
            QFile::remove(Database::dosyaYolu());
        SystemClock saat;
        test::FakePrompts prompts;
        test::FakeShell shell;
        Baglam baglam;
        ZilServisi zil;
        CizelgeServisi cizelge;
        MuzikServisi muzik;
        SaatServisi saatler;
        AnaPencereAyarlari a;
        a.cikis = [](int) {};
        a.haberPenceresi = [] {};
        a.splash = false;
        a.splashBeklemeMs = 0;
        a.tepsiVar = true;
        state.ResumeTiming();

        // Declared after the objects it is handed, so it is destroyed before them.
        FrmMain frm({ baglam, saat, prompts, shell, zil, cizelge, muzik, saatler, nullptr }, {}, a);
        frm.Form_Initialize({ 1920, 1080 }, true);
        frm.Form_Load();
        QApplication::processEvents();
        benchmark::DoNotOptimize(frm.isVisible());

        state.PauseTiming();
        // Overwritten each round: the counter shows the last round's memory, not an average.
        rss = rssKb();
        state.ResumeTiming();
    }
    state.counters["rss_kB"] = static_cast<double>(rss);
}

void BM_BaslangicBosKlasor(benchmark::State& state)
{
    baslat(state, false);
}
void BM_BaslangicTamCizelge(benchmark::State& state)
{
    baslat(state, true);
}
// The count is fixed because the library would otherwise choose it from the timed part alone,
// without regard to the long untimed preparation.
BENCHMARK(BM_BaslangicBosKlasor)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_BaslangicTamCizelge)->Unit(benchmark::kMillisecond)->Iterations(10);

} // namespace
