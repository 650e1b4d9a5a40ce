// The bells' own output stream on the private sound server when the server restarts around a
// sound: killed just before it starts or while it plays, and back a moment later. While the
// sound would still be playing, the output is tried again and the rest of the sound is heard;
// nothing is reported lost.
#include "bekle.hpp"
#include "pcmoynatici.hpp"
#include "sesortami.hpp"

#include <QAudioFormat>
#include <QSignalSpy>
#include <QTest>
#include <cmath>
#include <gtest/gtest.h>

using namespace dorvale;
using namespace dorvale::test;

namespace {

QByteArray ton(const QAudioFormat& f, double saniye)
{
    const int kare = static_cast<int>(saniye * f.sampleRate());
    QByteArray b(kare * f.bytesPerFrame(), Qt::Uninitialized);
    auto* o = reinterpret_cast<qint16*>(b.data());
    for (int i = 0; i < kare; ++i)
        for (int k = 0; k < f.channelCount(); ++k)
            o[i * f.channelCount() + k] = static_cast<qint16>(12000 * std::sin(2 * M_PI * 660 * i / f.sampleRate()));
    return b;
}

} // namespace

TEST(GercekOynatici, YenidenBaslayanSunucudaZilKaldigiYerdenSurer)
{
    PulseSunucusu& pa = PulseSunucusu::ornek();
    if (!pa.calisiyor())
        GTEST_SKIP() << "no PulseAudio server could be started";
    QAudioFormat f;
    f.setSampleRate(44100);
    f.setChannelCount(2);
    f.setSampleFormat(QAudioFormat::Int16);
    const QByteArray pcm = ton(f, 4.0);

    struct Durum {
        const char* ad;
        int oldurmeMs; // after the start (negative: before it)
        int donusMs; // the server is back this long after its death
    } durumlar[] = {
        { "killed before the start", -500, 200 },
        { "killed while it plays", 1000, 150 },
        { "killed while it plays, back late", 1500, 300 },
    };
    for (const Durum& d : durumlar) {
        SCOPED_TRACE(d.ad);
        if (!pa.calisiyor()) {
            ASSERT_TRUE(pa.yenidenBaslat());
        }
        PcmOynatici o;
        QSignalSpy basarisiz(&o, &PcmOynatici::basarisiz);
        QSignalSpy bitti(&o, &PcmOynatici::bitti);
        o.onAc(f);
        QTest::qWait(300);
        if (d.oldurmeMs < 0) {
            pa.oldur();
            QTest::qWait(-d.oldurmeMs);
            ASSERT_TRUE(o.baslat(pcm, f, 0, 1.0f, false));
        } else {
            ASSERT_TRUE(o.baslat(pcm, f, 0, 1.0f, false));
            QTest::qWait(d.oldurmeMs);
            pa.oldur();
        }
        QTest::qWait(d.donusMs);
        ASSERT_TRUE(pa.yenidenBaslat());
        // The restarted server's sink is recorded from now on: the rest of the sound is heard.
        SinkKaydi kayit;
        ASSERT_TRUE(kayit.baslat());
        ASSERT_TRUE(bekle([&] { return !bitti.isEmpty() || !basarisiz.isEmpty(); }, 8000));
        EXPECT_TRUE(basarisiz.isEmpty()) << "the sound was given up as lost";
        EXPECT_TRUE(kayit.ozet().duyuldu) << "the rest of the sound was not heard";
    }
}
