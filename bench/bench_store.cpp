// The settings store on the file database and the registry file: a single-column settings
// update, reading a day's worth of bell rows into a record set, and a registry round trip.
#include "database.hpp"
#include "kayit.hpp"
#include "testortami.hpp"

#include <QCoreApplication>
#include <benchmark/benchmark.h>

using namespace Qt::StringLiterals;
using namespace dorvale;

namespace {

// One settings row, as the program keeps it.
void ayarSatiri()
{
    // An UPDATE that matches no row still succeeds, so a failed insert must stop the run here
    // instead of leaving an empty update to be timed.
    if (!sqlCalistir(u"INSERT INTO ayarlar (zilSes, sesDuzey) VALUES (?, ?)"_s, { 50, 50 }))
        throw DbError("ayarlar");
}

void SettingsColumnUpdate(benchmark::State& state)
{
    test::TestOrtami ortam;
    ayarSatiri();
    int deger = 0;
    for (auto _ : state) {
        // Runs 1, 2 ... 100, 0, 1, so each update writes a value other than the one before it and
        // stays within 0 to 100.
        deger = (deger + 1) % 101;
        benchmark::DoNotOptimize(sqlCalistir(u"UPDATE ayarlar SET zilSes=?"_s, { deger }));
    }
}
BENCHMARK(SettingsColumnUpdate)->Unit(benchmark::kMicrosecond);

void BellRowsRead300(benchmark::State& state)
{
    test::TestOrtami ortam;
    {
        Islem islem;
        for (int i = 0; i < 300; ++i) {
            // Two minutes apart, 30 to the hour: row 0 is 07:00, row 29 is 07:58, row 30 is 08:00
            // and row 299 is 16:58. The zero padding makes the text order of the query the order
            // of time.
            const QString saat = u"%1:%2"_s.arg(7 + i / 30, 2, 10, QChar(u'0')).arg((i * 2) % 60, 2, 10, QChar(u'0'));
            sqlCalistir(u"INSERT INTO DersCzlg (listeId, gunkod, derskod, saat, ziltip, acik, silindi) "
                        u"VALUES (1, ?, ?, ?, ?, 1, 0)"_s,
                { 1 + i % 7, i % 20, saat, 1 + i % 2 });
        }
        islem.commit();
    }
    for (auto _ : state) {
        Recordset rs;
        // There is no condition on the day, so the rows of all seven gunkod values come back
        // together; the count check below expects exactly the 300 inserted above.
        adoBagla(rs, u"SELECT * FROM DersCzlg WHERE listeId=? AND silindi=0 ORDER BY saat"_s, { 1 });
        benchmark::DoNotOptimize(rs.field(rs.recordCount() - 1, u"saat"_s));
        if (rs.recordCount() != 300)
            state.SkipWithError("rows missing");
    }
}
BENCHMARK(BellRowsRead300)->Unit(benchmark::kMicrosecond);

void RegistryRoundTrip(benchmark::State& state)
{
    test::TestOrtami ortam(false);
    int i = 0;
    for (auto _ : state) {
        // A new value each round, so a read that returned the previous round's value would be
        // caught by the comparison.
        const QString deger = QString::number(++i);
        regYaz(RegKok::CurrentUser, ayarAnahtari(), u"Fade In"_s, deger);
        if (regOku(RegKok::CurrentUser, ayarAnahtari(), u"Fade In"_s) != deger)
            state.SkipWithError("value lost");
    }
}
BENCHMARK(RegistryRoundTrip)->Unit(benchmark::kMicrosecond);

} // namespace
