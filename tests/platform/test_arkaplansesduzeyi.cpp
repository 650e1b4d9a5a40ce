// The PC's volume driven from its own thread: a mixer whose sound server stalls holds that
// thread, never the caller's.
#include "arkaplansesduzeyi.hpp"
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

bool bekle(const std::function<bool()>& kosul, int ms = 5000)
{
    const QDeadlineTimer son(ms);
    while (!kosul() && !son.hasExpired())
        QTest::qWait(5);
    return kosul();
}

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

    ASSERT_TRUE(bekle([&] { return ses.waveVolume() == 0x12345678u; })) << "the calls were not carried out";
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

// Without a card nothing is posted and every read is empty, as with the mixer itself.
TEST(ArkaplanSesDuzeyi, KartYokken)
{
    auto yok = std::make_unique<FakeSystemVolume>();
    yok->cihazSayisi = 0;
    ArkaplanSesDuzeyi ses(std::move(yok));
    EXPECT_EQ(ses.deviceCount(), 0);
    EXPECT_FALSE(ses.caps().volume);
    ses.setWaveVolume(0x10001u);
    ses.volumeKeyUp();
    QTest::qWait(50);
    EXPECT_EQ(ses.waveVolume(), 0u);
}
