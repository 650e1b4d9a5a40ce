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

namespace {

// A sound server whose mixer a restart leaves behind: its sink's level lives here, and a
// mixer made before the last restart reaches nothing any more.
struct Sunucu {
    std::mutex kilit;
    bool canli = true;
    int nesil = 0;
    quint32 dalga = 0xFFFFFFFFu;
    void yenidenBaslat(quint32 geriYuklenen)
    {
        std::lock_guard<std::mutex> k(kilit);
        canli = true;
        ++nesil;
        dalga = geriYuklenen;
    }
};

class SunucuMikseri final : public SystemVolume {
public:
    explicit SunucuMikseri(Sunucu& s)
        : s_(s)
        , nesil_(s.nesil)
    { }
    int deviceCount() const override { return 1; }
    Caps caps() const override { return { 2, true, true }; }
    quint32 waveVolume() const override
    {
        std::lock_guard<std::mutex> k(s_.kilit);
        return ulasir() ? s_.dalga : 0;
    }
    void setWaveVolume(quint32 v) override
    {
        std::lock_guard<std::mutex> k(s_.kilit);
        if (ulasir())
            s_.dalga = v;
    }
    void volumeKeyUp() override { }
    void volumeKeyDown() override { }
    bool baglantiKoptu() const override
    {
        std::lock_guard<std::mutex> k(s_.kilit);
        return !ulasir();
    }

private:
    bool ulasir() const { return s_.canli && s_.nesil == nesil_; }
    Sunucu& s_;
    int nesil_;
};

} // namespace

// The sound server dies and comes back (10 s later, or at once) with a level of its own (as a
// desktop's server restores the sink's last level, or its default): the mixer is made anew on
// the volume thread once the server answers, the level last set goes on it, and the gate is
// told to put its state on it again. Nothing is left to the next call: a gate held open calls
// nothing.
TEST(ArkaplanSesDuzeyi, YenidenBaslayanSunucudaMikserYenidenAcilir)
{
    struct Durum {
        quint32 kapi; // the level the gate set before the restart
        quint32 geriYuklenen; // what the restarted server starts with
        bool aradaOlu; // the server stays away for a while first
    } durumlar[] = {
        { 0u, 0xFFFFFFFFu, false },
        { 0x7FFF7FFFu, 0u, true },
        { 0u, 0x12341234u, true },
    };
    for (const Durum& d : durumlar) {
        Sunucu sunucu;
        ArkaplanSesDuzeyi ses(
            std::make_unique<SunucuMikseri>(sunucu),
            [&sunucu]() -> std::unique_ptr<SystemVolume> {
                {
                    std::lock_guard<std::mutex> k(sunucu.kilit);
                    if (!sunucu.canli)
                        return nullptr; // no server to open a mixer on
                }
                return std::make_unique<SunucuMikseri>(sunucu);
            },
            10);
        ses.setWaveVolume(d.kapi);
        ASSERT_TRUE(dorvale::test::bekle([&] { return ses.waveVolume() == d.kapi; }));
        if (d.aradaOlu) {
            {
                std::lock_guard<std::mutex> k(sunucu.kilit);
                sunucu.canli = false;
            }
            QTest::qWait(60); // looked at, and tried, several times meanwhile
            EXPECT_EQ(ses.yenidenAcilma(), 0u);
        }
        sunucu.yenidenBaslat(d.geriYuklenen);
        EXPECT_TRUE(dorvale::test::bekle([&] { return ses.yenidenAcilma() == 1; })) << Qt::hex << d.geriYuklenen;
        EXPECT_TRUE(dorvale::test::bekle([&] {
            std::lock_guard<std::mutex> k(sunucu.kilit);
            return sunucu.dalga == d.kapi;
        })) << "the level set last is not on the restarted server";
        EXPECT_EQ(ses.waveVolume(), d.kapi);
        // Once is enough: a mixer that reaches the server is kept.
        QTest::qWait(40);
        EXPECT_EQ(ses.yenidenAcilma(), 1u);
    }
}
