// The PC's volume driven from its own thread: a mixer whose sound server stalls holds that
// thread, never the caller's.
#include "arkaplansesduzeyi.hpp"
#include "bekle.hpp"
#include "fakesystemvolume.hpp"

#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QTest>
#include <gtest/gtest.h>
#include <mutex>

using dorvale::ArkaplanSesDuzeyi;
using dorvale::SystemVolume;
using dorvale::test::FakeSystemVolume;

namespace {

// A mixer whose every change waits while `sunucu` is held, as ALSA's mixer on a stalled
// sound server waits for its answer.
class DuranMikser final : public SystemVolume {
public:
    explicit DuranMikser(std::mutex& sunucu)
        : sunucu_(sunucu)
    { }
    FakeSystemVolume ic;
    QStringList sira; // the calls, in the order carried out

    int deviceCount() const override { return ic.deviceCount(); }
    Caps caps() const override { return ic.caps(); }
    quint32 waveVolume() const override { return ic.waveVolume(); }
    void setWaveVolume(quint32 v) override
    {
        std::lock_guard<std::mutex> k(sunucu_);
        ic.setWaveVolume(v);
        sira << QStringLiteral("dalga");
    }
    void volumeKeyUp() override
    {
        std::lock_guard<std::mutex> k(sunucu_);
        ic.volumeKeyUp();
        sira << QStringLiteral("+");
    }
    void volumeKeyDown() override
    {
        std::lock_guard<std::mutex> k(sunucu_);
        ic.volumeKeyDown();
        sira << QStringLiteral("-");
    }

private:
    std::mutex& sunucu_;
};

} // namespace

// The server stalls: the gate's calls return at once, reads give the level last known, and
// once the server answers every call is carried out in the order given.
TEST(ArkaplanSesDuzeyi, DuranSunucuCagiraniBekletmez)
{
    std::mutex sunucu;
    auto mikser = std::make_unique<DuranMikser>(sunucu);
    DuranMikser* m = mikser.get();
    m->ic.dalga = 0x7FFF7FFFu;
    m->ic.ana = 40;
    ArkaplanSesDuzeyi ses(std::move(mikser));
    EXPECT_EQ(ses.deviceCount(), 1);
    EXPECT_TRUE(ses.caps().lrVolume);
    EXPECT_EQ(ses.waveVolume(), 0x7FFF7FFFu);

    sunucu.lock();
    QElapsedTimer t;
    t.start();
    ses.setWaveVolume(0);
    for (int i = 0; i < 50; ++i)
        ses.volumeKeyDown();
    for (int i = 0; i < 3; ++i)
        ses.volumeKeyUp();
    ses.setWaveVolume(0x12345678u);
    EXPECT_LT(t.elapsed(), 100) << "a call waited for the stalled server";
    EXPECT_EQ(ses.waveVolume(), 0x7FFF7FFFu) << "not the level last known";
    QTest::qWait(300);
    EXPECT_EQ(ses.waveVolume(), 0x7FFF7FFFu);
    sunucu.unlock();

    ASSERT_TRUE(dorvale::test::bekle([&] { return ses.waveVolume() == 0x12345678u; }))
        << "the calls were not carried out";
    EXPECT_EQ(m->ic.ana, 6); // 50 presses down to 0, then 3 up
    EXPECT_EQ(m->sira.size(), 55);
    EXPECT_EQ(m->sira.first(), QStringLiteral("dalga"));
    EXPECT_EQ(m->sira.at(51), QStringLiteral("+"));
    EXPECT_EQ(m->sira.last(), QStringLiteral("dalga"));
}

// The program ends while the server stalls: it does not wait for the server; the mixer is
// closed on its own thread once the server answers.
TEST(ArkaplanSesDuzeyi, DuranSunucuKapanisiBekletmez)
{
    std::mutex sunucu;
    auto* ses = new ArkaplanSesDuzeyi(std::make_unique<DuranMikser>(sunucu));
    sunucu.lock();
    ses->setWaveVolume(0);
    QElapsedTimer t;
    t.start();
    delete ses;
    EXPECT_LT(t.elapsed(), ArkaplanSesDuzeyi::kKapanisBeklemeMs + 300);
    sunucu.unlock();
    QTest::qWait(300); // the thread finishes the call, closes the mixer and goes
}

// Without a card (made here, or opened on the thread) every read is empty, calls change
// nothing, and nobody is told of an output.
TEST(ArkaplanSesDuzeyi, KartYokken)
{
    const auto kartsiz = [] {
        auto yok = std::make_unique<FakeSystemVolume>();
        yok->cihazSayisi = 0;
        return yok;
    };
    for (const bool arkada : { false, true }) {
        SCOPED_TRACE(arkada);
        int acildi = 0;
        auto ses = arkada ? std::make_unique<ArkaplanSesDuzeyi>(kartsiz, [&] { ++acildi; })
                          : std::make_unique<ArkaplanSesDuzeyi>(kartsiz());
        ses->setWaveVolume(0x10001u);
        ses->volumeKeyUp();
        QTest::qWait(100);
        EXPECT_EQ(ses->deviceCount(), 0);
        EXPECT_FALSE(ses->caps().volume);
        EXPECT_EQ(ses->waveVolume(), 0u);
        EXPECT_EQ(ses->yenidenAcilma(), 0u);
        EXPECT_EQ(acildi, 0);
    }
}

// The mixer is opened on the thread, and its opening waits for a stalled server (ALSA's
// default mixer is the server's): the caller goes on at once without a device, what it asks
// meanwhile is carried out once the mixer is open, and it is then told (once, on its own
// thread) that the output is there, so that the gate puts its state on it.
TEST(ArkaplanSesDuzeyi, MikserDuranSunucudaArkadaAcilir)
{
    std::mutex sunucu;
    sunucu.lock();
    int acildi = 0;
    DuranMikser* m = nullptr;
    QElapsedTimer t;
    t.start();
    ArkaplanSesDuzeyi ses(
        [&]() -> std::unique_ptr<SystemVolume> {
            std::lock_guard<std::mutex> k(sunucu); // the opening waits for the server
            auto yeni = std::make_unique<DuranMikser>(sunucu);
            yeni->ic.dalga = 0x7FFF7FFFu;
            m = yeni.get();
            return yeni;
        },
        [&] { ++acildi; });
    ses.setWaveVolume(0);
    EXPECT_LT(t.elapsed(), 100) << "the caller waited for the mixer's opening";
    EXPECT_EQ(ses.deviceCount(), 0);
    EXPECT_EQ(ses.yenidenAcilma(), 0u);
    QTest::qWait(200);
    EXPECT_EQ(acildi, 0);
    sunucu.unlock();

    ASSERT_TRUE(dorvale::test::bekle([&] { return acildi == 1; })) << "not told that the mixer opened";
    EXPECT_EQ(ses.deviceCount(), 1);
    EXPECT_TRUE(ses.caps().lrVolume);
    EXPECT_EQ(ses.yenidenAcilma(), 1u);
    EXPECT_TRUE(dorvale::test::bekle([&] { return ses.waveVolume() == 0u; })) << "the call made meanwhile was lost";
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->sira, QStringList { QStringLiteral("dalga") });
}
