// A full timetable save into the file database, and a distribution of all seven days.
#include "baglam.hpp"
#include "cizelge.hpp"
#include "cizelgesayfasi.hpp"
#include "dagitim.hpp"
#include "fakeclock.hpp"
#include "fakeprompts.hpp"
#include "servisler.hpp"
#include "testortami.hpp"

#include <QApplication>
#include <QLineEdit>
#include <benchmark/benchmark.h>

using namespace Qt::StringLiterals;
using namespace dorvale;

namespace {

// Stands in for the bell service and counts the uyari calls the timetable makes on it.
class SayanZil final : public ZilServisi {
public:
    int sayi = 0;
    void uyari() override { ++sayi; }
};

// Fills the settings and the seven start boxes, distributes the lessons, then saves once untimed
// before the loop. The loop repeats that save on the same page and database.
void TimetableSave(benchmark::State& state)
{
    test::TestOrtami ortam;
    Baglam baglam;
    test::FakePrompts prompts;
    test::FakeClock saat;
    SayanZil zil;
    Cizelge cizelge(baglam, prompts, zil, saat);
    cizelge.cizelgeHazirla();
    baglam.ayar.txtDefDers[0] = u"40"_s;
    baglam.ayar.txtDefSure[0] = u"10"_s;
    baglam.ayar.chkOnce = { true, true };
    baglam.ayar.txtOnce = { u"10"_s, u"10"_s };
    baglam.ayar.tekliOgretim = false;
    baglam.ayar.txtDersSaat = { u"6"_s, u"6"_s };
    for (int i = 0; i < 7; ++i)
        cizelge.sayfa()->mskBasla[i]->setText(u"08:30"_s);
    // The answer has to be queued before the click, as nobody is there to reply to a question; the
    // list name below is queued before its save for the same reason.
    prompts.messageAnswers.push_back(Prompts::No);
    cizelge.btnDagit_Click();
    baglam.dersListeAdi = u"Okul"_s;
    prompts.inputAnswers.push_back(u"Okul"_s);
    cizelge.cmdDersKaydet_Click(0); // the first save adds the rows; the measured ones reuse them
    for (auto _ : state)
        cizelge.cmdDersKaydet_Click(0);
    // A total over the whole function, the untimed first save included, so it grows with the
    // number of rounds.
    state.counters["uyari"] = zil.sayi;
}
BENCHMARK(TimetableSave)->Unit(benchmark::kMillisecond);

// Works on plain tables without a page or database, with the 40 and 10 that TimetableSave puts in
// its settings. The tables h and t are made once and passed again each round, so their creation is
// not timed.
void DistributionAllDays(benchmark::State& state)
{
    BaslangicKutulari k;
    k.fill(u"08:30"_s);
    TenefusTablosu t {};
    HucreTablosu h {};
    for (auto _ : state) {
        Dagitim::uygula(k, 40, 10, true, h, t);
        benchmark::DoNotOptimize(h);
    }
}
BENCHMARK(DistributionAllDays)->Unit(benchmark::kMicrosecond);

} // namespace
