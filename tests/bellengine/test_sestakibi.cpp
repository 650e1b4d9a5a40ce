// The sound gate and the bells on a real sound server whose output changes under them: a server
// that starts after the program, a default output switched during the day, and a restart whose
// real output comes only after a dummy one. Each time the next bell is heard on the output that
// is the default now, and that output is closed again between bells.

#include "bekle.hpp"
#include "gercekmotor.hpp"
#include "sessunucusu.hpp"

#include <QScopeGuard>
#include <QTest>
#include <functional>

using namespace Qt::StringLiterals;
using namespace dorvale;
using namespace dorvale::test;

namespace {

// The gate's volume, made once the engine stands (the server may be down when it is made).
class VekilSes final : public SystemVolume {
public:
    SystemVolume* ic = nullptr;
    int deviceCount() const override { return ic ? ic->deviceCount() : 0; }
    Caps caps() const override { return ic ? ic->caps() : Caps {}; }
    quint32 waveVolume() const override { return ic ? ic->waveVolume() : 0; }
    void setWaveVolume(quint32 v) override
    {
        if (ic)
            ic->setWaveVolume(v);
    }
    void volumeKeyUp() override
    {
        if (ic)
            ic->volumeKeyUp();
    }
    void volumeKeyDown() override
    {
        if (ic)
            ic->volumeKeyDown();
    }
    std::optional<bool> anaSesAyri() const override { return ic ? ic->anaSesAyri() : std::nullopt; }
    quint64 yenidenAcilma() const override { return ic ? ic->yenidenAcilma() : 0; }
};

struct Durum {
    const char* ad;
    // What happens to the server after the gate started and before the bell, and which sink
    // is the default output at the bell.
    std::function<void(PulseSunucusu&, std::unique_ptr<EkSink>&)> olay;
    QString cikis;
    bool sunucuSonra; // the server is down when the program starts
    QString eskiCikis; // the output that was the default before: given back its level
};

} // namespace

TEST(SesTakibi, SonrakiZilSimdikiVarsayilanCikistaDuyulur)
{
    const Durum durumlar[] = {
        { "server started after the program",
            [](PulseSunucusu& pa, std::unique_ptr<EkSink>&) {
                QTest::qWait(4000); // the start's look found nothing
                ASSERT_TRUE(pa.yenidenBaslat());
                ASSERT_TRUE(pa.sinkSeviyesi(100));
            },
            u"dorvale_test"_s, true, {} },
        { "default output switched",
            [](PulseSunucusu& pa, std::unique_ptr<EkSink>& ek) {
                ek = std::make_unique<EkSink>(pa, u"ikinci"_s);
                ASSERT_TRUE(ek->yuklendi());
                ASSERT_TRUE(pa.komut({ u"set-sink-volume"_s, u"ikinci"_s, u"100%"_s }));
                ASSERT_TRUE(pa.komut({ u"set-default-sink"_s, u"ikinci"_s }));
            },
            u"ikinci"_s, false, u"dorvale_test"_s },
        { "restart with a dummy output first",
            [](PulseSunucusu& pa, std::unique_ptr<EkSink>& ek) {
                ASSERT_TRUE(pa.yenidenBaslat());
                // A dummy is the default at once; the real output, restored at the gate's 0,
                // comes 1.5 s later.
                ek = std::make_unique<EkSink>(pa, u"auto_null"_s);
                ASSERT_TRUE(ek->yuklendi());
                ASSERT_TRUE(pa.komut({ u"set-default-sink"_s, u"auto_null"_s }));
                ASSERT_TRUE(pa.sinkSeviyesi(0));
                QTest::qWait(1500);
                ASSERT_TRUE(pa.komut({ u"set-default-sink"_s, u"dorvale_test"_s }));
            },
            u"dorvale_test"_s, false, {} },
    };
    for (const Durum& d : durumlar) {
        SCOPED_TRACE(d.ad);
        PulseSunucusu& pa = PulseSunucusu::ornek();
        if (!pa.calisiyor() && !pa.yenidenBaslat())
            GTEST_SKIP() << "no PulseAudio server could be started";
        ASSERT_TRUE(pa.sinkSeviyesi(100));
        VekilSes vekil;
        GercekMotor g;
        if (const QString neden = g.kur({ u"11:00"_s, u"11:01"_s }, 1.0, &vekil); !neden.isEmpty())
            GTEST_SKIP() << neden;
        g.b.ayar.chkSesKontrol = false; // the wave-out level is the gate
        if (d.sunucuSonra)
            pa.oldur();
        SesSunucusu sunucu;
        SunucuSesDuzeyi ses(sunucu, nullptr);
        vekil.ic = &ses;
        // The engine's end gives the level back through `ses`: it goes first.
        const auto son = qScopeGuard([&] { g.motor.reset(); });
        ZilMotoru& motor = *g.motor;
        motor.sesAl();
        g.clock.kur(g.an(10, 59, 30));
        motor.sesKapisiniBaslat();
        motor.uyari();
        if (!d.sunucuSonra) {
            ASSERT_TRUE(bekle([&] { return pa.sinkSeviyesi() == 0; }, 3000)) << "the gate did not close the output";
        }

        std::unique_ptr<EkSink> ek;
        d.olay(pa, ek);
        EXPECT_TRUE(bekle([&] { return pa.sinkSeviyesi(d.cikis) == 0; }, 3000))
            << "the default output was not closed between bells";
        if (!d.eskiCikis.isEmpty()) {
            EXPECT_TRUE(bekle([&] { return pa.sinkSeviyesi(d.eskiCikis) == 100; }, 3000))
                << "the output left behind stayed closed";
        }

        const QDateTime zil = g.an(11, 0, 0);
        g.clock.kur(zil.addMSecs(-6000)); // the bell is prepared ahead, as every day
        SinkKaydi kayit;
        ASSERT_TRUE(kayit.baslat(d.cikis + u".monitor"_s));
        const QDateTime kayitBasi = g.clock.now();
        int acikDuzey = -1;
        ASSERT_TRUE(bekle(
            [&] {
                if (g.clock.now() >= zil.addMSecs(300) && acikDuzey < 0)
                    acikDuzey = pa.sinkSeviyesi(d.cikis);
                return g.clock.now() >= zil.addMSecs(1200);
            },
            12000));
        const SinkKaydi::Ozet o = kayit.ozet();
        ASSERT_TRUE(o.duyuldu) << "the bell was not heard on the default output";
        const double gecikme = o.ilkMs - static_cast<double>(kayitBasi.msecsTo(zil));
        EXPECT_GT(gecikme, -100) << "a sound was heard before the bell";
        EXPECT_LT(gecikme, 300) << "the bell was heard late";
        EXPECT_EQ(acikDuzey, 100) << "the gate did not open the default output for the bell";
        EXPECT_TRUE(bekle([&] { return pa.sinkSeviyesi(d.cikis) == 0; }, 5000)) << "not closed again after the bell";
        EXPECT_TRUE(g.prompts.kayitlar.isEmpty());
        ek.reset();
    }
}
